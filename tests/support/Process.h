#pragma once
// Runs a program (kq7cli, node, pdftotext) to its end without a display and
// gives back its exit code and output.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace kq::test {

struct ProcessRun {
    int exitCode = -1;  // -1: crashed or did not end within two minutes
    std::string out;
    std::string err;
};

inline ProcessRun runProcess(const QString& program, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

}  // namespace kq::test
