#pragma once
// A window's stored placement, key WindowSize of its section in kq7.ini:
// ten integers separated by blanks (flags, show state, minimized x y,
// maximized x y, normal left top right bottom).

#include <string>
#include <string_view>

namespace kq::core {

class IniFile;

struct WindowPlacement {
    int flags = 0;
    int showState = 1;  // 1 normal, 2 minimized, 3 maximized
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 40, top = 40, right = 600, bottom = 440;

    // Applied to a window only when left < right.
    bool usable() const { return left < right; }
    std::string toString() const;

    // Ten integers, or nothing valid: then the fallback is returned.
    static WindowPlacement parse(std::string_view text, const WindowPlacement& fallback);
    // The value when the key is missing, and the first-start values.
    static WindowPlacement missingDefault();
    static WindowPlacement mainWindowDefault();
    static WindowPlacement designerDefault();

    static WindowPlacement read(const IniFile& ini, std::string_view section);
    void write(IniFile& ini, std::string_view section) const;
};

}  // namespace kq::core
