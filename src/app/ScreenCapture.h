#pragma once
// Pictures of what the program shows, for the README and for checking the
// windows by eye: every visible top-level window drawn at its place on a
// picture of the primary screen's size.

#include <QString>

namespace kq::app {

class ScreenCapture {
  public:
    // Saves the picture; false when it could not be written.
    static bool save(const QString& file);
    // "shot.png" with a suffix: "shot-splash.png".
    static QString withSuffix(const QString& file, const QString& suffix);
};

}  // namespace kq::app
