/*
 * Tests four element property dialogs and the designer options dialog on their own. Each test sets
 * widget values directly and reads back the element or settings the dialog produces. Dialogs that
 * report problems get a ScriptedUserInterface. Its texts() lists the messages in order, so the
 * tests check the last message rather than a modal box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "core/ScriptedUserInterface.h"
#include "labels/LayoutElement.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/designer/DesignerOptionsDialog.h"
#include "ui/designer/elements/ExpressionDialog.h"
#include "ui/designer/elements/ImageDialog.h"
#include "ui/designer/elements/TextFieldDialog.h"
#include "ui/designer/elements/TextPropertiesBox.h"
#include "ui/widgets/ColorButton.h"
#include "ui/widgets/HelpButton.h"

using kq::labels::ElementKind;
using kq::labels::makeElement;

namespace {

TEST(ElementDialogsTest, ExpressionInsertsFieldNamesAndValidates) {
    kq::test::qtApp();
    kq::core::ScriptedUserInterface ui;
    auto e = makeElement(ElementKind::Expr);
    e.Expression = "'de '+";
    kq::ui::ExpressionDialog dlg(e, kq::labels::queueRecordFromMap({{"MYCALL", "DL1ABC"}}), ui);
    EXPECT_EQ(dlg.windowTitle(), "Expressions (Data field plus text)");
    // The field name is appended after the existing text with a separating space.
    dlg.insertField("MYCALL");
    EXPECT_EQ(dlg.Expression->text(), "'de '+ MYCALL");
    // Validation evaluates the expression against the record given at construction and reports the
    // result through the interface, so the last message contains "de DL1ABC".
    EXPECT_TRUE(dlg.validate());
    EXPECT_NE(ui.texts().back().find("de DL1ABC"), std::string::npos);
    dlg.Expression->setText("COPY(");
    EXPECT_FALSE(dlg.validate());
    EXPECT_EQ(ui.texts().back(), "Error in expression!");
    dlg.Rotation->setValue(90);
    // Accepting keeps the expression even though it just failed validation. The rotation is stored
    // as Degree, ten times the spin value: 90 gives 900.
    dlg.accept();
    EXPECT_EQ(dlg.element().Expression, "COPY(");
    EXPECT_EQ(dlg.element().Degree, 900);
}

TEST(ElementDialogsTest, TextFieldKeepsCaptionRotationAndTextProperties) {
    kq::test::qtApp();
    auto e = makeElement(ElementKind::Label);
    kq::ui::TextFieldDialog dlg(e);
    dlg.Caption->setCurrentText("confirms the following QSO(s):");
    dlg.Rotation->setValue(45);
    EXPECT_FALSE(dlg.textProperties()->AutoStretch->isEnabled());  // data fields only
    dlg.textProperties()->Alignment->setCurrentIndex(kq::labels::taCenter);
    dlg.textProperties()->WordWrap->setChecked(false);
    dlg.accept();
    EXPECT_EQ(dlg.element().Caption, "confirms the following QSO(s):");
    // As with expressions, a rotation of 45 is stored as 450.
    EXPECT_EQ(dlg.element().Degree, 450);
    EXPECT_EQ(dlg.element().Alignment, kq::labels::taCenter);
    EXPECT_FALSE(dlg.element().WordWrap);
}

TEST(ElementDialogsTest, ImageFromAMissingFileIsRefused) {
    kq::test::qtApp();
    kq::core::ScriptedUserInterface ui;
    kq::test::TempFolder dir;
    const QString missing = QString::fromStdString((dir / "gone.jpg").string());
    kq::ui::ImageDialog dlg(makeElement(ElementKind::Image), ui);
    // A path that doesn't exist is refused with a message naming the full path.
    EXPECT_FALSE(dlg.loadPicture(missing));
    EXPECT_EQ(ui.texts().back(), "Imagefile " + missing.toStdString() + " not found!");
    EXPECT_TRUE(dlg.element().Picture.empty());
    kq::test::writeFile(dir / "text.jpg", "no picture");
    // A file with the .jpg extension but non-image bytes is refused as well, and Picture stays
    // empty.
    EXPECT_FALSE(dlg.loadPicture(QString::fromStdString((dir / "text.jpg").string())));
    EXPECT_TRUE(dlg.element().Picture.empty());
}

TEST(ElementDialogsTest, OptionsKeepOldValuesForUnreadableNumbers) {
    kq::test::qtApp();
    kq::ui::DesignerSettings s;
    s.GridSizeX = 6;
    kq::ui::DesignerOptionsDialog dlg(s, true, kq::labels::LengthUnit::MM);
    EXPECT_EQ(dlg.windowTitle(), "KQ Label Designer Options");
    // The empty GridX text is unreadable, so the old 6 is kept. The zero step isn't taken either,
    // and KeyboardMoveX comes out as 1.
    dlg.GridX->setText("");
    dlg.GridY->setText("8");
    dlg.StepX->setText("0");
    dlg.ShowFrames->setChecked(false);
    // Frame colour only matters when frames are shown, so unticking ShowFrames disables it.
    EXPECT_FALSE(dlg.FrameColor->isEnabled());
    dlg.Units->setCurrentIndex(2);
    const auto out = dlg.settings();
    EXPECT_EQ(out.GridSizeX, 6);
    EXPECT_EQ(out.GridSizeY, 8);
    EXPECT_EQ(out.KeyboardMoveX, 1);
    EXPECT_FALSE(out.ShowComponentFrames);
    // Units index 2 corresponds to Characters.
    EXPECT_EQ(dlg.unit(), kq::labels::LengthUnit::Characters);
}

TEST(ElementDialogsTest, OptionsHelpAsksForItsTopic) {
    kq::test::qtApp();
    kq::ui::DesignerOptionsDialog dlg(kq::ui::DesignerSettings{}, true, kq::labels::LengthUnit::MM);
    QStringList asked;
    QObject::connect(&dlg, &kq::ui::DesignerOptionsDialog::helpRequested,
                     [&](const QString& topic) { asked << topic; });
    // The Help button emits helpRequested with the dialog's topic instead of opening help itself.
    dlg.Help->click();
    EXPECT_EQ(asked, QStringList{"kqdes_options"});
}

}  // namespace
