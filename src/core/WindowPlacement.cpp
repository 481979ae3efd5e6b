/*
 * Turns a WindowPlacement into the WindowSize text of kq7.ini and back, and reads it from or
 * writes it to a section. Reading asks for the key with the missing-key default already in text
 * form, so an absent key and a spoiled value both come back as missingDefault().
 */
#include "core/WindowPlacement.h"

#include <charconv>
#include <vector>

#include "core/IniFile.h"

namespace kq::core {

// Joins the ten fields in their fixed order with single blanks; the defaults give "0 1 -1 -1 -1 -1
// 40 40 600 440".
std::string WindowPlacement::toString() const {
    std::string s;
    for (int v : {flags, showState, minX, minY, maxX, maxY, left, top, right, bottom}) {
        if (!s.empty()) s += ' ';
        s += std::to_string(v);
    }
    return s;
}

// Splits on blanks and tabs; for example, nine valid numbers or a token such as "12x" return the
// fallback.
WindowPlacement WindowPlacement::parse(std::string_view text, const WindowPlacement& fallback) {
    std::vector<int> values;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == text.size()) break;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        int v = 0;
        auto [p, ec] = std::from_chars(text.data() + i, text.data() + end, v);
        // Text or a number out of range spoils the whole placement.
        if (ec != std::errc() || p != text.data() + end) return fallback;
        values.push_back(v);
        i = end;
    }
    if (values.size() != 10) return fallback;
    WindowPlacement w;
    w.flags = values[0];
    w.showState = values[1];
    w.minX = values[2];
    w.minY = values[3];
    w.maxX = values[4];
    w.maxY = values[5];
    w.left = values[6];
    w.top = values[7];
    w.right = values[8];
    w.bottom = values[9];
    return w;
}

WindowPlacement WindowPlacement::missingDefault() { return WindowPlacement{}; }

// The first-start defaults differ from missingDefault only in the normal rectangle.
WindowPlacement WindowPlacement::mainWindowDefault() {
    WindowPlacement w;
    w.left = 40;
    w.top = 40;
    w.right = 800;
    w.bottom = 600;
    return w;
}

WindowPlacement WindowPlacement::designerDefault() {
    WindowPlacement w;
    w.left = 0;
    w.top = 0;
    w.right = 760;
    w.bottom = 560;
    return w;
}

WindowPlacement WindowPlacement::read(const IniFile& ini, std::string_view section) {
    return parse(ini.readString(section, "WindowSize", missingDefault().toString()),
                 missingDefault());
}

void WindowPlacement::write(IniFile& ini, std::string_view section) const {
    ini.writeString(section, "WindowSize", toString());
}

}  // namespace kq::core
