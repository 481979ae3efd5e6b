/*
 * Tests WindowPlacement, which holds a window's placement as ten whitespace-separated integers
 * stored under a WindowSize key. parse accepts exactly ten integers with any spacing and otherwise
 * returns the given fallback. read uses the missing-key default when the ini has no entry.
 */
#include <gtest/gtest.h>

#include "core/IniFile.h"
#include "support/TempFolder.h"
#include "core/WindowPlacement.h"

using kq::core::WindowPlacement;

TEST(WindowPlacementTest, ParsesTenNumbersOrFallsBack) {
    const WindowPlacement fallback = WindowPlacement::missingDefault();
    struct Case {
        const char* text;
        std::string expected;
    };
    // Nine or eleven numbers, a word, an empty text, or a value too large for the integer type all
    // give the whole fallback rather than a partial result. Extra spaces are dropped when the
    // placement is written back.
    const Case cases[] = {
        {"0 3 -1 -1 -1 -1 10 20 810 620", "0 3 -1 -1 -1 -1 10 20 810 620"},
        {"  0  1 -1 -1 -1 -1 1 2 3 4 ", "0 1 -1 -1 -1 -1 1 2 3 4"},
        {"0 1 -1 -1 -1 -1 40 40 800", "0 1 -1 -1 -1 -1 40 40 600 440"},         // nine
        {"0 1 -1 -1 -1 -1 40 40 800 600 7", "0 1 -1 -1 -1 -1 40 40 600 440"},   // eleven
        {"0 1 -1 -1 -1 -1 40 forty 800 600", "0 1 -1 -1 -1 -1 40 40 600 440"},  // text
        {"0 1 -1 -1 -1 -1 40 40 800 99999999999", "0 1 -1 -1 -1 -1 40 40 600 440"},
        {"", "0 1 -1 -1 -1 -1 40 40 600 440"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::parse(c.text, fallback).toString(), c.expected) << c.text;
    // Ten numbers parse here, yet usable() rejects the result, so callers need both checks.
    EXPECT_FALSE(WindowPlacement::parse("0 1 -1 -1 -1 -1 500 0 400 300", fallback).usable());
}

TEST(WindowPlacementTest, ReadsTheDefaultWhenTheKeyIsMissing) {
    kq::test::TempFolder dir;
    kq::core::IniFile ini(dir / "kq7.ini");
    // The missing-key default equals the fallback used above. designerDefault is a separate
    // placement, stored through write.
    EXPECT_EQ(WindowPlacement::read(ini, "KQForm").toString(), "0 1 -1 -1 -1 -1 40 40 600 440");
    WindowPlacement::designerDefault().write(ini, "KQDesigner");
    EXPECT_EQ(ini.readString("KQDesigner", "WindowSize", ""), "0 1 -1 -1 -1 -1 0 0 760 560");
}
