/*
 * Tests SelectionEntry's fixed-width text entries and chooseQsos, which sorts a station's entries
 * and marks those not to print. Each entry packs the manager, a sort key made of date, time, band
 * and mode, the record number and a sent flag. chooseQsos applies the rules and flags the entries
 * it leaves out, and chosen() gathers the record numbers still in. The parameterised cases run
 * small groups of three or fewer QSOs against each rule set.
 */
#include <gtest/gtest.h>

#include "printqueue/QsoChooser.h"
#include "printqueue/SelectionEntry.h"

namespace kq::printqueue {
namespace {

constexpr int k20m = 7, k40m = 5, kSsb = 1, kCw = 2;

struct GroupQso {
    int band;
    int mode;
    const char* time;
    const char* qsls;
};

// Four QSOs of one station: 20m SSB at 10:00 and 12:00, 40m CW, 20m SSB at 14:00.
std::vector<std::string> entries(const std::vector<GroupQso>& qsos, int sortTyp = 3) {
    std::vector<std::string> out;
    // Record numbers count from 1 in list order, so expected lists name QSOs by their position.
    // Every entry has no manager and the same date.
    long rec = 1;
    for (const auto& q : qsos)
        out.push_back(SelectionEntry::build({"", q.band, q.mode, "20240305", q.time, rec++, q.qsls},
                                            sortTyp));
    return out;
}

std::vector<long> chosen(std::vector<std::string> e, const ConfirmationRules& rules) {
    // chooseQsos reorders and flags the vector in place, and the record numbers of entries not
    // left out are read off in that final order.
    chooseQsos(e, rules);
    std::vector<long> recs;
    for (const auto& s : e)
        if (!SelectionEntry::isLeftOut(s)) recs.push_back(SelectionEntry::recordNumber(s));
    return recs;
}

TEST(SelectionEntryTest, LaysOutManagerKeyRecordAndFlag) {
    // The entry is the manager padded with dots to 16 characters, a 14-character key, the record
    // number right-aligned in 6 characters and a flag. Band and mode each become one character, 64
    // plus the code (7 gives G, 1 gives A, 0 gives @, 32 gives `). sortTyp 3 puts date and time
    // first, sortTyp 1 band then mode, and sortTyp 2 mode then band. A manager of "-" pads like an
    // empty one, and in these cases only QSLS N leaves the flag N.
    EXPECT_EQ(SelectionEntry::build({"DL1ABC", k20m, kSsb, "20240305", "1000", 12, "N"}, 3),
              "DL1ABC.........."
              "202403051000GA"
              "    12N");
    EXPECT_EQ(SelectionEntry::build({"-", 0, 32, "20240305", "1000", 7, "B"}, 1),
              "................"
              "@`202403051000"
              "     7Y");
    EXPECT_EQ(SelectionEntry::build({"", k20m, kCw, "20240305", "1000", 999999, ""}, 2),
              "................"
              "BG202403051000"
              "999999Y");
    // A record number wider than six digits still reads back.
    const auto big = SelectionEntry::build({"", k20m, kCw, "20240305", "1000", 1000000, "N"}, 3);
    EXPECT_EQ(SelectionEntry::recordNumber(big), 1000000);
    EXPECT_FALSE(SelectionEntry::isSent(big));
}

struct ChoiceCase {
    const char* what;
    std::vector<GroupQso> qsos;
    ConfirmationRules rules;
    std::vector<long> expected;  // record numbers in sorted order
};

// Lets gtest print each case by its description.
void printTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class ChooseQsosTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseQsosTest, ChoosesByRules) {
    EXPECT_EQ(chosen(entries(GetParam().qsos), GetParam().rules), GetParam().expected);
}

const std::vector<GroupQso> kUnsent = {
    {k20m, kSsb, "1000", "N"}, {k20m, kSsb, "1200", "N"}, {k40m, kCw, "1100", "N"}};
const std::vector<GroupQso> kOneSent = {
    {k20m, kSsb, "1000", "Y"}, {k20m, kSsb, "1200", "N"}, {k40m, kCw, "1100", "N"}};
const std::vector<GroupQso> kBureauSent = {
    {k20m, kSsb, "1000", "B"}, {k20m, kSsb, "1200", "N"}, {k20m, kSsb, "1300", "N"}};

INSTANTIATE_TEST_SUITE_P(
    Rules, ChooseQsosTest,
    testing::Values(
        ChoiceCase{"latest per band and mode", kUnsent, {}, {3, 2}},
        ChoiceCase{"PriFiFo takes the earliest", kUnsent, {.earliestQsoFirst = true}, {1, 3}},
        ChoiceCase{"sent pair gets another QSO", kOneSent, {}, {3, 2}},
        ChoiceCase{"CfmNewB skips a sent pair", kOneSent, {.confirmOnlyNewBands = true}, {3}},
        ChoiceCase{"CfmAgnQ confirms the latest again", kOneSent, {.confirmAgainIfConfirmed = true}, {3, 2}},
        ChoiceCase{"CfmAgnQ with PriFiFo takes the sent one",
                   kOneSent,
                   {.confirmAgainIfConfirmed = true, .earliestQsoFirst = true},
                   {1, 3}},
        ChoiceCase{"CfmNewB wins over CfmAgnQ", kOneSent, {.confirmAgainIfConfirmed = true, .confirmOnlyNewBands = true}, {3}},
        ChoiceCase{"CfmAllQ skips sent ones", kBureauSent, {.confirmAllQsos = true}, {2, 3}},
        ChoiceCase{"CfmAllQ and CfmAgnQ take all",
                   kBureauSent,
                   {.confirmAgainIfConfirmed = true, .confirmAllQsos = true},
                   {1, 2, 3}},
        ChoiceCase{"QSLS B counts as sent", kBureauSent, {.confirmOnlyNewBands = true}, {}},
        ChoiceCase{"all sent, nothing again", {{k20m, kSsb, "1000", "D"}}, {}, {}}));

TEST(ChooseQsosTest, SortTypOrdersByBandOrModeFirst) {
    const std::vector<GroupQso> qsos = {
        {k20m, kSsb, "0900", "N"}, {k40m, kCw, "1000", "N"}, {k40m, kSsb, "1100", "N"}};
    const ConfirmationRules byBand{.qsoOrderOnLabel = 1};
    const ConfirmationRules byMode{.qsoOrderOnLabel = 2};
    // 40m (5, E) sorts before 20m (7, G) and SSB before CW. So by band the two 40m QSOs come
    // first, SSB before CW, and by mode both SSB QSOs come first.
    EXPECT_EQ(chosen(entries(qsos, 1), byBand), (std::vector<long>{3, 2, 1}));
    EXPECT_EQ(chosen(entries(qsos, 2), byMode), (std::vector<long>{3, 1, 2}));
}

// The modes and bands added to the tables are pairs of their own and sort
// after the first ones in table order, also where case is ignored.
TEST(ChooseQsosTest, NewModesAndBandsArePairsOfTheirOwn) {
    constexpr int kFt8 = 33, kRos = 65, k630m = 30, k5m = 33;
    const std::vector<GroupQso> qsos = {{k20m, kSsb, "0900", "N"}, {k20m, kFt8, "1000", "N"},
                                        {k20m, kRos, "1030", "N"}, {k20m, kCw, "1100", "N"},
                                        {k630m, kCw, "1200", "N"}, {k5m, kCw, "1300", "N"},
                                        {k20m, kFt8, "1400", "Y"}};
    // Record 7 is a sent 20m FT8 QSO, so by default the unsent record 2 stands for that pair. With
    // CfmNewB the pair is dropped, and record 2 goes too.
    EXPECT_EQ(chosen(entries(qsos, 2), {.qsoOrderOnLabel = 2}),
              (std::vector<long>{1, 4, 5, 6, 2, 3}));
    EXPECT_EQ(chosen(entries(qsos, 1), {.qsoOrderOnLabel = 1, .confirmOnlyNewBands = true}),
              (std::vector<long>{1, 4, 3, 5, 6}));
}

TEST(ChooseQsosTest, ManagersAreHandledOneAfterTheOther) {
    std::vector<std::string> e = {
        SelectionEntry::build({"", k20m, kSsb, "20240305", "1000", 1, "N"}, 3),
        SelectionEntry::build({"dl1abc", k40m, kSsb, "20240306", "1000", 2, "N"}, 3),
        SelectionEntry::build({"DL1ABC", k20m, kSsb, "20240307", "1000", 3, "N"}, 3),
    };
    chooseQsos(e, {.earliestQsoFirst = true});
    // No manager (dots) first; both spellings of the manager sort together by date.
    EXPECT_EQ(SelectionEntry::recordNumber(e[0]), 1);
    EXPECT_EQ(SelectionEntry::recordNumber(e[1]), 2);
    EXPECT_EQ(SelectionEntry::recordNumber(e[2]), 3);
    // One 20m SSB QSO over the whole station group.
    EXPECT_TRUE(SelectionEntry::isLeftOut(e[2]));
}

}  // namespace
}  // namespace kq::printqueue
