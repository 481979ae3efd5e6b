// The pure rules of the search toolbar: keys of each display order, the
// call input rule, filter texts, the call pattern and the wipe values.

#include <gtest/gtest.h>

#include "logs/CallInputRule.h"
#include "logs/LogFilter.h"
#include "logs/SearchFields.h"
#include "logs/SearchRequest.h"

using namespace kq::logs;

namespace {

// One row per case: the order and typed fields go in; the method number, both keys and the pattern
// come out.
struct KeyCase {
    DisplayOrder order;
    std::string callFrom, callTo, manager;
    int method;
    std::string begin, end, pattern;
};

TEST(SearchRequestTest, KeysOfEveryOrderAndWildcard) {
    // A single call gives method 2: the begin key is the text trimmed and the end key is the text
    // as typed. A to-call, a wildcard or manager order gives method 3. A wildcard's begin key is
    // the text before it; without a to-call its end key adds 999999999999 to that text.
    const KeyCase cases[] = {
        {DisplayOrder::Call, "Q1", "", "", 2, "Q1", "Q1", ""},
        {DisplayOrder::Call, "Q1AB ", "", "", 2, "Q1AB", "Q1AB ", ""},
        {DisplayOrder::Call, "Q1", "Q3", "", 3, "Q1", "Q3", ""},
        {DisplayOrder::Call, "Q?AB", "", "", 3, "Q", "Q999999999999", "Q?AB"},
        {DisplayOrder::Call, "*AB", "", "", 3, "", "999999999999", "*AB"},
        {DisplayOrder::Call, "*", "", "", 3, "", "999999999999", "*"},
        {DisplayOrder::Call, "Q?AB", "R", "", 3, "Q", "R", "Q?AB"},
        {DisplayOrder::Call, "", "", "", 2, "", "", ""},
        {DisplayOrder::Manager, "", "", "", 3, "", "||||||||||||||||||", ""},
        {DisplayOrder::Manager, "", "", "W1M", 3, "W1M", "W1M", ""},
    };
    for (const KeyCase& c : cases) {
        SearchFields fields;
        fields.callFrom = c.callFrom;
        fields.callTo = c.callTo;
        fields.manager = c.manager;
        const SearchRequest r = SearchRequest::fromFields(c.order, fields);
        SCOPED_TRACE("from '" + c.callFrom + "' to '" + c.callTo + "' manager '" + c.manager + "'");
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.beginKey, c.begin);
        EXPECT_EQ(r.endKey, c.end);
        EXPECT_EQ(r.pattern, c.pattern);
    }
}

TEST(SearchRequestTest, DateOrderKeysAndTheWipedRange) {
    // The 13:42 in the wiped date is ignored: both keys take the date at the time fields, as
    // yyyymmddhhmm. Times are minutes, so 9*60+5 gives 0905 and 23*60+59 gives 2359.
    SearchFields fields = SearchFields::wiped(kq::core::DateTime{2026, 12, 12, 13, 42});
    EXPECT_TRUE(fields.callFrom.empty() && fields.band.empty() && fields.manager.empty());
    SearchRequest r = SearchRequest::fromFields(DisplayOrder::Date, fields);
    EXPECT_EQ(r.method, 3);
    EXPECT_EQ(r.beginKey, "195001010000");
    // Up to today 00:00: QSOs of today stay outside until the time changes.
    EXPECT_EQ(r.endKey, "202612120000");

    fields.timeFrom = 9 * 60 + 5;
    fields.timeTo = 23 * 60 + 59;
    r = SearchRequest::fromFields(DisplayOrder::Date, fields);
    EXPECT_EQ(r.beginKey, "195001010905");
    EXPECT_EQ(r.endKey, "202612122359");
}

TEST(SearchRequestTest, OrdersStepAndNameThemselves) {
    // Forward the orders go Call, Date, Manager and back to Call; passing true steps the other
    // way.
    EXPECT_EQ(nextOrder(DisplayOrder::Call, false), DisplayOrder::Date);
    EXPECT_EQ(nextOrder(DisplayOrder::Manager, false), DisplayOrder::Call);
    EXPECT_EQ(nextOrder(DisplayOrder::Call, true), DisplayOrder::Manager);
    EXPECT_EQ(nextOrder(DisplayOrder::Date, true), DisplayOrder::Call);
    EXPECT_STREQ(sortCaption(DisplayOrder::Date), " Sort: Date");
    EXPECT_STREQ(sortCaption(DisplayOrder::Manager), " Sort: Manager");
}

