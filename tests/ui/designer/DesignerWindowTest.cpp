/*
 * Drives the label designer window through its commands, synthetic mouse and key events on the
 * design surface, and its dialogs. Each test builds a Started fixture: a temporary home with
 * optional ini text, a data module, a recording main-window view, a lifecycle and a Designer
 * subclass. That subclass answers file-name prompts and dialog runs from queues and a callback the
 * test sets. Message boxes go through ScriptedUserInterface, whose queued answers the tests fill
 * and whose shown texts they check. Checks are made on the document, the selection, the status bar
 * panels and the ini the designer writes. A second group checks that wizard-made templates fit
 * their sheets.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <set>

#include "core/ScriptedUserInterface.h"
#include "labels/KqdFile.h"
#include "labels/LayoutTools.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/designer/DesignSurface.h"
#include "ui/designer/DesignerOptionsDialog.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/designer/LayoutWizard.h"
#include "ui/designer/elements/DataFieldDialog.h"
#include "ui/shell/QtUserInterface.h"
#include "ui/shell/WarningHelpUserInterface.h"
#include "ui/widgets/HelpButton.h"

using kq::core::Answer;
using kq::core::DataModule;
using kq::core::ScriptedUserInterface;
using kq::labels::ElementKind;
using kq::labels::SizeField;
using kq::test::TempFolder;
using kq::ui::DesignerWindow;
using kq::ui::DesignSurface;
using kq::ui::LayoutWizard;

namespace {

// Counts showAndFocusMainWindow calls in mainShown so a test can see when the designer brought up
// the main window. Every other hook does nothing.
class RecordingView : public kq::core::MainWindowView {
  public:
    int mainShown = 0;
    void closeMainWindow() override {}
    void showAndFocusMainWindow() override { ++mainShown; }
    void updateCommands() override {}
    bool logWindowActive() const override { return false; }
    void maximizeActiveLogWindow() override {}
    void showDesigner() override {}
    void bringDesignerToFront() override {}
    void focusSearchField() override {}
    void closeLogWindows() override {}
    void hideBatchInputWindow() override {}
};

// The designer with its file and dialog questions answered by the test.
class Designer : public DesignerWindow {
  public:
    using DesignerWindow::DesignerWindow;
    // Each prompt takes the first queued name, so one prompt uses up exactly one entry. An empty
    // queue answers with an empty name.
    QStringList openNames, saveNames;
    // Called in place of running a dialog modally; its return value is the dialog's result code.
    // When unset, every dialog counts as rejected.
    std::function<int(QDialog&)> onDialog;

  protected:
    QString askOpenFileName() override {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString askSaveFileName() override {
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    int execDialog(QDialog& d) override { return onDialog ? onDialog(d) : QDialog::Rejected; }
};

// Members are destroyed in reverse order, so the designer goes first, then the lifecycle and the
// data module it refers to, and the temporary home is removed last. The unique_ptrs let a test
// reset the designer early to trigger its settings write.
struct Started {
    TempFolder home;
    ScriptedUserInterface ui;
    std::unique_ptr<DataModule> dm;
    RecordingView view;
    std::unique_ptr<kq::core::MainWindowLifecycle> lifecycle;
    std::unique_ptr<Designer> designer;

    // The ini text is written before the data module and designer exist, so both see it when they
    // are created. The layout folder lies inside the temporary home, so saves and loads stay
    // there. Clearing ui.shown at the end leaves only the boxes raised by the test's own steps.
    explicit Started(const std::string& iniText = {}) {
        kq::test::qtApp();
        if (!iniText.empty()) kq::test::writeFile(home / "kq7.ini", iniText);
        DataModule::Operations ops;
        ops.printersInstalled = [] { return true; };
        dm = std::make_unique<DataModule>(home.path(), ui, ops);
        dm->create();
        dm->settings.layoutFolder = (home / "layouts").string();
        std::filesystem::create_directories(home / "layouts");
        lifecycle = std::make_unique<kq::core::MainWindowLifecycle>(*dm, view);
        designer = std::make_unique<Designer>(*dm, *lifecycle);
        ui.shown.clear();
    }
    // Returns a path in the layouts folder exactly as named; no extension is added.
    std::string layout(const std::string& name) const { return (home / "layouts" / name).string(); }
    // Captions must match the command text exactly, including the ampersand mnemonic.
    QAction* cmd(const char* caption) const {
        return designer->command(QString::fromLatin1(caption));
    }
    // A new, unnamed layout with the standard template (six QSO lines).
    void newTemplate() {
        // The designer is activated first, and the queued Ok answers the template command's
        // question, which Cancel would decline, as the template test below shows.
        designer->windowActivated();
        ui.answers = {Answer::Ok};
        cmd("Create layout &template")->trigger();
        ui.shown.clear();
    }
    // at() throws std::out_of_range for a bad index instead of reading past the element list.
    const kq::labels::LayoutElement& element(int i) const {
        return designer->document().layout.labelBand()->elements.at(i);
    }
};

// For a release, the buttons state is NoButton because no button is held afterwards. sendEvent
// delivers synchronously, so the surface has handled the event when this returns.
void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(w, QEvent::MouseButtonPress, pos, mods);
    mouse(w, QEvent::MouseButtonRelease, pos, mods);
}

// Sends only a key press, no release, which is enough for the surface's arrow-key moves below.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &e);
}

// Drives the new-layout wizard: labels, a catalogue format, the template.
int catalogueWizard(QDialog& d, const char* manufacturer, int format) {
    auto* form = dynamic_cast<LayoutWizard*>(&d);
    if (!form) return QDialog::Rejected;
    EXPECT_EQ(form->windowTitle(), "New Layout Definition Wizard");
    EXPECT_EQ(form->currentPage(), LayoutWizard::NewLayoutPage);
    form->next();
    EXPECT_EQ(form->currentPage(), LayoutWizard::LabelTypePage);
    form->StandardType->setChecked(true);
    form->Manufacturers->setCurrentItem(
        form->Manufacturers->findItems(manufacturer, Qt::MatchExactly).value(0));
    form->Formats->setCurrentRow(format);
    form->next();
    EXPECT_EQ(form->currentPage(), LayoutWizard::PaperPage);
    form->next();
    EXPECT_EQ(form->currentPage(), LayoutWizard::FinishPage);
    EXPECT_TRUE(form->CreateTemplate->isChecked());
    form->finish();
    return form->result();
}

TEST(DesignerWindowTest, NewLayoutFromACatalogueFormatGetsItsPageAndTemplate) {
    Started s;
    s.designer->windowActivated();
    // Labels are queued so that the disabled print commands below are due to the layout having no
    // name, not to an empty queue.
    s.dm->labelsInQueue = 5;
    s.designer->onDialog = [](QDialog& d) { return catalogueWizard(d, "AOne", 0); };
    s.cmd("&New...")->trigger();

    const auto& doc = s.designer->document();
    const auto& p = doc.layout.Page;
    EXPECT_EQ(p.paperSize(), 9);  // A4 portrait
    EXPECT_EQ(p.orientation(), kq::labels::Orientation::Portrait);
    EXPECT_EQ(p.columns(), 2);
    EXPECT_EQ(p.rows(), 6);
    EXPECT_NEAR(p.labelWidth(), 902, 1e-6);
    EXPECT_NEAR(p.labelHeight(), 423, 1e-6);
    EXPECT_NEAR(p.TopMargin, 200, 1e-6);
    EXPECT_NEAR(p.LeftMargin, 165, 1e-6);
    EXPECT_NEAR(p.ColumnSpace, 25, 1e-6);
    EXPECT_NEAR(p.RowSpace, 0, 1e-6);
    EXPECT_EQ(p.LabelName, "AOne");
    EXPECT_EQ(kq::labels::LayoutTools::countQsoLines(doc.layout), 6);
    EXPECT_TRUE(s.ui.shown.empty());  // the analysis after Finish is silent
    EXPECT_TRUE(doc.fileName.empty());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(s.designer->windowTitle(), "KQ QSL Label Designer");
    EXPECT_EQ(s.designer->panelText(12), " modified");
    // Unnamed: nothing to print with yet, even with labels in the queue.
    EXPECT_FALSE(s.cmd("&Print Labels/QSLs")->isEnabled());
    EXPECT_FALSE(s.cmd("Print P&review")->isEnabled());
    EXPECT_FALSE(s.cmd("Printer Set&up")->isEnabled());
    // The surface is as wide as the band's left offset plus the band width plus a margin of 32
    // pixels.
    EXPECT_EQ(s.designer->surface()->size().width(),
              s.designer->surface()->bandOrigin().x() + doc.layout.labelBand()->Width + 32);
}

TEST(DesignerWindowTest, CancelledWizardKeepsTheLayout) {
    Started s;
    s.newTemplate();
    const auto before = s.designer->document().layout;
    s.designer->onDialog = [](QDialog&) { return QDialog::Rejected; };
    // The Ok answers the "not saved" question, so New goes on to the wizard, which then rejects
    // and leaves the layout unchanged.
    s.ui.answers = {Answer::Ok};  // continue without saving
    s.cmd("&New...")->trigger();
    EXPECT_EQ(s.designer->document().layout, before);
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{"Layout not saved! Continue?"});
}

TEST(DesignerWindowTest, PlacedDataFieldMovesWithArrowKeysAndUndoRestoresIt) {
    // The ini sets keyboard moves of 3 pixels across and 2 down.
    Started s("[KQDesigner]\r\nKeyboardMoveX=3\r\nKeyboardMoveY=2\r\n");
    s.designer->windowActivated();
    DesignSurface* surface = s.designer->surface();
    int dialogs = 0;
    // Picks footer section line index 1, which gives the data field and caption FOOTER2, then
    // accepts. Any other dialog is rejected.
    s.designer->onDialog = [&dialogs](QDialog& d) {
        auto* dlg = dynamic_cast<kq::ui::DataFieldDialog*>(&d);
        if (!dlg) return int(QDialog::Rejected);
        ++dialogs;
        dlg->FooterSection->setChecked(true);
        dlg->FooterLine->setCurrentIndex(1);
        dlg->accept();
        return dlg->result();
    };
    s.cmd("&Data field")->trigger();
    // The click at offset (41, 22) on the band snaps to the grid of 4, giving Left 40 and Top 24.
    click(surface, surface->bandOrigin() + QPoint(41, 22));
    ASSERT_EQ(dialogs, 1);
    ASSERT_EQ(s.designer->document().layout.labelBand()->elements.size(), 1u);
    const auto placed = s.element(0);
    EXPECT_EQ(placed.DataField, "FOOTER2");
    EXPECT_EQ(placed.Caption, "FOOTER2");
    EXPECT_EQ(placed.Left, 40);  // snapped to the grid of 4
    EXPECT_EQ(placed.Top, 24);
    EXPECT_EQ(s.designer->panelText(0), " Data field");
    EXPECT_EQ(s.designer->panelText(11), " 2 footer line(s)");

    // Right then Down move by the ini steps: 40 + 3 = 43 and 24 + 2 = 26.
    key(surface, Qt::Key_Right);
    key(surface, Qt::Key_Down);
    EXPECT_EQ(s.element(0).Left, 43);
    EXPECT_EQ(s.element(0).Top, 26);
    EXPECT_TRUE(s.designer->document().modified);
    s.cmd("&Undo")->trigger();
    EXPECT_EQ(s.element(0).Top, 24);  // one level: the last move
    EXPECT_EQ(s.element(0).Left, 43);
    EXPECT_FALSE(s.cmd("&Undo")->isEnabled());
    // After the single undo level is used, a new Left move to 40 is undone back to 43.
    key(surface, Qt::Key_Left);
    s.cmd("&Undo")->trigger();
    EXPECT_EQ(s.element(0).Left, 43);
}

TEST(DesignerWindowTest, MouseSelectsMovesAndResizes) {
    Started s;
    s.newTemplate();
    DesignSurface* surface = s.designer->surface();
    const QPoint o = surface->bandOrigin();
    const auto first = s.element(0);  // "To Radio:" at the top left
    // A plain click two pixels inside the first element selects only it.
    click(surface, o + QPoint(first.Left + 2, first.Top + 2));
    ASSERT_EQ(surface->selection(), std::vector<int>{0});
    // Shift adds, a rubber band over an empty area selects what it touches.
    const auto second = s.element(1);  // MANAGER at the right edge
    // A Shift click toggles: the first adds element 1, and the second removes it again.
    click(surface, o + QPoint(second.Left + 6, second.Top + 4), Qt::ShiftModifier);
    EXPECT_EQ(surface->selection(), (std::vector<int>{0, 1}));
    click(surface, o + QPoint(second.Left + 6, second.Top + 4), Qt::ShiftModifier);
    EXPECT_EQ(surface->selection(), std::vector<int>{0});

    // Drag by 21 pixels: the element snaps to the grid of 4.
    const auto snapped = [](int v) { return (v + 2) / 4 * 4; };
    mouse(surface, QEvent::MouseButtonPress, o + QPoint(first.Left + 2, first.Top + 2));
    mouse(surface, QEvent::MouseMove, o + QPoint(first.Left + 23, first.Top + 2));
    mouse(surface, QEvent::MouseButtonRelease, o + QPoint(first.Left + 23, first.Top + 2));
    EXPECT_EQ(s.element(0).Left, snapped(first.Left + 21));
    EXPECT_EQ(s.element(0).Top, snapped(first.Top));  // the position snaps, not only the step
    // The bottom-right handle resizes.
    const auto moved = s.element(0);
    const QPoint corner = o + QPoint(moved.Left + moved.Width, moved.Top + moved.Height);
    // Pressing on the bottom-right corner of the moved element grabs its handle. A drag of (12, 8)
    // keeps Left and switches AutoSize off.
    mouse(surface, QEvent::MouseButtonPress, corner);
    mouse(surface, QEvent::MouseMove, corner + QPoint(12, 8));
    mouse(surface, QEvent::MouseButtonRelease, corner + QPoint(12, 8));
    EXPECT_EQ(s.element(0).Left, moved.Left);
    EXPECT_GT(s.element(0).Width, moved.Width + 8);
    EXPECT_FALSE(s.element(0).AutoSize);

    // Down to the column headings, across the label.
    int headings = 0;
    for (const auto& e : s.designer->document().layout.labelBand()->elements)
        if (e.kind == ElementKind::Label && e.Caption == "Date") headings = e.Top;
    const int across = s.designer->document().layout.labelBand()->Width - 5;
    // The press at (5, 5) is on the band, not on an element, so dragging to the heading row across
    // the width draws a rubber band.
    mouse(surface, QEvent::MouseButtonPress, o + QPoint(5, 5));
    mouse(surface, QEvent::MouseMove, o + QPoint(across, headings + 2));
    mouse(surface, QEvent::MouseButtonRelease, o + QPoint(across, headings + 2));
    EXPECT_GE(surface->selection().size(), 7u);  // the header texts and fields
}

TEST(DesignerWindowTest, ElementToolsChangeSelectedElements) {
    Started s;
    s.newTemplate();
    DesignSurface* surface = s.designer->surface();
    // The Date, Time and Band captions of the heading row.
    auto index = [&](const char* caption) {
        const auto& els = s.designer->document().layout.labelBand()->elements;
        for (size_t i = 0; i < els.size(); ++i)
            if (els[i].Caption == caption && els[i].kind == ElementKind::Label) return int(i);
        return -1;
    };
    const int date = index("Date"), time = index("Time"), band = index("Band");
    ASSERT_GE(std::min({date, time, band}), 0);
    const int dateLeft = s.element(date).Left, bandLeft = s.element(band).Left;
    surface->setSelection({date, time, band});
    EXPECT_TRUE(s.cmd("Equal space hori&zontally")->isEnabled());
    s.cmd("Equal space hori&zontally")->trigger();
    const auto& e = [&](int i) { return s.element(i); };
    // Equal gaps, up to the rounding to whole pixels.
    EXPECT_NEAR(e(time).Left - (e(date).Left + e(date).Width),
                e(band).Left - (e(time).Left + e(time).Width), 1);
    EXPECT_EQ(e(date).Left, dateLeft);  // the outer two stay
    EXPECT_EQ(e(band).Left, bandLeft);
    surface->setSelection({date});
    // Centering uses integer division: the new Left is (band width - element width) / 2.
    s.cmd("Center on label h&orizontally")->trigger();
    const int bandWidth = s.designer->document().layout.labelBand()->Width;
    EXPECT_EQ(e(date).Left, (bandWidth - e(date).Width) / 2);
    surface->setSelection({time, date});
    s.cmd("Align &top")->trigger();
    s.cmd("Align &left")->trigger();
    EXPECT_EQ(e(date).Left, e(time).Left);

    const size_t count = s.designer->document().layout.labelBand()->elements.size();
    surface->setSelection({0, 1});
    // Pasted copies are appended to the end of the list with new names, four pixels to the right
    // of the originals, and become the selection.
    s.cmd("&Copy")->trigger();
    s.cmd("&Paste")->trigger();
    ASSERT_EQ(s.designer->document().layout.labelBand()->elements.size(), count + 2);
    EXPECT_EQ(e(int(count)).Caption, e(0).Caption);
    EXPECT_NE(e(int(count)).Name, e(0).Name);
    EXPECT_EQ(e(int(count)).Left, e(0).Left + 4);
    EXPECT_EQ(surface->selection(), (std::vector<int>{int(count), int(count) + 1}));
    // Send to back moves the two copies to the front of the list, and the selection follows them
    // to indices 0 and 1.
    s.cmd("Send to &back")->trigger();
    EXPECT_EQ(surface->selection(), (std::vector<int>{0, 1}));
    s.cmd("&Delete")->trigger();
    EXPECT_EQ(s.designer->document().layout.labelBand()->elements.size(), count);
    s.cmd("&Undo")->trigger();
    EXPECT_EQ(s.designer->document().layout.labelBand()->elements.size(), count + 2);
}

TEST(DesignerWindowTest, SaveLoadAndHistory) {
    Started s;
    s.newTemplate();
    s.designer->saveNames = {QString::fromStdString(s.layout("first"))};
    // With no file name, Save asks for one and appends ".kqd", so "first" is saved as first.kqd.
    // Saving clears the modified flag and its status panel, and records the file as the last
    // layout.
    s.cmd("&Save")->trigger();  // no name yet: asks for one
    const auto& doc = s.designer->document();
    EXPECT_EQ(doc.fileName, s.layout("first.kqd"));
    EXPECT_TRUE(std::filesystem::exists(s.layout("first.kqd")));
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(s.designer->panelText(12), "");
    EXPECT_EQ(s.designer->windowTitle(), "KQ Label Designer  [first.kqd]");
    EXPECT_EQ(s.dm->settings.lastLayoutFile, s.layout("first.kqd"));
    EXPECT_EQ(s.dm->labelsPerPage, 1);
    EXPECT_EQ(s.designer->panelText(10), " 6 QSO line(s)");

    // Nine more Save as calls, l2 to l10, push history entries newest first. The history holds
    // nine entries, so first.kqd falls off the end.
    for (int i = 2; i <= 10; ++i) {
        s.designer->saveNames = {
            QString::fromStdString(s.layout("l" + std::to_string(i) + ".kqd"))};
        s.cmd("Save &as...")->trigger();
    }
    ASSERT_EQ(doc.history.size(), 9u);
    EXPECT_EQ(doc.history.front(), "l10.kqd");
    EXPECT_EQ(doc.history.back(), "l2.kqd");  // first.kqd dropped
    // History menu entries are counted by their "&N name.kqd" text, and only visible ones are
    // counted.
    const auto history = s.designer->findChildren<QAction*>();
    int shown = 0;
    for (auto* a : history)
        if (a->text().startsWith("&") && a->text().endsWith(".kqd") && a->isVisible()) ++shown;
    EXPECT_EQ(shown, 9);

    // A history entry loads its file and moves to the top.
    QAction* fourth = nullptr;
    // The history runs l10, l9, l8, l7, so the fourth entry is "&4 l7.kqd". Loading it moves
    // l7.kqd to the top without changing the count.
    for (auto* a : history)
        if (a->text() == "&4 l7.kqd") fourth = a;
    ASSERT_TRUE(fourth);
    fourth->trigger();
    EXPECT_EQ(doc.fileName, s.layout("l7.kqd"));
    EXPECT_EQ(doc.history.front(), "l7.kqd");
    EXPECT_EQ(doc.history.size(), 9u);

    // Modified: Load asks first, Cancel keeps everything.
    s.cmd("&Zoom in")->trigger();
    const int zoom = doc.layout.Zoom;
    s.designer->openNames = {QString::fromStdString(s.layout("l2.kqd"))};
    // With Cancel, the question comes before the file prompt, so the queued name stays unused and
    // the file and zoom are unchanged.
    s.ui.answers = {Answer::Cancel};
    s.cmd("&Load...")->trigger();
    EXPECT_EQ(s.ui.texts().back(), "Layout not saved! Continue?");
    EXPECT_EQ(doc.fileName, s.layout("l7.kqd"));
    EXPECT_EQ(doc.layout.Zoom, zoom);
    EXPECT_EQ(s.designer->openNames.size(), 1);  // no open dialog
    s.ui.answers = {Answer::Ok};
    s.cmd("&Load...")->trigger();
    EXPECT_EQ(doc.fileName, s.layout("l2.kqd"));
    EXPECT_FALSE(doc.modified);

    // A broken file is refused and the layout stays.
    kq::test::writeFile(s.home / "layouts" / "bad.kqd", std::string("\x07\x04junk", 6));
    s.designer->openNames = {QString::fromStdString(s.layout("bad.kqd"))};
    s.cmd("&Load...")->trigger();
    EXPECT_EQ(s.ui.texts().back(), "Error in report file!");
    EXPECT_EQ(doc.fileName, s.layout("l2.kqd"));
}

TEST(DesignerWindowTest, ZoomStepsMarkTheLayoutModified) {
    Started s;
    s.designer->windowActivated();
    const auto& doc = s.designer->document();
    struct Step {
        const char* command;
        int zoom;
    };
    // The default zoom 200 rises to at most 300 and halves on each step down, rounded: 37.5
    // becomes 38 and 19 stays 19 as the floor. Default size returns to 200.
    const Step steps[] = {{"&Zoom in", 300}, {"&Zoom in", 300},     {"Z&oom out", 150},
                          {"Z&oom out", 75}, {"Z&oom out", 38},     {"Z&oom out", 19},
                          {"Z&oom out", 19}, {"&Default size", 200}};
    for (const auto& step : steps) {
        s.cmd(step.command)->trigger();
        EXPECT_EQ(doc.layout.Zoom, step.zoom) << step.command;
    }
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(s.designer->panelText(12), " modified");
    EXPECT_EQ(s.cmd("&Zoom in")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus));
}

TEST(DesignerWindowTest, StatusBarShowsPixelsOrTheLayoutUnit) {
    Started s;
    s.newTemplate();
    DesignSurface* surface = s.designer->surface();
    auto& el = s.designer->document().layout.labelBand()->elements[0];
    // Places the first element at 40, 20 with size 80 by 16 pixels.
    el.setBounds(40, 20, 80, 16, 200);
    surface->setSelection({0});
    struct Expect {
        int panel;
        const char* pixels;
        const char* mm;
    };
    // In millimetres at zoom 200, 96 pixels are 12.7 mm, so 40 pixels give 40 × 12.7 / 96 = 5.29
    // mm.
    const Expect rows[] = {{0, " Text field", " Text field"},
                           {2, "40", "5.29"},
                           {4, "20", "2.65"},
                           {6, "80", "10.58"},
                           {8, "16", "2.12"},
                           {9, "Pixel", "mm"}};
    for (const auto& r : rows) EXPECT_EQ(s.designer->panelText(r.panel), r.pixels) << r.panel;
    // A click on the status bar toggles StatusBarMode from 0 to 1 and redraws the panels in the
    // layout unit.
    click(s.designer->statusBar(), QPoint(2, 2));
    EXPECT_EQ(s.designer->settings().StatusBarMode, 1);
    for (const auto& r : rows) EXPECT_EQ(s.designer->panelText(r.panel), r.mm) << r.panel;

    // The band shows the label size of the page settings.
    const auto* band = s.designer->document().layout.labelBand();
    // A click just inside the band's bottom-right corner, clear of the elements, selects the band
    // itself. Its width panel shows the page's labelWidth divided by 10 with two decimals, so 902
    // shows as 90.20.
    click(surface, surface->bandOrigin() + QPoint(band->Width - 3, band->Height - 3));
    EXPECT_EQ(s.designer->panelText(0), " QSL Label");
    const auto& page = s.designer->document().layout.Page;
    EXPECT_EQ(s.designer->panelText(6), QString::number(page.labelWidth() / 10, 'f', 2));
    // A click at (2, 2) falls outside the band and selects the page.
    click(surface, QPoint(2, 2));
    EXPECT_EQ(s.designer->panelText(0), " Page");
}

TEST(DesignerWindowTest, StatusBarInCharactersCountsAcrossAndDownByTheirOwnFactors) {
    Started s("[KQDesigner]\r\nStatusBarMode=1\r\n");
    s.newTemplate();
    // Sets the unit to Characters in the options dialog and accepts it. The font size and zoom are
    // asserted afterwards because the character factors depend on them.
    s.designer->onDialog = [](QDialog& d) {
        auto* options = dynamic_cast<kq::ui::DesignerOptionsDialog*>(&d);
        if (!options) return int(QDialog::Rejected);
        options->Units->setCurrentIndex(options->Units->findText("Characters"));
        return int(QDialog::Accepted);
    };
    s.cmd("Op&tions")->trigger();
    ASSERT_EQ(s.designer->document().layout.Units, kq::labels::LengthUnit::Characters);
    ASSERT_EQ(s.designer->document().layout.Font.size, 10);
    ASSERT_EQ(s.designer->document().layout.Zoom, 200);
    s.designer->document().layout.labelBand()->elements[0].setBounds(96, 48, 192, 192, 200);
    s.designer->surface()->setSelection({0});
    // 96 pixels at zoom 200 are 12.7 mm: 4 characters of 3.175 mm across;
    // 192 pixels down are 14.53 characters of 1.75 mm.
    const std::pair<int, const char*> rows[] = {
        {2, "4.00"}, {4, "3.63"}, {6, "8.00"}, {8, "14.53"}, {9, "Chars"}};
    for (const auto& [panel, text] : rows) EXPECT_EQ(s.designer->panelText(panel), text) << panel;
}

TEST(DesignerWindowTest, RulersCountTheLayoutUnit) {
    Started s;
    s.designer->windowActivated();
    auto& layout = s.designer->document().layout;
    struct Row {
        kq::labels::LengthUnit unit;
        int zoom;
        int pointSize;
        bool horizontal;
        double step;
        int labelEvery;
        int divisor;
        const char* corner;
    };
    using U = kq::labels::LengthUnit;
    // Millimetre steps are 960/254, about 3.78 pixels per mm at zoom 100, and double at zoom 200.
    // An inch ruler steps 9.6 pixels per tenth of an inch. A character step grows with the point
    // size: 12 pixels at 10 points, 24 at 20.
    const Row rows[] = {
        {U::MM, 100, 10, true, 960 / 254.0, 10, 10, "cm"},
        {U::MM, 200, 10, false, 1920 / 254.0, 10, 10, "cm"},
        {U::Inches, 100, 10, true, 9.6, 10, 10, "in"},
        {U::Characters, 100, 10, true, 12.0, 5, 1, "ch"},                      // 3.175 mm
        {U::Characters, 100, 10, false, 2540 / 145.3 * 96 / 254, 5, 1, "ch"},  // 1.75 mm
        {U::Characters, 100, 20, true, 24.0, 5, 1, "ch"},
        {U::Characters, 19, 10, true, 12.0 * 0.19, 10, 1, "ch"},  // too close for every 5
    };
    for (const Row& r : rows) {
        // Each row writes the layout fields directly and asks the surface for its scale, so the
        // rows are independent of each other.
        layout.Units = r.unit;
        layout.Zoom = r.zoom;
        layout.Font.size = r.pointSize;
        const auto scale = s.designer->surface()->rulerScale(r.horizontal);
        EXPECT_NEAR(scale.step, r.step, 1e-9) << r.corner << r.zoom;
        EXPECT_EQ(scale.labelEvery, r.labelEvery) << r.corner << r.zoom;
        EXPECT_EQ(scale.divisor, r.divisor);
        EXPECT_EQ(scale.corner, r.corner);
    }
}

TEST(DesignerWindowTest, SettingsAreReadAtCreationAndWrittenAtDestruction) {
    // Units=7 is outside the accepted range and Reverse=1 shows up as keptReverse. The FontToolbar
    // section hides that toolbar.
    Started s(
        "[KQDesigner]\r\nGridSizeX=8\r\nStatusBarMode=1\r\nUnits=7\r\nReverse=1\r\n"
        "[History]\r\nHistory1=b.kqd\r\nHistory2=a.kqd\r\n"
        "[FontToolbar]\r\nRev=3\r\nVisible=0\r\nDockedTo=DockBottom\r\n");
    auto& d = *s.designer;
    EXPECT_EQ(d.settings().GridSizeX, 8);
    EXPECT_EQ(d.settings().Units, 0);  // above 4 reads as 0
    EXPECT_EQ(d.settings().StatusBarMode, 1);
    EXPECT_TRUE(d.document().keptReverse);
    EXPECT_EQ(d.document().history, (std::vector<std::string>{"b.kqd", "a.kqd"}));
    EXPECT_FALSE(d.toolbar("FontToolbar")->isVisibleTo(&d));
    d.settings().KeyboardMoveY = 5;
    d.toolbar("ElementToolbar")->hide();
    // Resetting the designer runs its destructor, which writes the changed KeyboardMoveY, the kept
    // values, the history, the hidden ElementToolbar and a window size back to the ini.
    s.designer.reset();
    const auto& ini = s.dm->ini();
    EXPECT_EQ(ini.readString("KQDesigner", "KeyboardMoveY", ""), "5");
    EXPECT_EQ(ini.readString("KQDesigner", "GridSizeX", ""), "8");
    EXPECT_EQ(ini.readString("History", "History1", ""), "b.kqd");
    EXPECT_EQ(ini.readString("History", "History2", ""), "a.kqd");
    EXPECT_EQ(ini.readString("ElementToolbar", "Visible", ""), "0");
    EXPECT_FALSE(ini.readString("KQDesigner", "WindowSize", "").empty());
    // The data module no longer reaches the destroyed designer.
    EXPECT_FALSE(s.dm->operations().loadLayout("x.kqd"));
}

TEST(DesignerWindowTest, FirstActivationLoadsTheLastLayoutAndShowsTheMainWindow) {
    Started s;
    std::filesystem::copy_file(KQ_SOURCE_DIR "/data/layouts/sample.kqd", s.layout("sample.kqd"));
    // The name has no folder, and the designer finds it in the layout folder. Activation step 0
    // marks this as the first activation.
    s.dm->settings.lastLayoutFile = "sample.kqd";
    s.dm->activationStep = 0;
    s.designer->windowActivated();
    EXPECT_EQ(s.designer->document().fileName, s.layout("sample.kqd"));
    EXPECT_EQ(s.dm->activationStep, 1);
    EXPECT_EQ(s.view.mainShown, 1);
    EXPECT_TRUE(s.dm->layoutLoaded);
    EXPECT_EQ(s.designer->windowTitle(), "KQ Label Designer  [sample.kqd]");
    s.designer->windowActivated();  // later activations load nothing
    EXPECT_EQ(s.view.mainShown, 1);

    s.dm->labelsInQueue = 3;
    s.designer->updateCommands();
    EXPECT_TRUE(s.cmd("&Print Labels/QSLs")->isEnabled());
    // With no receiver connected, Print reports that printing is not available. Once a slot is
    // connected, the same command emits printLabelsRequested instead.
    s.cmd("&Print Labels/QSLs")->trigger();
    EXPECT_EQ(s.ui.texts().back(), "Printing is not available yet.");
    int printed = 0;
    QObject::connect(s.designer.get(), &DesignerWindow::printLabelsRequested,
                     [&printed] { ++printed; });
    s.cmd("&Print Labels/QSLs")->trigger();
    EXPECT_EQ(printed, 1);

    s.designer->show();
    // Going back to the log window hides the designer and sets the activation step to 10.
    s.cmd("&Back to Log Window")->trigger();
    EXPECT_FALSE(s.designer->isVisible());
    EXPECT_EQ(s.dm->activationStep, 10);
}

TEST(DesignerWindowTest, TemplateCommandAsksAndLeavesAnUnnamedModifiedLayout) {
    Started s;
    std::filesystem::copy_file(KQ_SOURCE_DIR "/data/layouts/sample.kqd", s.layout("sample.kqd"));
    s.designer->windowActivated();
    ASSERT_TRUE(s.designer->loadLayoutFile(s.layout("sample.kqd")));
    const auto sample = s.designer->document().layout;
    // Cancel declines the template question and leaves the loaded layout equal to before.
    s.ui.answers = {Answer::Cancel};
    s.cmd("Create layout &template")->trigger();
    EXPECT_EQ(s.designer->document().layout, sample);
    s.ui.answers = {Answer::Ok};
    s.cmd("Create layout &template")->trigger();
    EXPECT_TRUE(s.designer->document().fileName.empty());
    EXPECT_TRUE(s.designer->document().modified);
    EXPECT_EQ(s.designer->windowTitle(), "KQ QSL Label Designer");
    // Undo restores the loaded elements, while the layout stays unnamed.
    s.cmd("&Undo")->trigger();
    EXPECT_EQ(s.designer->document().layout.labelBand()->elements, sample.labelBand()->elements);
}

TEST(DesignerWindowTest, EveryHelpOfTheDesignerGoesOutWithATopicThatHasAPage) {
    Started s;
    s.newTemplate();
    QStringList asked;
    QObject::connect(s.designer.get(), &DesignerWindow::helpRequested,
                     [&](const QString& topic) { asked << topic; });
    // Each dialog the designer opens has its Help pressed, then is cancelled.
    s.designer->onDialog = [](QDialog& d) {
        auto* help = d.findChild<kq::ui::HelpButton*>();
        EXPECT_NE(help, nullptr) << d.windowTitle().toStdString();
        if (help) help->click();
        return int(QDialog::Rejected);
    };
    DesignSurface* surface = s.designer->surface();
    // Memo, shape and image elements are added to the template's kinds so there are six kinds in
    // all. The set makes sure only the first element of each kind is edited.
    for (ElementKind k : {ElementKind::Memo, ElementKind::Shape, ElementKind::Image})
        surface->insertElement(k, QPoint(4, 4));
    const auto& elements = s.designer->document().layout.labelBand()->elements;
    std::set<ElementKind> seen;
    for (size_t i = 0; i < elements.size(); ++i)
        if (seen.insert(elements[i].kind).second) s.designer->editElement(static_cast<int>(i));
    EXPECT_EQ(seen.size(), 6u);
    s.designer->editElement(-1);  // the band's frame
    s.cmd("Op&tions")->trigger();
    s.cmd("La&yout settings")->trigger();
    s.cmd("&Contents")->trigger();

    // Expects six element dialogs, one of them the data field, plus frame, options, label type and
    // the main contents topic. Both lists are sorted because the order of requests does not
    // matter, and each topic must have an HTML page under data/help.
    QStringList expected{"kqdes_elements",  "kqdes_datafield", "kqdes_elements", "kqdes_elements",
                         "kqdes_elements",  "kqdes_elements",  "kqdes_frame",    "kqdes_options",
                         "kqdes_labeltype", "kqdes_main"};
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected);
    for (const QString& topic : asked)
        EXPECT_TRUE(std::filesystem::exists(std::string(KQ_SOURCE_DIR "/data/help/") +
                                            topic.toStdString() + ".html"))
            << topic.toStdString();
}

TEST(DesignerWindowTest, PoliceWarningOffersHelpOnItsOwnPage) {
    Started s;
    s.newTemplate();
    QStringList asked;
    QObject::connect(s.designer.get(), &DesignerWindow::helpRequested,
                     [&](const QString& topic) { asked << topic; });
    auto& band = *s.designer->document().layout.labelBand();
    // Moves the first element 5 pixels past the band's right edge so the analysis raises a
    // warning.
    band.elements[0].Left = band.Width - band.elements[0].Width + 5;
    // The first warning is answered Ok and the second Help. Only the second asks for the analysis
    // topic, and both boxes carry Ok and Help buttons.
    s.ui.answers = {Answer::Ok, Answer::Help};
    s.cmd("Analyz&e layout settings")->trigger();
    s.cmd("Analyz&e layout settings")->trigger();
    ASSERT_EQ(s.ui.shown.size(), 2u);
    for (const auto& shown : s.ui.shown) {
        EXPECT_EQ(shown.kind, kq::core::MessageKind::Warning);
        EXPECT_EQ(shown.buttons, kq::core::ButtonOk | kq::core::ButtonHelp);
    }
    EXPECT_EQ(asked, QStringList{"kqdes_analyze"});  // only the second box's Help
    EXPECT_TRUE(std::filesystem::exists(KQ_SOURCE_DIR "/data/help/kqdes_analyze.html"));

    // Other boxes pass through as they are.
    s.ui.shown.clear();
    // The template is modified, so New asks first, and that box keeps its own Ok and Cancel
    // buttons.
    s.cmd("&New...")->trigger();  // modified: asks first
    ASSERT_FALSE(s.ui.shown.empty());
    EXPECT_EQ(s.ui.shown[0].buttons, kq::core::ButtonOk | kq::core::ButtonCancel);
}

TEST(DesignerWindowTest, HelpOfAQtWarningBoxOpensTheTopic) {
    kq::test::qtApp();
    kq::ui::QtUserInterface qt;
    QStringList asked;
    kq::ui::WarningHelpUserInterface ui(qt, "kqdes_analyze",
                                        [&](const QString& topic) { asked << topic; });
    QStringList buttons;
    // The zero-delay timer fires once the message box's modal loop is running. It records the
    // button texts with their ampersands removed, then clicks Help, after which message() still
    // returns Ok.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
        box->button(QMessageBox::Help)->click();
    });
    EXPECT_EQ(ui.message(kq::core::MessageKind::Warning, "KQ Police Warning: ", kq::core::ButtonOk),
              Answer::Ok);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Help", "OK"}));
    EXPECT_EQ(asked, QStringList{"kqdes_analyze"});
}

}  // namespace

namespace {

// What lies outside the band or over another element, "" when nothing.
std::string templateProblems(const kq::labels::LabelLayout& layout) {
    std::string out;
    const auto& els = layout.labelBand()->elements;
    const int width = layout.labelBand()->Width, height = layout.labelBand()->Height;
    for (std::size_t i = 0; i < els.size(); ++i) {
        const auto& a = els[i];
        if (a.Left < 0 || a.Top < 0 || a.Left + a.Width > width || a.Top + a.Height > height)
            out += a.Name + " outside; ";
        for (std::size_t j = i + 1; j < els.size(); ++j) {
            const auto& b = els[j];
            if (a.Left < b.Left + b.Width && b.Left < a.Left + a.Width &&
                a.Top < b.Top + b.Height && b.Top < a.Top + a.Height)
                out += a.Name + " over " + b.Name + "; ";
        }
    }
    return out;
}

// Defines a new layout with the wizard's defaults on a catalogue sheet,
// through the designer's "&New..." and the wizard window.
void newLayoutOnSheet(Started& s, const QString& manufacturer, const QString& format) {
    // The wizard is driven with its defaults, which are six QSO lines and a template. The format
    // is found by the text "name (", because the sizes that follow in the item depend on the
    // decimal separator.
    s.designer->windowActivated();
    s.designer->onDialog = [&](QDialog& d) {
        auto* w = dynamic_cast<LayoutWizard*>(&d);
        if (!w) return int(QDialog::Rejected);
        w->wizard().activate();
        w->next();
        w->StandardType->setChecked(true);
        w->Manufacturers->setCurrentItem(
            w->Manufacturers->findItems(manufacturer, Qt::MatchExactly).value(0));
        // The sizes are written with the system's decimal separator.
        w->Formats->setCurrentItem(
            w->Formats->findItems(format + QStringLiteral(" ("), Qt::MatchStartsWith).value(0));
        EXPECT_NE(w->Formats->currentItem(), nullptr) << format.toStdString();
        w->next();
        w->next();
        EXPECT_EQ(w->QsoLines->currentText(), "6");  // the defaults
        EXPECT_TRUE(w->CreateTemplate->isChecked());
        w->finish();
        return w->result();
    };
    // One Ok is queued for any question New raises before the wizard opens.
    s.ui.answers = {kq::core::Answer::Ok};
    s.cmd("&New...")->trigger();
    // The callback captures manufacturer and format by reference, so it is cleared before they go
    // out of scope.
    s.designer->onDialog = nullptr;
}

// The template the wizard makes by default fits its sheet, measured with
// the real fonts: the analysis after Finish stays silent, nothing overlaps,
// and where fewer lines than asked fit the user is told.
TEST(DesignerWindowTest, WizardDefaultsMakeATemplateThatFitsItsSheet) {
    const std::pair<const char*, const char*> sheets[] = {
        {"Avery A4/A5", "L7160"},
        {"AOne", "28171"},
        {"AOne", "28271"},
        {"Avery A4/A5", "8658"},
    };
    // Each sheet gets a fresh fixture so that messages and layouts from one sheet do not carry
    // over to the next.
    for (const auto& [manufacturer, format] : sheets) {
        Started s;
        newLayoutOnSheet(s, manufacturer, format);
        const auto& layout = s.designer->document().layout;
        EXPECT_EQ(layout.Page.LabelType.rfind(std::string(format) + " (", 0), 0u) << format;
        EXPECT_EQ(templateProblems(layout), "") << format;
        const int lines = kq::labels::LayoutTools::countQsoLines(layout);
        EXPECT_GE(lines, 1) << format;
        std::vector<std::string> expected;
        // Where fewer than 6 QSO lines fit, exactly one message naming the fitted count is
        // expected. Otherwise no message at all is expected.
        if (lines < 6)
            expected.push_back("Only " + std::to_string(lines) +
                               " of the 6 QSO lines fit on this label; the template has " +
                               std::to_string(lines) + ".");
        EXPECT_EQ(s.ui.texts(), expected) << format;  // no "KQ Police Warning"
    }
}

// Pictures of the designer with the wizard's default template on sheets
// of several sizes, for a look by eye; run like the other screenshot tests:
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='DesignerWindowTest.DISABLED_TemplateScreenshots'
TEST(DesignerWindowTest, DISABLED_TemplateScreenshots) {
    const QString dir = kq::test::screenshotFolder("layout-template");
    const std::pair<const char*, const char*> sheets[] = {
        {"Avery A4/A5", "L7160"},
        {"AOne", "28171"},
        {"AOne", "28271"},
        {"Avery A4/A5", "8658"},
    };
    int n = 0;
    for (const auto& [manufacturer, format] : sheets) {
        // The window is shown and sized before the wizard runs, and events are pumped ten times so
        // the surface is painted before grab(). Pictures are numbered from 1 in sheet order.
        Started s;
        s.designer->resize(1100, 760);
        s.designer->show();
        newLayoutOnSheet(s, manufacturer, format);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        const QString name = QStringLiteral("template-%1.png").arg(++n);
        EXPECT_TRUE(s.designer->grab().save(dir + "/" + name)) << format;
    }
}

}  // namespace
