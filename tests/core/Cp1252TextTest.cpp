/*
 * Tests the Windows-1252 text helpers of kq::core byte by byte. It covers upper and lower case for
 * single chars and strings, the ASCII-only case changes, the letter test, case-blind comparison in
 * both Windows-1252 and ASCII forms, and trimming of chosen blanks or control bytes. Most cases
 * are table rows run through the same assertions, with SCOPED_TRACE naming the failing row.
 */
#include <gtest/gtest.h>

#include "core/Cp1252Text.h"

namespace kq::core {
namespace {

// One row per byte class: its Windows-1252 upper and lower case, and what
// the ASCII-only variants make of it.
struct CaseRow {
    // The fields are unsigned char so bytes above 0x7F can be written in hex and compared after
    // the cast without sign trouble.
    unsigned char byte, upper, lower, asciiUpper, asciiLower;
};

// Rows whose upper and lower columns differ are letter pairs. The ASCII columns leave every byte
// above 0x7F unchanged. The rows from 0xDF on keep the byte in every column.
constexpr CaseRow kCaseRows[] = {
    {'a', 'A', 'a', 'A', 'a'},      {'z', 'Z', 'z', 'Z', 'z'},      {'M', 'M', 'm', 'M', 'm'},
    {'@', '@', '@', '@', '@'},      {'[', '[', '[', '[', '['},      {'`', '`', '`', '`', '`'},
    {'{', '{', '{', '{', '{'},      {'7', '7', '7', '7', '7'},      {0xE9, 0xC9, 0xE9, 0xE9, 0xE9},
    {0xC9, 0xC9, 0xE9, 0xC9, 0xC9}, {0xE0, 0xC0, 0xE0, 0xE0, 0xE0}, {0xDE, 0xDE, 0xFE, 0xDE, 0xDE},
    {0xFE, 0xDE, 0xFE, 0xFE, 0xFE}, {0x9A, 0x8A, 0x9A, 0x9A, 0x9A}, {0x8A, 0x8A, 0x9A, 0x8A, 0x8A},
    {0x9C, 0x8C, 0x9C, 0x9C, 0x9C}, {0x8C, 0x8C, 0x9C, 0x8C, 0x8C}, {0x9E, 0x8E, 0x9E, 0x9E, 0x9E},
    {0x8E, 0x8E, 0x9E, 0x8E, 0x8E}, {0xFF, 0x9F, 0xFF, 0xFF, 0xFF}, {0x9F, 0x9F, 0xFF, 0x9F, 0x9F},
    {0xDF, 0xDF, 0xDF, 0xDF, 0xDF},  // ß
    {0xF7, 0xF7, 0xF7, 0xF7, 0xF7},  // ÷
    {0xD7, 0xD7, 0xD7, 0xD7, 0xD7},  // ×
    {0xB5, 0xB5, 0xB5, 0xB5, 0xB5},  // µ
    {0x83, 0x83, 0x83, 0x83, 0x83},  // ƒ
    {0x80, 0x80, 0x80, 0x80, 0x80},  // €
    {0x00, 0x00, 0x00, 0x00, 0x00},
};

// Each byte is also run as a two-character string through cp1252Upper and asciiLower, so the
// string forms must change every byte just as the char forms do.
TEST(Cp1252TextTest, ChangesCaseByteByByte) {
    for (const auto& row : kCaseRows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        const auto c = static_cast<char>(row.byte);
        EXPECT_EQ(static_cast<unsigned char>(cp1252Upper(c)), row.upper);
        EXPECT_EQ(static_cast<unsigned char>(cp1252Lower(c)), row.lower);
        EXPECT_EQ(static_cast<unsigned char>(asciiUpper(c)), row.asciiUpper);
        EXPECT_EQ(static_cast<unsigned char>(asciiLower(c)), row.asciiLower);
        // The text forms agree with the byte forms.
        EXPECT_EQ(cp1252Upper(std::string(2, c)), std::string(2, static_cast<char>(row.upper)));
        EXPECT_EQ(asciiLower(std::string(2, c)), std::string(2, static_cast<char>(row.asciiLower)));
    }
}

// Sweeps all 256 byte values. Upper of lower of upper must give upper again, and any byte that one
// case change moves must come back with the other, so no mapping is one-way. For example, 0xFF
// goes up to 0x9F and 0x9F goes down to 0xFF.
TEST(Cp1252TextTest, EveryLetterPairsBothWays) {
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<char>(b);
        SCOPED_TRACE(b);
        EXPECT_EQ(cp1252Upper(cp1252Lower(cp1252Upper(c))), cp1252Upper(c));
        if (cp1252Upper(c) != c) {
            EXPECT_EQ(cp1252Lower(cp1252Upper(c)), c);
        }
        if (cp1252Lower(c) != c) {
            EXPECT_EQ(cp1252Upper(cp1252Lower(c)), c);
        }
    }
}

// A letter is a byte with a case partner, plus 0xDF, which has none. 0xD7, 0xF7 and 0x80 have no
// partner and are not letters, and neither are digits, punctuation, the space, 0xA0 or 0x00.
TEST(Cp1252TextTest, LettersAreThoseWithACaseAndSharpS) {
    for (int b : {0x61 /* a */, 0x5A /* Z */, 0xE4, 0xC4, 0x9A, 0x8C, 0xFF, 0x9F, 0xDF, 0xFE})
        EXPECT_TRUE(cp1252IsLetter(static_cast<char>(b))) << b;
    for (int b : {0x37 /* 7 */, 0x40 /* @ */, 0x2F /* / */, 0x20, 0xD7, 0xF7, 0x80, 0xA0, 0x00})
        EXPECT_FALSE(cp1252IsLetter(static_cast<char>(b))) << b;
}

// Results must be exactly -1, 0 or 1, not just any sign. compareIgnoringCase must also return the
// negated result when its arguments are swapped, and each equals function must agree with its
// compare returning 0.
TEST(Cp1252TextTest, ComparesIgnoringCase) {
    struct Row {
        std::string_view a, b;
        int cp1252, ascii;  // compareIgnoringCase and asciiCompareIgnoringCase
    };
    // A shorter text that is a prefix of the other sorts first (-1). High-byte pairs compare equal
    // in the Windows-1252 form but give 1 in the ASCII form, because there the lowercase bytes
    // stay above their uppercase partners, e.g. 0xE9 against 0xC9.
    const Row rows[] = {
        {"dl1abc", "DL1ABC", 0, 0},
        {"", "", 0, 0},
        {"ab", "ABC", -1, -1},
        {"b", "A", 1, 1},
        {"\xE9t\xE9", "\xC9T\xC9", 0, 1},  // été / ÉTÉ
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", 0, 1},
        {"Z", "\xE9", -1, -1},  // letters above 0x7F sort after Z
        {"\xDF", "SS", 1, 1},   // ß is no pair of SS
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + std::string(row.b));
        EXPECT_EQ(compareIgnoringCase(row.a, row.b), row.cp1252);
        EXPECT_EQ(compareIgnoringCase(row.b, row.a), -row.cp1252);
        EXPECT_EQ(equalsIgnoringCase(row.a, row.b), row.cp1252 == 0);
        EXPECT_EQ(asciiCompareIgnoringCase(row.a, row.b), row.ascii);
        EXPECT_EQ(asciiEqualsIgnoringCase(row.a, row.b), row.ascii == 0);
    }
}

