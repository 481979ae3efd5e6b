/*
 * Checks the print-queue confirmation dialog: a parameterised test presses each button and checks
 * the choice ask returns and the box state handed back, and a layout test checks captions, default
 * button and a pre-ticked box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "support/QtApp.h"
#include "ui/printing/FillContinueDialog.h"

namespace {

using kq::printqueue::ContinueChoice;
using kq::ui::FillContinueDialog;

struct ButtonCase {
    const char* what;
    std::function<void(FillContinueDialog&)> act;
    ContinueChoice expected;
};

void printTo(const ButtonCase& c, std::ostream* os) { *os << c.what; }

class FillContinueDialogTest : public testing::TestWithParam<ButtonCase> {
  protected:
    void SetUp() override { kq::test::qtApp(); }
};

TEST_P(FillContinueDialogTest, AnswersByButton) {
    FillContinueDialog dlg;
    // ask runs the dialog until it closes, so the checks and the button press are queued to run
    // inside it.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_EQ(dlg.textLabel()->text(), "8 labels = 2 page(s) in print queue. Continue?");
        EXPECT_FALSE(dlg.dontShowBox()->isChecked());
        dlg.dontShowBox()->setChecked(true);
        GetParam().act(dlg);
    });
    bool dontShow = false;
    EXPECT_EQ(dlg.ask("8 labels = 2 page(s) in print queue. Continue?", dontShow),
              GetParam().expected);
    // The box is ticked before every button, so dontShow comes back true even for No, Cancel and
    // closing.
    EXPECT_TRUE(dontShow);
}

// Cancel and closing the window both give No, like the No button.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FillContinueDialogTest,
    testing::Values(
        ButtonCase{"yes", [](FillContinueDialog& d) { d.yesButton()->click(); }, ContinueChoice::Yes},
        ButtonCase{"print", [](FillContinueDialog& d) { d.printButton()->click(); },
                   ContinueChoice::PrintLabels},
        ButtonCase{"no", [](FillContinueDialog& d) { d.noButton()->click(); }, ContinueChoice::No},
        ButtonCase{"cancel", [](FillContinueDialog& d) { d.cancelButton()->click(); },
                   ContinueChoice::No},
        ButtonCase{"closed", [](FillContinueDialog& d) { d.reject(); }, ContinueChoice::No}));

TEST(FillContinueDialogLayoutTest, CaptionButtonsAndTickedBox) {
    kq::test::qtApp();
    FillContinueDialog dlg;
    // prepare with true starts with the box ticked.
    dlg.prepare("4 labels = 1 page(s) in print queue. Continue?", true);
    EXPECT_EQ(dlg.windowTitle(), "Confirm");
    EXPECT_TRUE(dlg.dontShowBox()->isChecked());
    EXPECT_TRUE(dlg.yesButton()->isDefault());
    EXPECT_EQ(dlg.yesButton()->text(), "&Yes");
    EXPECT_EQ(dlg.printButton()->text(), "&Print Labels");
    EXPECT_EQ(dlg.noButton()->text(), "&No");
    EXPECT_EQ(dlg.cancelButton()->text(), "&Cancel");
    EXPECT_EQ(dlg.dontShowBox()->text(), "Don't show this message");
}

}  // namespace
