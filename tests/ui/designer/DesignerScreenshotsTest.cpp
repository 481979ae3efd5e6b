// Pictures of the designer, the wizard pages and the data field dialog for
// a look by eye. Disabled in normal runs; run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='DesignerScreenshots.*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>

#include "core/ScriptedUserInterface.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/designer/DesignSurface.h"
#include "ui/designer/DesignerOptionsDialog.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/designer/FrameDialog.h"
#include "ui/designer/LayoutWizard.h"
#include "ui/designer/elements/DataFieldDialog.h"
#include "ui/designer/elements/TextFieldDialog.h"

namespace {

// A main-window view whose every hook does nothing and reports no active log window, so the
// lifecycle the designer needs can be built without a main window.
class NoView : public kq::core::MainWindowView {
  public:
    void closeMainWindow() override {}
    void showAndFocusMainWindow() override {}
    void updateCommands() override {}
    bool logWindowActive() const override { return false; }
    void maximizeActiveLogWindow() override {}
    void showDesigner() override {}
    void bringDesignerToFront() override {}
    void focusSearchField() override {}
    void closeLogWindows() override {}
    void hideBatchInputWindow() override {}
};

// Shows the widget and pumps the event loop five times so layout and painting settle before grab()
// renders it. A failed save is reported with the picture's name but does not stop the remaining
// pictures.
void save(QWidget& w, const QString& dir, const char* name) {
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + "/" + name + ".png")) << name;
}

// One data module in a temporary home, with printers reported as installed, backs every picture.
// The designer, loaded with the sample layout, is reused for the first two shots, and the dialogs
// below are built from its settings and its loaded band.
TEST(DesignerScreenshots, DISABLED_Grab) {
    kq::test::qtApp();
    const QString dir = kq::test::screenshotFolder("designer");
    kq::test::TempFolder home;
    kq::core::ScriptedUserInterface ui;
    kq::core::DataModule::Operations ops;
    ops.printersInstalled = [] { return true; };
    kq::core::DataModule dm(home.path(), ui, ops);
    dm.create();
    NoView view;
    kq::core::MainWindowLifecycle lifecycle(dm, view);
    kq::ui::DesignerWindow designer(dm, lifecycle);
    designer.resize(1100, 700);
    designer.windowActivated();
    ASSERT_TRUE(designer.loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    // Element 2 is selected so the picture shows the designer with a selection. The selection is
    // set again after the unit change so the surface and status bar pick up the new unit.
    designer.surface()->setSelection({2});
    save(designer, dir, "designer");
    // The same in characters, with the rulers counting them.
    designer.document().layout.Units = kq::labels::LengthUnit::Characters;
    // Mode 1 makes the status bar show the layout unit instead of pixels, as the status bar tests
    // below check.
    designer.settings().StatusBarMode = 1;
    designer.surface()->setSelection({2});
    save(designer, dir, "designer-characters");
    // The unit and status bar mode are reset so the dialogs that follow start from millimetres and
    // pixels again.
    designer.document().layout.Units = kq::labels::LengthUnit::MM;
    designer.settings().StatusBarMode = 0;

    kq::ui::DesignerOptionsDialog options(designer.settings(), true, kq::labels::LengthUnit::MM);
    save(options, dir, "designer-options");

    using Form = kq::ui::LayoutWizard;
    kq::labels::LayoutDocument fresh;  // New defines the layout on a fresh copy
    fresh.newLayout();
    // Each next() steps the wizard one page, and a picture is taken after every step.
    Form wizard(fresh, true, Form::catalogue(), ui);
    save(wizard, dir, "wizard-1-new-layout");
    wizard.next();
    wizard.StandardType->setChecked(true);
    // value(0) yields null instead of failing when no manufacturer has that exact name, so a
    // missing entry leaves the list without a current item.
    wizard.Manufacturers->setCurrentItem(
        wizard.Manufacturers->findItems("AOne", Qt::MatchExactly).value(0));
    wizard.Formats->setCurrentRow(0);
    save(wizard, dir, "wizard-2-label-type");
    wizard.next();
    save(wizard, dir, "wizard-3-paper");
    wizard.next();
    save(wizard, dir, "wizard-4-finish");

    kq::labels::LayoutDocument inCharacters;
    inCharacters.newLayout();
    inCharacters.layout.Units = kq::labels::LengthUnit::Characters;
    // A second wizard on a layout already counted in characters, stepped once, for the paper page
    // in that unit.
    Form charactersWizard(inCharacters, false, Form::catalogue(), ui);
    charactersWizard.next();
    save(charactersWizard, dir, "wizard-3-paper-characters");

    const auto& band = *designer.document().layout.labelBand();
    kq::ui::FrameDialog frame(band);
    save(frame, dir, "frame");
    // Only the first element of each kind gets a dialog picture. If the sample has no element of
    // that kind, the picture is skipped without a failure.
    for (const auto& e : band.elements)
        if (e.kind == kq::labels::ElementKind::DBText) {
            kq::ui::DataFieldDialog dlg(e);
            save(dlg, dir, "qso-data-field");
            break;
        }
    for (const auto& e : band.elements)
        if (e.kind == kq::labels::ElementKind::Label) {
            kq::ui::TextFieldDialog dlg(e);
            save(dlg, dir, "text-field");
            break;
        }
}

}  // namespace
