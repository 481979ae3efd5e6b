#pragma once
// Where the screenshot tests (disabled unless asked for) put their pictures:
// $KQ_SCREENSHOT_DIR, or screenshots/<name> in the build folder.

#include <QDir>
#include <QString>

namespace kq::test {

inline QString screenshotFolder(const char* name) {
    const QString dir = qEnvironmentVariable(
        "KQ_SCREENSHOT_DIR", QStringLiteral(KQ_BINARY_DIR "/screenshots/") + QLatin1String(name));
    QDir().mkpath(dir);
    return dir;
}

}  // namespace kq::test
