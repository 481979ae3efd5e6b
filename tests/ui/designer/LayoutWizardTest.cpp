/*
 * Drives the layout wizard through its pages on a freshly reset layout document. It checks which
 * pages are visited and which size fields are enabled, how label sizes are recalculated from
 * margins and counts, what finishing or cancelling does to the document, and which help topic each
 * page asks for. Each test builds a Wizard fixture that owns a scripted user interface, the
 * document and the form. The scripted interface records messages as texts instead of showing them.
 * Tests call next, back, finish and reject directly. They set field text and then call
 * sizeFieldLeft to act as the field losing focus, which is where the recalculation runs.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ScriptedUserInterface.h"
#include "labels/LayoutDocument.h"
#include "ui/widgets/CountSpinBox.h"
#include "ui/widgets/HelpButton.h"
#include "support/QtApp.h"
#include "ui/designer/LayoutWizard.h"

using kq::labels::SizeField;
using kq::ui::LayoutWizard;

namespace {

// Member order matters here: ui and doc are declared before form, so the form is destroyed first,
// before the document and interface it was built with.
struct Wizard {
    kq::core::ScriptedUserInterface ui;
    kq::labels::LayoutDocument doc;
    std::unique_ptr<LayoutWizard> form;
    // newLayout chooses the wizard's mode. With true it opens on NewLayoutPage, and with false it
    // opens on LabelTypePage under the title "Layout Settings". The qtApp call comes before any
    // widget is built.
    explicit Wizard(bool newLayout) {
        kq::test::qtApp();
        doc.newLayout();
        form = std::make_unique<LayoutWizard>(doc, newLayout, LayoutWizard::catalogue(),
                                                    ui);
        form->wizard().activate();
    }
};

TEST(LayoutWizardTest, CardsGoStraightToACustomPrintableArea) {
    Wizard w(true);
    auto& f = *w.form;
    // The Back button must not be visible on the first page; the expectation fails only if both
    // visibility checks are true.
    EXPECT_FALSE(f.BackButton->isVisible() && f.BackButton->isVisibleTo(&f));
    f.PrintOnCards->setChecked(true);
    // Choosing cards skips the label type page: a single next lands on PaperPage, and the back
    // call below returns to NewLayoutPage.
    f.next();
    EXPECT_EQ(f.currentPage(), LayoutWizard::PaperPage);
    EXPECT_EQ(f.PaperSize->currentText(), "Custom Size");
    EXPECT_FALSE(f.PaperSize->isEnabled());
    EXPECT_EQ(f.LabelWidthCaption->text(), "Printable width:");
    // Cards force a single column with no row spacing, so the column count is fixed at 1 and both
    // fields are disabled.
    EXPECT_EQ(f.field(SizeField::Columns)->text(), "1");
    EXPECT_FALSE(f.field(SizeField::Columns)->isEnabled());
    EXPECT_FALSE(f.field(SizeField::RowSpace)->isEnabled());
    f.back();
    EXPECT_EQ(f.currentPage(), LayoutWizard::NewLayoutPage);
}

TEST(LayoutWizardTest, MarginsBeyondThePageAreRefusedAndLabelSizesFollowMargins) {
    Wizard w(false);
    auto& f = *w.form;
    EXPECT_EQ(f.windowTitle(), "Layout Settings");
    EXPECT_EQ(f.currentPage(), LayoutWizard::LabelTypePage);
    f.next();  // clears the recalculation lock
    f.field(SizeField::LeftMargin)->setText("20.00");
    // Leaving the left margin changes the label width only; the right margin of 10 stays. Because
    // the size now matches no catalogue entry, CustomType becomes checked.
    f.sizeFieldLeft(SizeField::LeftMargin);
    EXPECT_EQ(f.field(SizeField::LabelWidth)->text(), "180.00");  // 210 - 20 - 10
    EXPECT_TRUE(f.CustomType->isChecked());
    f.field(SizeField::TopMargin)->setText("290");
    // A top margin of 290 plus the bottom margin exceeds the 297 page height. The value is refused
    // with the error message, yet it stays in the field, reformatted to two decimals.
    f.sizeFieldLeft(SizeField::TopMargin);
    EXPECT_EQ(w.ui.texts(), std::vector<std::string>{"Error: Margins greater than page size!"});
    EXPECT_EQ(f.field(SizeField::TopMargin)->text(), "290.00");  // kept, in the field format

    f.reject();
    // The document's left margin still holds its original value, not the 20 typed into the field.
    EXPECT_FALSE(w.doc.modified);  // Cancel leaves the layout alone
    EXPECT_NEAR(w.doc.layout.Page.LeftMargin, 100, 1e-6);
}

TEST(LayoutWizardTest, FinishStoresLinesAndRunsTheTickedActions) {
    Wizard w(false);
    auto& f = *w.form;
    // Two next calls go from LabelTypePage through PaperPage to FinishPage.
    f.next();
    f.next();
    f.QsoLines->setCurrentText("4");
    f.FooterLines->setCurrentText("2");
    f.CreateTemplate->setChecked(true);
    // Finish copies the combo values into the page's line counts, marks the document modified with
    // an undo step, and, because CreateTemplate is ticked, fills the label band with elements.
    f.finish();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(w.doc.layout.Page.QSOLines, 4);
    EXPECT_EQ(w.doc.layout.Page.FooterLines, 2);
    EXPECT_TRUE(w.doc.modified);
    EXPECT_TRUE(w.doc.canUndo());
    EXPECT_FALSE(w.doc.layout.labelBand()->elements.empty());
}

TEST(LayoutWizardTest, HelpAndF1OpenTheTopicOfThePageShown) {
    Wizard w(true);
    auto& f = *w.form;
    QStringList asked;
    QObject::connect(&f, &LayoutWizard::helpRequested,
                     [&](const QString& topic) { asked << topic; });
    struct Row {
        LayoutWizard::Page page;
        const char* topic;
        QWidget* field;  // F1 pressed here travels up to the dialog
    };
    const Row rows[] = {
        {LayoutWizard::NewLayoutPage, "kqdes_settings", f.PrintOnLabels},
        {LayoutWizard::LabelTypePage, "kqdes_labeltype", f.Manufacturers},
        {LayoutWizard::PaperPage, "kqdes_paper_and_label_size",
         f.field(SizeField::TopMargin)},
        {LayoutWizard::FinishPage, "kqdes_qso_lines", f.Description},
    };
    // The table must follow the order in which next() walks the pages from NewLayoutPage; the
    // ASSERT stops the test if the page differs.
    for (const Row& r : rows) {
        ASSERT_EQ(f.currentPage(), r.page);
        asked.clear();
        f.Help->click();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(r.field, &f1);
        // Two entries are expected per page, one from the Help click and one from the F1 key.
        EXPECT_EQ(asked, QStringList({r.topic, r.topic})) << r.topic;
        f.next();
    }
}

// Sends only a key press, with no release, straight to the widget, whatever has focus.
void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// Replaces the field's text by typing, and returns what the field shows.
QString typeInto(kq::ui::CountSpinBox* spin, const QString& keys) {
    // Selecting everything first makes the first typed character replace the current value.
    spin->edit()->selectAll();
    // Digits are sent as Key_0 plus their value. Any other character goes as Key_A carrying its
    // text, so the spin box's input rules see the actual character.
    for (QChar c : keys) press(spin, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, c);
    return spin->edit()->text();
}

TEST(LayoutWizardTest, ColumnsAndRowsTakeOneToNinetyNineFromKeysOrUpDownButtons) {
    Wizard w(false);
    auto& f = *w.form;
    f.next();  // clears the recalculation lock
    ASSERT_EQ(f.Columns->value(), 1);
    press(f.Columns, Qt::Key_Down);
    // Down at 1 does nothing, because the lower bound is 1.
    EXPECT_EQ(f.field(SizeField::Columns)->text(), "1");  // the buttons start at 1
    press(f.Columns, Qt::Key_Up);
    EXPECT_EQ(f.field(SizeField::Columns)->text(), "2");
    EXPECT_EQ(f.field(SizeField::LabelWidth)->text(), "95.00");  // (210 - 10 - 10) / 2
    // Column spacing only matters with two or more columns, so it is enabled now.
    EXPECT_TRUE(f.field(SizeField::ColumnSpace)->isEnabled());

    struct Row {
        const char* typed;
        const char* shown;
    };
    // Each row starts from a value of 2. "0" and "x" are refused and keep 2. "5x" keeps the 5.
    // "05" shows 5. "123" stops at "12", since a third digit would pass 99.
    const Row rows[] = {{"0", "2"},  {"x", "2"},   {"5x", "5"},
                        {"05", "5"}, {"10", "10"}, {"123", "12"}};
    for (const Row& r : rows) {
        f.Rows->setValue(2);
        EXPECT_EQ(typeInto(f.Rows, r.typed), r.shown) << r.typed;
    }
    // A typed number counts once it is entered: 12 rows share the page length.
    press(f.Rows, Qt::Key_Return);
    // Until Return is pressed, the typed text is not the spin value. After it, 12 rows give a
    // height of 277 / 12 = 23.083, shown as 23.08.
    EXPECT_EQ(f.Rows->value(), 12);
    EXPECT_EQ(f.field(SizeField::LabelHeight)->text(), "23.08");  // (297 - 10 - 10) / 12
}

}  // namespace
