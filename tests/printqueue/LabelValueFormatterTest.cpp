/*
 * Tests LabelValueFormatter, which turns raw log values into label text. Each Kind has its own
 * rule: dates follow labelDateFormat, times follow labelTimeFormat, and bands follow
 * labelBandFormat and frequencyList; the bureau key is passed through bureauSortKey. The date
 * cases replace the process-wide DateFormatSettings in SetUp with German-style month names and a
 * '.' separator, and TearDown restores the saved settings. A date that is not valid throws
 * core::Error quoting the value, and slashZeros replaces every '0' with a configurable byte.
 */
#include <gtest/gtest.h>

#include "core/DateFormatSettings.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "printqueue/LabelValueFormatter.h"

namespace kq::printqueue {
namespace {

using Kind = LabelValueFormatter::Kind;

// kind is a plain int so that a value outside Kind can also be tested.
struct FormatCase {
    const char* what;
    LabelValueFormatter::Options options;
    const char* value;
    int kind;
    const char* expected;
};

void printTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

// The first 20 lines of the default frequency list: 13cm is line 19, 9cm 20.
std::vector<std::string> twentyLines() {
    auto lines = core::Settings::defaultFrequencyList();
    lines.resize(20);
    return lines;
}

LabelValueFormatter::Options dateFormat(const char* pattern) {
    LabelValueFormatter::Options o;
    o.labelDateFormat = pattern;
    return o;
}
LabelValueFormatter::Options timeFormat(int f) {
    LabelValueFormatter::Options o;
    o.labelTimeFormat = f;
    return o;
}
LabelValueFormatter::Options bandFormat(int f, std::vector<std::string> lines = {}) {
    LabelValueFormatter::Options o;
    o.labelBandFormat = f;
    // An empty list selects the default frequency list, so a case cannot pass an empty list to
    // mean no list at all.
    o.frequencyList = lines.empty() ? core::Settings::defaultFrequencyList() : lines;
    return o;
}

class FormatLabelValueTest : public testing::TestWithParam<FormatCase> {
  protected:
    void SetUp() override {
        saved_ = core::DateFormatSettings::current();
        core::DateFormatSettings s;
        // Month names are indexed from zero, so index 2 is March, which "20240305" needs.
        s.shortMonthNames[2] = "Mrz";
        s.longMonthNames[2] = "Maerz";
        // With '.' as separator, the pattern "dd/mm/yyyy" gives 31.12.2024, so '/' in a pattern
        // stands for the current separator.
        s.dateSeparator = '.';
        core::DateFormatSettings::setCurrent(s);
    }
    void TearDown() override { core::DateFormatSettings::setCurrent(saved_); }
    core::DateFormatSettings saved_;
};

TEST_P(FormatLabelValueTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(LabelValueFormatter(c.options).formatLabelValue(c.value, c.kind), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatLabelValueTest,
    testing::Values(
        FormatCase{"date default", dateFormat("yyyy-mm-dd"), "20240305", Kind::Date, "2024-03-05"},
        FormatCase{"date month names", dateFormat("dd mmm yy"), "20240305", Kind::Date,
                   "05 Mrz 24"},
        FormatCase{"date long month", dateFormat("d. mmmm yyyy"), "20240305", Kind::Date,
                   "5. Maerz 2024"},
        FormatCase{"date separator", dateFormat("dd/mm/yyyy"), "20241231", Kind::Date,
                   "31.12.2024"},
        FormatCase{"time colon", timeFormat(0), "2359", Kind::Time, "23:59"},
        FormatCase{"time plain", timeFormat(1), "0915", Kind::Time, "0915"},
        FormatCase{"time other format", timeFormat(2), "2359", Kind::Time, ""},
        FormatCase{"band name", bandFormat(0), "20m", Kind::Band, "20m"},
        FormatCase{"band not listed", bandFormat(0), "12M", Kind::Band, "???"},
        FormatCase{"band not listed as freq", bandFormat(1), "12M", Kind::Band, "???"},
        FormatCase{"freq 20m", bandFormat(1), "20m", Kind::Band, "14."},
        FormatCase{"freq 2m", bandFormat(1), "2m", Kind::Band, "144 MHz"},
        FormatCase{"freq SAT", bandFormat(1), "SAT", Kind::Band, "SAT"},
        FormatCase{"band 630m", bandFormat(0), "630m", Kind::Band, "630m"},
        FormatCase{"band submm", bandFormat(0), "submm", Kind::Band, "submm"},
        FormatCase{"freq 630m", bandFormat(1), "630m", Kind::Band, ".472"},
        FormatCase{"freq 5m", bandFormat(1), "5m", Kind::Band, "54."},
        FormatCase{"short list 13cm", bandFormat(1, twentyLines()), "13cm", Kind::Band, "2300 MHz"},
        FormatCase{"short list 9cm", bandFormat(1, twentyLines()), "9cm", Kind::Band, "3300 MHz"},
        FormatCase{"short list 6cm", bandFormat(1, twentyLines()), "6cm", Kind::Band, "???"},
        FormatCase{"by position, not key", bandFormat(1, {"x=one", "y=two"}), "160m", Kind::Band,
                   "two"},
        FormatCase{"band other format", bandFormat(2), "20m", Kind::Band, ""},
        FormatCase{"bureau key", {}, "W1QQX", Kind::BureauKey, "KA1W1QQX"},
        FormatCase{"unknown kind", {}, "W1QQX", 1, ""}));

// The bad dates are Feb 30, letters in the month, too short, empty, and month 13; each message has
// to contain the value in double quotes.
TEST(FormatLabelValueErrorTest, DateThatIsNoDateThrowsNamingIt) {
    LabelValueFormatter f({});
    for (const char* bad : {"20240230", "2024AB05", "2024", "", "20241301"}) {
        try {
            f.formatLabelValue(bad, Kind::Date);
            ADD_FAILURE() << bad;
        } catch (const core::Error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + bad + "\""),
                      std::string::npos);
        }
    }
}

TEST(SlashZerosTest, ReplacesEveryZeroWithTheSetCharacter) {
    LabelValueFormatter::Options o;
    // The literal is split so that the hex escape \xD8 does not take the following A, B and C as
    // more hex digits. Default options give byte 0xD8, and a code of 248 gives 0xF8.
    EXPECT_EQ(LabelValueFormatter(o).slashZeros("Q90ABC"),
              "Q9\xD8"
              "ABC");
    o.slashedZeroCode = 248;
    EXPECT_EQ(LabelValueFormatter(o).slashZeros("W0A0"),
              "W\xF8"
              "A\xF8");
    EXPECT_EQ(LabelValueFormatter(o).slashZeros(""), "");
}

}  // namespace
}  // namespace kq::printqueue
