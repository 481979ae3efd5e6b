/*
 * Checks that the data field dialog places an element's DataField in the header, QSO line or
 * footer section, and on OK rebuilds the field name and caption from the chosen options, while
 * Cancel keeps the name.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include "labels/LayoutElement.h"
#include "support/QtApp.h"
#include "ui/designer/elements/DataFieldDialog.h"

using kq::ui::DataFieldDialog;

namespace {

kq::labels::LayoutElement field(const std::string& dataField) {
    auto e = kq::labels::makeElement(kq::labels::ElementKind::DBText);
    e.DataField = dataField;
    // A non-empty mask lets the tests see that accepting the dialog resets Mask to empty.
    e.Mask = "!";
    return e;
}

TEST(DataFieldDialogTest, OpensOnTheElementsFieldAndKeepsItOnOk) {
    kq::test::qtApp();
    struct Row {
        const char* dataField;
        const char* section;  // H, Q or F
        const char* kept;     // DataField after OK without changes
    };
    // Names the dialog doesn't know fall back to a default: an empty name opens as the header
    // field HISCALL, and "XYZ" opens as the QSO line field A_DATE.
    const Row rows[] = {{"MANAGER", "H", "MANAGER"}, {"", "H", "HISCALL"},
                        {"C_RSTS", "Q", "C_RSTS"},   {"R_HRDC", "Q", "R_HRDC"},
                        {"FOOTER3", "F", "FOOTER3"}, {"XYZ", "Q", "A_DATE"}};
    for (const auto& r : rows) {
        DataFieldDialog dlg(field(r.dataField));
        const char section = dlg.HeaderSection->isChecked()    ? 'H'
                             : dlg.QsoLineSection->isChecked() ? 'Q'
                                                               : 'F';
        EXPECT_EQ(section, r.section[0]) << r.dataField;
        // The line letter only applies to QSO line fields, so it is enabled only in that section.
        EXPECT_EQ(dlg.LineLetter->isEnabled(), section == 'Q') << r.dataField;
        dlg.accept();
        EXPECT_EQ(dlg.element().DataField, r.kept) << r.dataField;
        EXPECT_EQ(dlg.element().Caption, r.kept) << r.dataField;
        EXPECT_EQ(dlg.element().Mask, "") << r.dataField;
    }
}

TEST(DataFieldDialogTest, ChoicesBuildTheFieldName) {
    kq::test::qtApp();
    DataFieldDialog dlg(field("HISCALL"));
    dlg.QsoLineSection->setChecked(true);
    dlg.LineLetter->setCurrentText("F");
    dlg.LineField->setCurrentText("Exact frequency");
    dlg.accept();
    // Letter F combined with "Exact frequency" gives F_FREQ.
    EXPECT_EQ(dlg.element().DataField, "F_FREQ");

    DataFieldDialog footer(field("A_DATE"));
    footer.FooterSection->setChecked(true);
    footer.FooterLine->setCurrentText("#9");
    // The footer choice is made, then cancelled.
    footer.reject();
    EXPECT_EQ(footer.element().DataField, "A_DATE");  // Cancel changes nothing
}

}  // namespace