// trim, trimLeft and trimRight drop any characters of the blanks set from the ends, never from the
// middle. The set defaults to a single space, as the tab row and the one-argument call show. Both
// text and set may hold a NUL byte, so those rows are built with explicit lengths.
TEST(Cp1252TextTest, TrimsTheGivenBlanks) {
    struct Row {
        std::string_view text, blanks, both, left, right;
    };
    const Row rows[] = {
        {"  DL1ABC  ", " ", "DL1ABC", "DL1ABC  ", "  DL1ABC"},
        {"    ", " ", "", "", ""},
        {"", " ", "", "", ""},
        {"A B", " ", "A B", "A B", "A B"},
        {"\t x \t", " ", "\t x \t", "\t x \t", "\t x \t"},  // spaces only by default
        {"\t x \r", " \t", "x \r", "x \r", "\t x \r"},
        {"\t x \r", " \t\r", "x", "x \r", "\t x"},
        {std::string_view("ab \0", 4), std::string_view(" \0", 2), "ab",
         std::string_view("ab \0", 4), "ab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(trim(row.text, row.blanks), row.both);
        EXPECT_EQ(trimLeft(row.text, row.blanks), row.left);
        EXPECT_EQ(trimRight(row.text, row.blanks), row.right);
    }
    EXPECT_EQ(trim("  x "), "x");
    // Every control byte and the space go; 0x7F and high bytes stay.
    EXPECT_EQ(trimControls(std::string_view("\0\x01\t\r\n x y\x1F \x7F", 12)), "x y\x1F \x7F");
    // 0xA0 is a high byte, not a control byte, so trimControls keeps it at both ends.
    EXPECT_EQ(trimControls("\xA0x\xA0"), "\xA0x\xA0");
    EXPECT_EQ(trimControls(" \t\r\n"), "");
}

}  // namespace
}  // namespace kq::core