TEST(CallInputRuleTest, CallFromField) {
    struct Case {
        const char* current;
        char c;
        bool accepted;
    } cases[] = {
        {"", 'Q', true},    {"Q", '1', true},    {"Q1", '/', true},   {"Q1", '?', true},
        {"Q*", '?', false}, {"Q?", '*', false},  {"*A", '*', false},  {"", '*', true},
        {"", ' ', false},   {"Q1AB", ' ', true}, {"Q1 ", ' ', false}, {"Q", '-', false},
        {"Q", 'a', false},  {"Q", '\b', true},   {"Q??", '?', true},
    };
    // A key is judged against what is already typed. '?' may repeat but cannot join a '*', and '*'
    // cannot follow '?' or a second '*'. A space is refused at the start and twice in a row. Lower
    // case is refused, and backspace is accepted.
    for (const Case& c : cases)
        EXPECT_EQ(CallInputRule::acceptsCallFrom(c.current, c.c), c.accepted)
            << "'" << c.current << "' + '" << c.c << "'";
    EXPECT_EQ(CallInputRule::toUpper('q'), 'Q');
    EXPECT_TRUE(CallInputRule::acceptsCall('9'));
    EXPECT_FALSE(CallInputRule::acceptsCall('?'));
    EXPECT_FALSE(CallInputRule::acceptsCall(' '));
}

TEST(LogFilterTest, ExpressionsKeepTheirSpacing) {
    FilterState s;
    EXPECT_TRUE(LogFilter::isOff(s));
    s.band = "20m";
    s.mode = "CW";
    // Parts join with " and ", keeping the double spaces after band and mode and in "QSLR =  ". A
    // pattern alone turns the filter on but adds nothing to the expression.
    EXPECT_EQ(LogFilter::expression(s), "BAND = '20m'  and MODE = 'CW' ");
    s.markedOnly = true;
    s.qslSent = 'Y';
    s.qslReceived = 'N';
    EXPECT_EQ(LogFilter::expression(s),
              "BAND = '20m'  and MODE = 'CW'  and MARK and QSLS <> 'N' and QSLR =  'N'");
    FilterState patternOnly;
    patternOnly.pattern = "Q?AB";
    EXPECT_FALSE(LogFilter::isOff(patternOnly));
    EXPECT_EQ(LogFilter::expression(patternOnly), "");
    // A QSL part tests equality for '!', and "<> 'N'" for 'Y'. A blank flag gives no part.
    EXPECT_EQ(LogFilter::qslPart("QSLS", '!'), "QSLS =  '!'");
    EXPECT_EQ(LogFilter::qslPart("QSLR", 'Y'), "QSLR <> 'N'");
    EXPECT_EQ(LogFilter::qslPart("QSLR", ' '), "");
}

TEST(LogFilterTest, CallPattern) {
    struct Case {
        const char* pattern;
        const char* call;
        bool matches;
    } cases[] = {
        {"Q?AB", "Q1AB", true},  {"Q?AB", "Q2AB", true}, {"Q?AB", "Q1ABC", false},
        {"Q?AB", "QXAC", false}, {"??", "Q1", true},     {"*AB", "Q1AB", true},
        {"*AB", "Q1ABC", false}, {"*AB", "AB", false},   {"Q1*", "XQ1Y", true},
        {"Q1*", "Q2AB", false},  {"*", "Q1AB", false},   {"Q*AB", "XQAB", true},
        {"Q?AB", "Q1A", false},  {"", "ANY", true},
    };
    // '?' stands for exactly one character and the call must end where the pattern ends. '*' does
    // not act like a shell glob: Q1* matches XQ1Y and Q*AB matches XQAB, while *AB refuses AB and
    // '*' alone matches nothing. An empty pattern matches any call.
    for (const Case& c : cases)
        EXPECT_EQ(LogFilter::callMatches(c.pattern, c.call), c.matches)
            << c.pattern << " / " << c.call;
}

}  // namespace
