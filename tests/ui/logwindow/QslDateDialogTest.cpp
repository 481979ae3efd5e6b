/*
 * Tests a dialog that edits two optional QSL dates (sent and received) and writes them back into
 * the fixture's members. In the fixture, the sent date starts set and the received date starts
 * empty. Each test builds the dialog over both dates with a fixed today. The Today and No date
 * buttons fill or clear a field, and Cancel or applyAndClose decide what reaches the optionals.
 * The static parse and acceptable checks decide which texts count.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "ui/logwindow/QslDateDialog.h"
#include "support/QtApp.h"

namespace {

using kq::core::DateTime;
using kq::ui::QslDateDialog;

// A fixed today makes the Today button's result independent of the clock; this date shows as
// 12-12-2026.
const DateTime kToday{2026, 12, 12};

class QslDateDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { kq::test::qtApp(); }
    // The dialog writes back into these two members, so the tests read them after closing it.
    std::optional<DateTime> sent = DateTime{2024, 5, 1};
    std::optional<DateTime> rcvd;
};

TEST_F(QslDateDialogTest, OpensWithTheWorkingDates) {
    QslDateDialog dlg(sent, rcvd, kToday);
    EXPECT_EQ(dlg.windowTitle(), "QSL sent/rcvd Date");
    EXPECT_EQ(dlg.sentEdit()->text(), "01-05-2024");
    EXPECT_EQ(dlg.rcvdEdit()->text(), "");
}

TEST_F(QslDateDialogTest, TodayStaysAfterCancel) {
    QslDateDialog dlg(sent, rcvd, kToday);
    // The Today button stores into rcvd straight away, so Cancel keeps that date while the sent
    // text typed afterwards is dropped.
    dlg.rcvdTodayButton()->click();
    EXPECT_EQ(dlg.rcvdEdit()->text(), "12-12-2026");
    dlg.sentEdit()->setText("02-02-2020");
    dlg.cancelButton()->click();
    EXPECT_EQ(rcvd, kToday);
    EXPECT_EQ(sent, (DateTime{2024, 5, 1}));  // typed, not applied
}

TEST_F(QslDateDialogTest, OkAppliesFieldsNoDateGivesNone) {
    QslDateDialog dlg(sent, rcvd, kToday);
    dlg.sentNoDateButton()->click();
    EXPECT_EQ(dlg.sentEdit()->text(), "");
    // 29-02-2024 is valid because 2024 is a leap year; the parse cases below refuse 29-02-2023.
    dlg.rcvdEdit()->setText("29-02-2024");
    EXPECT_TRUE(dlg.applyAndClose());
    EXPECT_FALSE(sent.has_value());
    EXPECT_EQ(rcvd, (DateTime{2024, 2, 29}));
}

TEST_F(QslDateDialogTest, OkStaysOpenOnABadField) {
    QslDateDialog dlg(sent, rcvd, kToday);
    // April has 30 days, so this field fails and applyAndClose returns false without storing
    // either date, not even the valid sent one.
    dlg.rcvdEdit()->setText("31-04-2024");
    EXPECT_FALSE(dlg.applyAndClose());
    EXPECT_EQ(sent, (DateTime{2024, 5, 1}));
    EXPECT_FALSE(rcvd.has_value());
}

TEST(QslDateParseTest, Texts) {
    const std::pair<const char*, bool> cases[] = {
        {"01-05-2024", true},  {"01.05.2024", true},  {"29-02-2023", false}, {"1-5-2024", false},
        {"01-13-2024", false}, {"aa-05-2024", false}, {"", false},           {"01-05-2024x", false},
    };
    // Both '-' and '.' separate the parts. One-digit parts, month 13, letters, trailing text and
    // an empty string all fail.
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(QslDateDialog::parse(text).has_value(), ok) << text;
    // An empty text fails parse yet is acceptable, matching the No date button leaving the field
    // empty and the date unset.
    EXPECT_TRUE(QslDateDialog::acceptable(""));
}

}  // namespace
