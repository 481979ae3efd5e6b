/*
 * Hosts the label designer: a DesignSurface in a scroll area, plus the menus, toolbars and a
 * status bar of panels. buildCommands creates every action once, and the menus, toolbars and
 * updateCommands find them again by their exact caption through command(). The layout lives in
 * doc_, which the surface edits in place. Its aboutToChange goes to beforeChange, which takes the
 * undo snapshot, and its changed goes to layoutChanged, which refreshes the modified flag, status
 * panels and command states. Loading, saving and templates end in afterLoadOrSave, and printing is
 * handed on through signals. Settings and window placement are read in the constructor and written
 * in the destructor, only when the data module has its settings loaded.
 */
#include "ui/designer/DesignerWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <filesystem>

#include "core/WindowPlacement.h"
#include "labels/LayoutSettingsSync.h"
#include "labels/LayoutTools.h"
#include "labels/TextUtil.h"
#include "render/FontTextMeasure.h"
#include "ui/designer/DesignSurface.h"
#include "ui/designer/DesignerOptionsDialog.h"
#include "ui/designer/ElementClipboard.h"
#include "ui/designer/FrameDialog.h"
#include "ui/widgets/QtText.h"
#include "ui/designer/LayoutWizard.h"
#include "ui/designer/elements/DataFieldDialog.h"
#include "ui/designer/elements/ExpressionDialog.h"
#include "ui/designer/elements/ImageDialog.h"
#include "ui/designer/elements/TextFieldDialog.h"
#include "ui/designer/elements/MemoDialog.h"
#include "ui/designer/elements/ShapeDialog.h"
#include "ui/shell/ToolWindowPositions.h"
#include "ui/shell/WarningHelpUserInterface.h"

namespace kq::ui {

namespace {

// The question asked by continueWithoutSaving before a layout with unsaved changes is replaced.
constexpr const char* kNotSaved = "Layout not saved! Continue?";
// The help page of the layout analysis's warning (its help context 90001).
constexpr const char* kAnalysisTopic = "kqdes_analyze";

// Any measurement system other than metric counts as inches; the result is passed to doc_'s
// constructor.
bool localeInInches() { return QLocale().measurementSystem() != QLocale::MetricSystem; }

// The leading space matches the other status bar captions; a kind outside the switch gives an
// empty caption.
const char* kindCaption(labels::ElementKind k) {
    switch (k) {
        case labels::ElementKind::DBText:
            return " Data field";
        case labels::ElementKind::Label:
            return " Text field";
        case labels::ElementKind::Expr:
            return " Expression";
        case labels::ElementKind::Memo:
            return " Memo";
        case labels::ElementKind::Shape:
            return " Shape";
        case labels::ElementKind::Image:
            return " Image";
    }
    return "";
}

}  // namespace

// settings_ is filled before the surface is built, and the surface keeps a reference to it, so a
// later assignment to settings_ (the Options command) reaches the surface without being passed
// again.
DesignerWindow::DesignerWindow(core::DataModule& dm, core::MainWindowLifecycle& lifecycle, QWidget* parent)
    : QMainWindow(parent), dm_(dm), lifecycle_(lifecycle), doc_(localeInInches()) {
    setObjectName("KQDesigner");
    setWindowTitle(QStringLiteral("KQ QSL Label Designer"));
    // Without loaded settings the window keeps the struct defaults and an empty history, and the
    // destructor writes nothing back.
    if (dm_.settingsLoaded()) {
        settings_ = DesignerSettings::read(dm_.ini());
        doc_.history = labels::LayoutSettingsSync::readHistory(dm_.ini());
    }
    // The remembered print order goes into the document here and is copied back from it in the
    // destructor.
    doc_.keptReverse = settings_.Reverse;
    // The analysis messages go through dm_.ui(), with their help requests leaving this window as
    // helpRequested.
    analysisUi_ = std::make_unique<WarningHelpUserInterface>(
        dm_.ui(), QString::fromLatin1(kAnalysisTopic),
        [this](const QString& topic) { emit helpRequested(topic); });

    surface_ = new DesignSurface(doc_, settings_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("DesignArea");
    scroll_->setWidget(surface_);
    // The scroll area does not stretch the surface to the viewport, so the surface's own size
    // decides when scroll bars appear at larger zooms.
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Dark);
    setCentralWidget(scroll_);
    // The surface announces a change before making it, so beforeChange can snapshot the layout for
    // undo while it is still unchanged.
    connect(surface_, &DesignSurface::aboutToChange, this, &DesignerWindow::beforeChange);
    connect(surface_, &DesignSurface::changed, this, &DesignerWindow::layoutChanged);
    // The blocker stops setCurrentFont and setCurrentText from firing the toolbar's handlers,
    // which would otherwise write the shown font back into the selection and count as an edit.
    connect(surface_, &DesignSurface::selectionChanged, this, [this] {
        // The font toolbar shows the font of the first selected text element.
        if (auto* e = surface_->selectedElement(); e && e->isText() && fontName_) {
            const QSignalBlocker blockName(fontName_), blockSize(fontSize_);
            fontName_->setCurrentFont(QFont(fromCp1252(e->Font.name)));
            fontSize_->setCurrentText(QString::number(e->Font.size));
        }
        updateStatus();
        updateCommands();
    });
    // Placing an element opens its dialog at once, through the same path as a double click.
    connect(surface_, &DesignSurface::elementInserted, this, &DesignerWindow::editElement);
    connect(surface_, &DesignSurface::editRequested, this, &DesignerWindow::editElement);
    // Index -1 stands for the label band, which editElement edits with the frame dialog.
    connect(surface_, &DesignSurface::bandEditRequested, this, [this] { editElement(-1); });

    // Order matters: buildMenus and buildToolbars look actions up by the captions buildCommands
    // created, and refreshHistoryMenu needs the history actions made in buildMenus.
    buildCommands();
    buildMenus();
    buildToolbars();
    buildStatusBar();
    refreshHistoryMenu();

    // Created after the toolbars exist, so each one can be registered under its object name before
    // the saved dock positions are restored.
    positions_ = std::make_unique<ToolWindowPositions>(
        *this,
        ToolWindowPositions::DockNames{"DockTop", "DockLeft", "DockBottom", "DockRight", {}});
    for (auto* t : toolbars_) positions_->add(t->objectName(), t);
    if (dm_.settingsLoaded()) {
        positions_->restore(dm_.ini());
        const core::WindowPlacement p = core::WindowPlacement::read(dm_.ini(), "KQDesigner");
        // The placement stores right and bottom edges, so the size is their difference; an
        // unusable placement leaves Qt's own geometry.
        if (p.usable()) setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    }

    // The data module reaches the current layout through these.
    dm_.operations().loadLayout = [this](const std::string& f) { return loadLayoutFile(f); };
    dm_.operations().saveLayout = [this] { return saveLayout(); };
    updateStatus();
    updateCommands();
}

DesignerWindow::~DesignerWindow() {
    dm_.operations().loadLayout = [](const std::string&) { return false; };
    dm_.operations().saveLayout = [] { return false; };
    if (!dm_.settingsLoaded()) return;
    core::WindowPlacement p;
    // 3 when maximized, 2 when minimized, otherwise 1.
    p.showState = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // While maximized or minimized, normalGeometry gives the restored rectangle, so the saved
    // placement is the normal one; geometry() is the fallback when it is invalid.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.left();
    p.top = r.top();
    // Right and bottom are stored as left + width and top + height, which the constructor turns
    // back into the same size: left 100, width 800 gives right 900 and width 900 - 100 = 800
    // again.
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    const QRect area = scroll_->geometry();
    settings_.Top = area.top();
    settings_.Left = area.left();
    settings_.Height = area.height();
    settings_.Width = area.width();
    settings_.Reverse = doc_.keptReverse;
    // The unit is taken from the layout at close, replacing whatever the options dialog last
    // stored in settings_.Units.
    settings_.Units = static_cast<int>(doc_.layout.Units);
    // Every INI write is inside the try, so a failure partway through leaves the later settings
    // unwritten.
    try {
        p.write(dm_.ini(), "KQDesigner");
        settings_.write(dm_.ini());
        labels::LayoutSettingsSync::writeHistory(dm_.ini(), doc_.history);
        positions_->store(dm_.ini());
    } catch (...) {
        // A destructor must not throw; these settings are only a convenience.
    }
}

// ---------------------------------------------------------------- commands

QAction* DesignerWindow::addCommand(const QString& caption, const QKeySequence& shortcut,
                                 std::function<void()> run, const QString& icon) {
    // Each action is owned by the window and kept in commands_; its caption, ampersand included,
    // is the key that menus, toolbars and updateCommands use to find it again.
    auto* a = new QAction(caption, this);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    if (!icon.isEmpty()) a->setIcon(QIcon::fromTheme(icon));
    // The callback is moved into the connection, so the action keeps its own copy of whatever the
    // lambda captured.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    commands_.push_back(a);
    return a;
}

// Linear search on the full caption text; text() keeps the mnemonic ampersand and is not changed
// by setIconText, so the toolbar's short labels do not break the lookups. An unknown caption gives
// nullptr.
QAction* DesignerWindow::command(const QString& caption) const {
    for (auto* a : commands_)
        if (a->text() == caption) return a;
    return nullptr;
}

void DesignerWindow::buildCommands() {
    // The surface outlives every action here, so the simple tools capture its pointer directly
    // instead of this.
    auto* s = surface_;
    addCommand(
        "&New...", QKeySequence("Ctrl+N"), [this] { newLayout(); }, "document-new");
    addCommand(
        "&Load...", QKeySequence("Ctrl+L"), [this] { loadLayout(); }, "document-open");
    addCommand(
        "&Save", QKeySequence("Ctrl+S"), [this] { saveLayout(); }, "document-save");
    addCommand(
        "Save &as...", QKeySequence("Ctrl+Shift+S"), [this] { saveLayoutAs(); },
        "document-save-as");
    addCommand("Label print op&tions...", QKeySequence("F12"), [this] { printOptions(); });
    addCommand(
        "Print P&review", QKeySequence("Ctrl+R"), [this] { printPreview(); },
        "document-print-preview");
    addCommand(
        "&Print Labels/QSLs", QKeySequence("Ctrl+P"), [this] { printLabels(); }, "document-print");
    addCommand("Printer Set&up", {}, [this] { printerSetup(); });
    addCommand("Print calibration s&heet", {},
               [this] { requestPrinting(&DesignerWindow::calibrationSheetRequested); });
    addCommand("Printer &calibration...", {},
               [this] { requestPrinting(&DesignerWindow::printerCalibrationRequested); });
    addCommand("&Back to Log Window", QKeySequence("Alt+X"), [this] { backToLogWindow(); });

    addCommand(
        "&Undo", QKeySequence("Ctrl+Z"),
        [this] {
            // After an undo the surface must hear of the new layout through layoutReplaced before
            // layoutChanged refreshes the panels and commands.
            if (!doc_.canUndo()) return;
            doc_.undo();
            surface_->layoutReplaced();
            layoutChanged();
        },
        "edit-undo");
    addCommand(
        "Cu&t", QKeySequence("Ctrl+X"),
        [this] {
            if (surface_->selection().empty()) return;
            // Copies first, then deleteSelected removes the elements and makes its own change
            // announcement, so the cut is one undo step.
            ElementClipboard::copy(*doc_.layout.labelBand(), surface_->selection());
            surface_->deleteSelected();
        },
        "edit-cut");
    addCommand(
        "&Copy", QKeySequence("Ctrl+C"),
        [this] {
            if (surface_->selection().empty()) return;
            ElementClipboard::copy(*doc_.layout.labelBand(), surface_->selection());
            // Copy leaves the layout alone, so no change is announced; only the command states are
            // refreshed.
            updateCommands();
        },
        "edit-copy");
    addCommand(
        "&Paste", QKeySequence("Ctrl+V"),
        [this] {
            try {
                // paste() gets the current zoom for the elements it returns; if it throws, the
                // error is shown and the layout stays unchanged.
                surface_->pasteElements(ElementClipboard::paste(doc_.layout.Zoom));
            } catch (const std::exception& e) {
                dm_.ui().error(std::string("The clipboard holds no usable elements: ") + e.what());
            }
        },
        "edit-paste");
    addCommand(
        "&Delete", QKeySequence("Ctrl+Del"), [s] { s->deleteSelected(); }, "edit-delete");
    addCommand("Send to &back", {}, [s] { s->sendToBack(); });
    addCommand("Bring to &front", {}, [s] { s->bringToFront(); });

    using K = labels::ElementKind;
    // Each kind gets an action that only arms the surface; the element is created on the next
    // click on the label, and elementInserted then opens its dialog.
    const std::pair<const char*, K> kinds[] = {
        {"&Data field", K::DBText}, {"&Text field", K::Label}, {"&Expression", K::Expr},
        {"&Memo", K::Memo},         {"&Shape", K::Shape},      {"&Image", K::Image}};
    for (const auto& [caption, kind] : kinds)
        addCommand(caption, {}, [this, kind] {
            surface_->startPlacing(kind);
            // The hint stays for 5000 ms.
            statusBar()->showMessage(QStringLiteral("Click on the label to place the element."),
                                     5000);
        });
    using labels::Axis;
    using labels::Edge;
    addCommand(
        "Align &left", {}, [s] { s->alignSelected(Edge::Left); }, "format-justify-left");
    addCommand(
        "Align &right", {}, [s] { s->alignSelected(Edge::Right); }, "format-justify-right");
    addCommand("Align &top", {}, [s] { s->alignSelected(Edge::Top); });
    addCommand("Align &bottom", {}, [s] { s->alignSelected(Edge::Bottom); });
    addCommand("Center &horizontally", {}, [s] { s->centerOnFirst(Axis::Horizontal); });
    addCommand("Center &vertically", {}, [s] { s->centerOnFirst(Axis::Vertical); });
    addCommand("Center on label h&orizontally", {}, [s] { s->centerOnLabel(Axis::Horizontal); });
    addCommand("Center on label v&ertically", {}, [s] { s->centerOnLabel(Axis::Vertical); });
    addCommand("Equal space hori&zontally", {}, [s] { s->spaceEqually(Axis::Horizontal); });
    addCommand("Equal space verti&cally", {}, [s] { s->spaceEqually(Axis::Vertical); });

    addCommand("La&yout settings", QKeySequence("Ctrl+Y"), [this] { editLayoutSettings(false); });
    addCommand("Ad&just all QSO and footer lines", QKeySequence("Ctrl+J"), [this] {
        // The snapshot is taken before adjustLines changes the layout in place, so undo returns to
        // the old line setup; the new line counts are also copied into the data module's settings.
        beforeChange();
        const labels::LineCounts c = labels::LayoutTools::adjustLines(doc_.layout);
        dm_.settings.qsoLinesPerLabel = c.qsoLines;
        dm_.settings.footerLinesPerLabel = c.footerLines;
        surface_->update();
        layoutChanged();
    });
    addCommand("&Add missing fields automatically", QKeySequence("Ctrl+A"), [this] {
        // The tool works on a copy so the layout can be compared afterwards; an unchanged result
        // takes no snapshot and so leaves no empty undo step.
        labels::LabelLayout copy = doc_.layout;
        labels::LayoutTools::addMissingFields(copy, dm_.ui());
        // Deleting surplus line fields is a change too, not only adding.
        if (copy == doc_.layout) return;
        beforeChange();
        doc_.layout = copy;
        surface_->layoutReplaced();
        layoutChanged();
    });
    addCommand("Create layout &template", QKeySequence("Ctrl+K"), [this] {
        labels::LabelLayout copy = doc_.layout;
        if (!labels::LayoutTools::createLayoutTemplate(copy, dm_.ui(), render::FontTextMeasure()))
            return;
        // markModified must run before the copy is assigned, so the snapshot holds the
        // pre-template layout.
        doc_.markModified();  // the undo snapshot is the layout before the template
        doc_.layout = copy;
        afterLoadOrSave(doc_.afterLoadOrSave("", analysisUi()));
        // Set after the post-load steps, so the template counts as an unsaved change.
        doc_.modified = true;
        surface_->layoutReplaced();
        layoutChanged();
    });
    addCommand("Analyz&e layout settings", QKeySequence("Ctrl+E"),
               [this] { labels::LayoutTools::analyzeLayout(doc_.layout, analysisUi(), true); });
    addCommand("Op&tions", QKeySequence("Ctrl+T"), [this] {
        DesignerOptionsDialog dlg(settings_, doc_.layout.Page.Ruler, doc_.layout.Units, this);
        forwardHelp(dlg);
        // On OK the designer settings are always taken over; the surface reads them through its
        // reference.
        if (execDialog(dlg) != QDialog::Accepted) return;
        settings_ = dlg.settings();
        // The ruler and unit belong to the layout, so they are announced as an undoable change,
        // but only when either one actually differs.
        if (dlg.ruler() != doc_.layout.Page.Ruler || dlg.unit() != doc_.layout.Units) {
            beforeChange();
            doc_.layout.Page.Ruler = dlg.ruler();
            doc_.layout.Units = dlg.unit();
            layoutChanged();
        }
        // Called even with no layout change, so the surface picks up new grid and frame settings.
        surface_->layoutReplaced();
        updateStatus();
    });

    // The three zoom commands share this helper, which calls a LayoutDocument member; zooming
    // takes no undo snapshot, but layoutChanged still refreshes the window.
    auto zoom = [this](void (labels::LayoutDocument::*step)()) {
        (doc_.*step)();
        surface_->layoutReplaced();
        layoutChanged();
    };
    // With the keypad modifier, the shortcuts fire on the numeric keypad's plus and minus keys.
    addCommand(
        "&Zoom in", QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus),
        [zoom] { zoom(&labels::LayoutDocument::zoomIn); }, "zoom-in");
    addCommand(
        "Z&oom out", QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Minus),
        [zoom] { zoom(&labels::LayoutDocument::zoomOut); }, "zoom-out");
    addCommand(
        "&Default size", {}, [zoom] { zoom(&labels::LayoutDocument::defaultSize); },
        "zoom-original");

    addCommand("&Toolbar", {}, [this] {
        // The three toolbars follow FileToolbar's visibility together: if it is shown, all three
        // are hidden, otherwise all three are shown.
        const bool show = !toolbar("FileToolbar")->isVisible();
        for (const char* t : {"FileToolbar", "AlignmentToolbar", "PropertyToolbar"})
            toolbar(t)->setVisible(show);
    });
    addCommand("&Font Toolbar", {}, [this] {
        toolbar("FontToolbar")->setVisible(!toolbar("FontToolbar")->isVisible());
    });
    addCommand("&Element Toolbar", {}, [this] {
        toolbar("ElementToolbar")->setVisible(!toolbar("ElementToolbar")->isVisible());
    });
    addCommand("&Status bar", {}, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    addCommand("&Reset all dock positions", {}, [this] { resetDockPositions(); });
    addCommand(
        "&Contents", QKeySequence("F1"), [this] { emit helpRequested("kqdes_main"); },
        "help-contents");
}

void DesignerWindow::buildMenus() {
    // An empty caption adds a separator; any other caption must match an action from buildCommands
    // exactly.
    auto add = [this](QMenu* m, std::initializer_list<const char*> captions) {
        for (const char* c : captions) {
            if (!*c)
                m->addSeparator();
            else
                m->addAction(command(QString::fromLatin1(c)));
        }
    };
    QMenu* file = menuBar()->addMenu("&File");
    add(file, {"&New...", "&Load...", "&Save", "Save &as..."});
    // The separator and the kHistorySize actions sit between the file commands and the print
    // commands; refreshHistoryMenu shows only as many as there are history entries.
    historySeparator_ = file->addSeparator();
    for (int i = 0; i < labels::LayoutDocument::kHistorySize; ++i) {
        historyActions_[i] = file->addAction(QString());
        // The row index is captured, so each action loads whichever file currently stands in its
        // history position.
        connect(historyActions_[i], &QAction::triggered, this, [this, i] { loadHistoryEntry(i); });
    }
    add(file,
        {"", "Label print op&tions...", "Print P&review", "&Print Labels/QSLs", "Printer Set&up",
         "Print calibration s&heet", "Printer &calibration...", "", "&Back to Log Window"});

    QMenu* edit = menuBar()->addMenu("&Edit");
    add(edit, {"&Undo", "", "Cu&t", "&Copy", "&Paste", "&Delete", "", "Send to &back",
               "Bring to &front", ""});
    QMenu* element = edit->addMenu("Add &new element");
    add(element, {"&Data field", "&Text field", "&Expression", "&Memo", "&Shape", "&Image"});
    edit->addSeparator();
    add(edit->addMenu("&Align element"),
        {"Align &left", "Align &right", "Align &top", "Align &bottom"});
    add(edit->addMenu("&Center elements"), {"Center &horizontally", "Center &vertically"});
    add(edit->addMenu("Cen&ter on label"),
        {"Center on label h&orizontally", "Center on label v&ertically"});
    add(edit->addMenu("&Equal space"), {"Equal space hori&zontally", "Equal space verti&cally"});

    QMenu* view = menuBar()->addMenu("&View");
    add(view, {"&Zoom in", "Z&oom out", "&Default size", "", "&Toolbar", "&Font Toolbar",
               "&Element Toolbar", "&Status bar", "&Reset all dock positions"});
    QMenu* layout = menuBar()->addMenu("&Layout");
    add(layout, {"La&yout settings", "Ad&just all QSO and footer lines",
                 "&Add missing fields automatically", "Create layout &template",
                 "Analyz&e layout settings", "", "Op&tions"});
    QMenu* help = menuBar()->addMenu("&Help");
    add(help, {"&Contents"});
}

void DesignerWindow::buildToolbars() {
    // Each toolbar is named for the dock position store and kept in toolbars_, where toolbar() and
    // resetDockPositions find it.
    auto make = [this](const QString& name, const QString& title,
                       std::initializer_list<const char*> captions) {
        auto* t = new QToolBar(title, this);
        t->setObjectName(name);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (const char* c : captions) {
            if (!*c)
                t->addSeparator();
            else
                t->addAction(command(QString::fromLatin1(c)));
        }
        addToolBar(Qt::TopToolBarArea, t);
        toolbars_.push_back(t);
        return t;
    };
    QToolBar* file =
        make("FileToolbar", "File",
             {"&New...", "&Load...", "&Save", "", "Print P&review", "&Print Labels/QSLs"});
    file->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
        {"&New...", QStyle::SP_FileIcon},
        {"&Load...", QStyle::SP_DialogOpenButton},
        {"&Save", QStyle::SP_DialogSaveButton},
        {"Print P&review", QStyle::SP_FileDialogContentsView},
        {"&Print Labels/QSLs", QStyle::SP_DialogApplyButton}};
    for (const auto& [caption, pixmap] : icons) {
        QAction* a = command(QString::fromLatin1(caption));
        // A theme icon set in buildCommands is kept; only actions the theme gave no icon fall back
        // to the style's standard pixmaps.
        if (a->icon().isNull()) a->setIcon(style()->standardIcon(pixmap));
    }
    // Short button texts keep the toolbars on two rows.
    const std::pair<const char*, const char*> shortTexts[] = {
        {"Align &left", "Left"},
        {"Align &right", "Right"},
        {"Align &top", "Top"},
        {"Align &bottom", "Bottom"},
        {"Center &horizontally", "Center H"},
        {"Center &vertically", "Center V"},
        {"Equal space hori&zontally", "Space H"},
        {"Equal space verti&cally", "Space V"},
        {"Bring to &front", "Front"},
        {"Send to &back", "Back"},
        {"La&yout settings", "Settings"},
        {"Analyz&e layout settings", "Analyze"}};
    // setIconText changes only the short text on the toolbar buttons; menus keep the full caption.
    for (const auto& [caption, text] : shortTexts)
        command(QString::fromLatin1(caption))->setIconText(QString::fromLatin1(text));
    make("PropertyToolbar", "Property",
         {"&Undo", "", "Cu&t", "&Copy", "&Paste", "&Delete", "", "Bring to &front", "Send to &back",
          "", "La&yout settings", "Analyz&e layout settings", "", "&Zoom in", "Z&oom out"});
    // The toolbars added after this break start a second row in the top area.
    addToolBarBreak(Qt::TopToolBarArea);
    make("AlignmentToolbar", "Alignment",
         {"Align &left", "Align &right", "Align &top", "Align &bottom", "", "Center &horizontally",
          "Center &vertically", "", "Equal space hori&zontally", "Equal space verti&cally"});

    // This toolbar has no commands and holds the font widgets instead.
    QToolBar* font = make("FontToolbar", "Font", {});
    fontName_ = new QFontComboBox(font);
    fontName_->setObjectName("FontName");
    fontSize_ = new QComboBox(font);
    fontSize_->setObjectName("FontSize");
    fontSize_->setEditable(true);
    for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        fontSize_->addItem(QString::number(s));
    font->addWidget(fontName_);
    font->addWidget(fontSize_);
    auto styleAction = [this, font](const QString& text, std::uint16_t flag) {
        QAction* a = font->addAction(text);
        a->setCheckable(true);
        QFont f = a->font();
        f.setBold(flag == labels::fsBold);
        f.setItalic(flag == labels::fsItalic);
        f.setUnderline(flag == labels::fsUnderline);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, flag](bool on) {
            surface_->changeSelectedTexts([flag, on](labels::LayoutElement& e) {
                e.Font.style = on ? (e.Font.style | flag) : (e.Font.style & ~flag);
            });
        });
    };
    styleAction("B", labels::fsBold);
    styleAction("I", labels::fsItalic);
    styleAction("U", labels::fsUnderline);
    connect(fontName_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        surface_->changeSelectedTexts(
            [name = toCp1252(f.family())](labels::LayoutElement& e) { e.Font.name = name; });
    });
    // textActivated fires only on a user's pick or Enter, not on the setCurrentText of the
    // selection handler.
    connect(fontSize_, &QComboBox::textActivated, this, [this](const QString& t) {
        bool ok = false;
        const int size = t.toInt(&ok);
        // Text that is not a number, or a size outside 1..500, is ignored and the elements keep
        // their size.
        if (!ok || size < 1 || size > 500) return;
        surface_->changeSelectedTexts([size](labels::LayoutElement& e) { e.Font.size = size; });
    });

    // make first docks the toolbar at the top, and this second call moves it to the left area.
    addToolBar(Qt::LeftToolBarArea,
               make("ElementToolbar", "Element",
                    {"&Data field", "&Text field", "&Expression", "&Memo", "&Shape", "&Image"}));
}

void DesignerWindow::buildStatusBar() {
    // 13 panels: 0 the element kind, then caption and value pairs for left, top, width and height
    // (values at 2, 4, 6 and 8), 9 the unit, 10 and 11 the line counts, 12 the modified mark.
    const char* captions[] = {nullptr,    " Left:", nullptr, " Top:", nullptr, " Width:", nullptr,
                              " Height:", nullptr,  nullptr, nullptr, nullptr, nullptr};
    const int widths[] = {90, 0, 50, 0, 50, 0, 50, 0, 50, 50, 100, 110, 70};
    for (int i = 0; i < 13; ++i) {
        panels_[i] = new QLabel(captions[i] ? QString::fromLatin1(captions[i]) : QString(), this);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        // A width of 0 sets no minimum; only the value panels, those without a caption, get a
        // frame.
        if (widths[i]) panels_[i]->setMinimumWidth(widths[i]);
        if (!captions[i]) panels_[i]->setFrameShape(QFrame::StyledPanel);
        // Each panel and the bar itself are filtered so that a click anywhere on them switches the
        // status bar mode in eventFilter.
        panels_[i]->installEventFilter(this);
        statusBar()->addWidget(panels_[i]);
    }
    statusBar()->installEventFilter(this);
    statusBar()->setToolTip(QStringLiteral("Click to switch between pixels and the layout's unit"));
}

QToolBar* DesignerWindow::toolbar(const QString& section) const {
    for (auto* t : toolbars_)
        if (t->objectName() == section) return t;
    return nullptr;
}

void DesignerWindow::resetDockPositions() {
    // Each toolbar is taken out and docked again, ElementToolbar on the left and the others at the
    // top, and shown even if it was hidden.
    for (auto* t : toolbars_) {
        removeToolBar(t);
        const bool left = t->objectName() == "ElementToolbar";
        addToolBar(left ? Qt::LeftToolBarArea : Qt::TopToolBarArea, t);
        t->show();
    }
}

// ---------------------------------------------------------------- state

void DesignerWindow::updateCommands() {
    // Printing needs a saved layout file and at least one label in the queue; printer setup needs
    // only the file.
    const bool named = !doc_.fileName.empty();
    const bool printable = named && dm_.labelsInQueue > 0;
    command("Label print op&tions...")->setEnabled(printable);
    command("Print P&review")->setEnabled(printable);
    command("&Print Labels/QSLs")->setEnabled(printable);
    command("Printer Set&up")->setEnabled(named);
    command("&Undo")->setEnabled(doc_.canUndo());
    const size_t selected = surface_->selection().size();
    const bool band = doc_.layout.labelBand() != nullptr;
    // Aligning and centring on the first element need at least one other element, and equal
    // spacing needs three, since only the middle ones move.
    for (const char* c : {"Cu&t", "&Copy", "&Delete", "Send to &back", "Bring to &front",
                          "Center on label h&orizontally", "Center on label v&ertically"})
        command(c)->setEnabled(selected > 0);
    for (const char* c : {"Align &left", "Align &right", "Align &top", "Align &bottom",
                          "Center &horizontally", "Center &vertically"})
        command(c)->setEnabled(selected > 1);
    for (const char* c : {"Equal space hori&zontally", "Equal space verti&cally"})
        command(c)->setEnabled(selected > 2);
    // Placing and pasting need a label band to go into.
    for (const char* c :
         {"&Data field", "&Text field", "&Expression", "&Memo", "&Shape", "&Image", "&Paste"})
        command(c)->setEnabled(band);
    // The data module learns here whether a layout file is open and whether it has unsaved
    // changes.
    dm_.layoutLoaded = named;
    dm_.layoutChanged = doc_.modified;
}

QString DesignerWindow::panelText(int panel) const { return panels_.at(panel)->text(); }

void DesignerWindow::updateStatus() {
    const labels::LabelBand* band = doc_.layout.labelBand();
    // StatusBarMode 1 shows values in the layout's unit, converted from the tenths; any other mode
    // shows rounded pixels.
    const bool units = settings_.StatusBarMode == 1;
    // Left and width count across a line, top and height down the page, as
    // the rulers do (only characters tell the two apart).
    const labels::UnitContext uc = doc_.layout.unitContext();
    const QString sep = QLocale().decimalPoint();
    auto show = [&](int panel, double pixels, double tenths) {
        if (units) {
            // Panels 2 and 6 are left and width, which count across a line; 4 and 8 count down the
            // page.
            const bool across = panel == 2 || panel == 6;
            const double v = (across ? uc.across() : uc.down()).fromTenths(tenths);
            QString t = QString::number(v, 'f', 2);
            // The decimal point is swapped for the locale's, so 12.5 shows as "12.50" or, with a
            // comma locale, "12,50".
            t.replace(QLatin1Char('.'), sep);
            panels_[panel]->setText(t);
        } else {
            // std::lround rounds halves away from zero, so 12.5 pixels shows as 13.
            panels_[panel]->setText(QString::number(static_cast<long long>(std::lround(pixels))));
        }
    };
    const auto& sel = surface_->selection();
    // Only the first selected element is shown when several are selected.
    if (band && !sel.empty()) {
        const auto& e = band->elements[sel.front()];
        panels_[0]->setText(QString::fromLatin1(kindCaption(e.kind)));
        show(2, e.Left, e.sizeLeft);
        show(4, e.Top, e.sizeTop);
        show(6, e.Width, e.sizeWidth);
        show(8, e.Height, e.sizeHeight);
    } else if (band && surface_->bandSelected()) {
        panels_[0]->setText(QStringLiteral(" QSL Label"));
        // The band's position has no tenths value here, so in unit mode left and top show 0, while
        // width and height come from the page's label size.
        show(2, band->Left, 0);
        show(4, band->Top, 0);
        show(6, band->Width, doc_.layout.Page.labelWidth());
        show(8, band->Height, doc_.layout.Page.labelHeight());
    } else {
        panels_[0]->setText(QStringLiteral(" Page"));
        for (int p : {2, 4, 6, 8}) panels_[p]->clear();
    }
    // The unit caption is stored in the layout's 8-bit encoding and converted for display.
    panels_[9]->setText(units ? fromCp1252(labels::unitCaption(doc_.layout.Units))
                              : QStringLiteral("Pixel"));
    const labels::LineCounts c = labels::LayoutTools::counts(doc_.layout);
    panels_[10]->setText(QStringLiteral(" %1 QSO line(s)").arg(c.qsoLines));
    panels_[11]->setText(QStringLiteral(" %1 footer line(s)").arg(c.footerLines));
    panels_[12]->setText(doc_.modified ? QStringLiteral(" modified") : QString());
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == statusBar() ||
         std::find(panels_.begin(), panels_.end(), watched) != panels_.end())) {
        // Any press on the bar or a panel toggles between the two modes and is consumed, so it
        // goes no further.
        settings_.StatusBarMode = settings_.StatusBarMode == 1 ? 0 : 1;
        updateStatus();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// markModified keeps the layout's current state as the undo snapshot, so it must run before the
// layout is changed.
void DesignerWindow::beforeChange() { doc_.markModified(); }

void DesignerWindow::layoutChanged() {
    // Once modified, the flag stays set until a load or save resets it; otherwise it turns on as
    // soon as there is an undo step.
    doc_.modified = doc_.modified || doc_.canUndo();
    updateStatus();
    updateCommands();
    emit layoutStateChanged();
}

// ---------------------------------------------------------------- files

QString DesignerWindow::layoutFolder() const { return fromCp1252(dm_.settings.layoutFolder); }

core::UserInterface& DesignerWindow::analysisUi() { return *analysisUi_; }

bool DesignerWindow::continueWithoutSaving() {
    // An unmodified layout never asks; otherwise only OK lets the caller go on.
    if (!doc_.modified) return true;
    return dm_.ui().confirm(kNotSaved, core::ButtonOk | core::ButtonCancel) == core::Answer::Ok;
}

QString DesignerWindow::askOpenFileName() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Load Label Layout"), layoutFolder(),
                                        QStringLiteral("KQ Label Layouts (*.kqd)"));
}

QString DesignerWindow::askSaveFileName() {
    QString start = layoutFolder();
    // An existing file name replaces the folder as the dialog's start, so Save As opens on the
    // current file.
    if (!doc_.fileName.empty()) start = fromCp1252(doc_.fileName);
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save Label Layout"), start,
                                        QStringLiteral("KQ Label Layouts (*.kqd)"));
}

// Every modal dialog of the window is run through this one call.
int DesignerWindow::execDialog(QDialog& dialog) { return dialog.exec(); }

void DesignerWindow::afterLoadOrSave(const labels::AfterLoadOrSaveResult& result) {
    // The load or save result is applied to the data module's settings before the title and band
    // are updated from it.
    labels::LayoutSettingsSync::apply(result, dm_);
    setWindowTitle(fromCp1252(result.caption));
    // The band is fitted to the label size before the surface hears of the replaced layout, so it
    // draws the fitted band.
    doc_.layout.fitBandToLabel();
    surface_->layoutReplaced();
    refreshHistoryMenu();
    updateStatus();
    updateCommands();
    emit layoutStateChanged();
}

// Used by the File commands, the history menu and the data module's loadLayout; a failed load
// returns false and skips the window refresh.
bool DesignerWindow::loadLayoutFile(const std::string& path) {
    labels::AfterLoadOrSaveResult result;
    if (!doc_.load(path, analysisUi(), &result)) return false;
    afterLoadOrSave(result);
    return true;
}

void DesignerWindow::loadLayout() {
    if (!continueWithoutSaving()) return;
    const QString name = askOpenFileName();
    if (name.isEmpty()) return;
    loadLayoutFile(toCp1252(name));
}

void DesignerWindow::loadHistoryEntry(int index) {
    // The index is checked against the live history, which can hold fewer entries than there are
    // menu actions.
    if (index < 0 || index >= static_cast<int>(doc_.history.size())) return;
    if (!continueWithoutSaving()) return;
    const std::string path =
        (std::filesystem::path(dm_.settings.layoutFolder) / doc_.history[index]).string();
    loadLayoutFile(path);
}

bool DesignerWindow::saveLayout() {
    if (doc_.fileName.empty()) {
        saveLayoutAs();
        // saveLayoutAs returns nothing, so success is read from the document: a file name now set
        // and no unsaved changes. Cancelling the file dialog leaves the name empty and gives
        // false.
        return !doc_.fileName.empty() && !doc_.modified;
    }
    labels::AfterLoadOrSaveResult result;
    if (!doc_.save(doc_.fileName, analysisUi(), &result)) return false;
    afterLoadOrSave(result);
    return true;
}

void DesignerWindow::saveLayoutAs() {
    QString name = askSaveFileName();
    if (name.isEmpty()) return;
    // A missing suffix gets ".kqd": "label" becomes "label.kqd", while "label.txt" is kept as
    // typed.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".kqd");
    labels::AfterLoadOrSaveResult result;
    if (!doc_.save(toCp1252(name), analysisUi(), &result)) return;
    afterLoadOrSave(result);
}

void DesignerWindow::refreshHistoryMenu() {
    for (int i = 0; i < labels::LayoutDocument::kHistorySize; ++i) {
        const bool used = i < static_cast<int>(doc_.history.size());
        historyActions_[i]->setVisible(used);
        if (used)
            historyActions_[i]->setText(
                fromCp1252(labels::LayoutDocument::historyCaption(i + 1, doc_.history[i])));
    }
    // The separator is hidden along with the entries when the history is empty.
    historySeparator_->setVisible(!doc_.history.empty());
}

void DesignerWindow::newLayout() {
    if (!continueWithoutSaving()) return;
    // A new layout is only defined through the settings wizard, and cancelling it keeps the
    // current layout.
    editLayoutSettings(true);
}

bool DesignerWindow::editLayoutSettings(bool newLayout) {
    // A new layout is defined on a fresh copy; Cancel keeps the current one.
    labels::LayoutDocument work = doc_;
    if (newLayout) {
        work.newLayout();
        work.layout.fitBandToLabel();
    }
    // The wizard edits only the work copy; doc_ changes only when the wizard is accepted.
    LayoutWizard form(work, newLayout, LayoutWizard::catalogue(), dm_.ui(), this);
    forwardHelp(form);
    if (execDialog(form) != QDialog::Accepted) return false;
    doc_ = std::move(work);
    if (newLayout) {
        // A new layout gets no file name and the caption for an unnamed layout.
        doc_.fileName.clear();
        setWindowTitle(fromCp1252(labels::LayoutDocument::caption("")));
    }
    doc_.layout.fitBandToLabel();
    surface_->layoutReplaced();
    // The layout is checked once it is in place, with false as the last argument, where the
    // Analyze command passes true.
    labels::LayoutTools::analyzeLayout(doc_.layout, analysisUi(), false);
    layoutChanged();
    return true;
}

// ---------------------------------------------------------------- elements

void DesignerWindow::editElement(int index) {
    labels::LabelBand* band = doc_.layout.labelBand();
    if (!band) return;
    // A negative index edits the band's frame; the band is replaced only when the dialog's result
    // differs, so an unchanged OK leaves no undo step.
    if (index < 0) {
        FrameDialog dlg(*band, this);
        forwardHelp(dlg);
        if (execDialog(dlg) != QDialog::Accepted) return;
        const labels::LabelBand edited = dlg.band();
        if (edited == *band) return;
        beforeChange();
        *doc_.layout.labelBand() = edited;
        surface_->update();
        layoutChanged();
        return;
    }
    // An index beyond the elements is ignored.
    if (index >= static_cast<int>(band->elements.size())) return;
    const labels::LayoutElement& e = band->elements[index];
    std::unique_ptr<ElementDialog> dlg;
    switch (e.kind) {
        case labels::ElementKind::DBText:
            dlg = std::make_unique<DataFieldDialog>(e, this);
            break;
        case labels::ElementKind::Label:
            dlg = std::make_unique<TextFieldDialog>(e, this);
            break;
        case labels::ElementKind::Expr: {
            // The expression dialog gets the current queue record from currentQueueRecord when one
            // is set, otherwise a record built from an empty map.
            labels::QueueRecord record =
                currentQueueRecord ? currentQueueRecord() : labels::queueRecordFromMap({});
            dlg = std::make_unique<ExpressionDialog>(e, std::move(record), dm_.ui(), this);
            break;
        }
        case labels::ElementKind::Memo:
            dlg = std::make_unique<MemoDialog>(e, this);
            break;
        case labels::ElementKind::Shape:
            dlg = std::make_unique<ShapeDialog>(e, this);
            break;
        case labels::ElementKind::Image:
            dlg = std::make_unique<ImageDialog>(e, dm_.ui(), this);
            break;
    }
    forwardHelp(*dlg);
    if (execDialog(*dlg) != QDialog::Accepted) return;
    // The element is read again through labelBand() after the modal dialog, and an unchanged
    // result takes no snapshot.
    if (dlg->element() == doc_.layout.labelBand()->elements[index]) return;
    beforeChange();
    doc_.layout.labelBand()->elements[index] = dlg->element();
    surface_->update();
    layoutChanged();
}

// ---------------------------------------------------------------- printing

void DesignerWindow::notAvailable() { dm_.ui().information("Printing is not available yet."); }

void DesignerWindow::requestPrinting(void (DesignerWindow::*request)()) {
    // A connection made with a context object goes when that object does.
    if (isSignalConnected(QMetaMethod::fromSignal(request)))
        emit(this->*request)();
    else
        notAvailable();
}

void DesignerWindow::printOptions() { requestPrinting(&DesignerWindow::printOptionsRequested); }
void DesignerWindow::printPreview() { requestPrinting(&DesignerWindow::printPreviewRequested); }
void DesignerWindow::printLabels() { requestPrinting(&DesignerWindow::printLabelsRequested); }
void DesignerWindow::printerSetup() { requestPrinting(&DesignerWindow::printerSetupRequested); }

// ---------------------------------------------------------------- window

void DesignerWindow::backToLogWindow() {
    // The designer is hidden, not closed, and each top-level widget named KQForm is shown, raised
    // and activated.
    hide();
    lifecycle_.designerClosed();
    emit mainWindowWanted();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("KQForm")) {
            w->show();
            w->raise();
            w->activateWindow();
        }
}

void DesignerWindow::windowActivated() {
    // A blank layout is created only on the first activation, and only if nothing was loaded or
    // changed before then.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        // The start may have loaded the last layout before this window was
        // ever active; that layout stays.
        if (doc_.fileName.empty() && !doc_.modified) {
            doc_.newLayout();
            doc_.layout.fitBandToLabel();
            surface_->layoutReplaced();
            updateStatus();
        }
    }
    // Every activation tells the lifecycle and refreshes the commands, since the label queue may
    // have changed while another window was active.
    lifecycle_.designerActivated(isMinimized());
    updateCommands();
}

void DesignerWindow::changeEvent(QEvent* event) {
    // The base handler runs first, then activation and minimizing are passed on.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        windowActivated();
    else if (event->type() == QEvent::WindowStateChange && isMinimized())
        lifecycle_.designerMinimized();
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // Closing is turned into a return to the log window, so the designer and its layout stay
    // alive; settings are written only when the object is destroyed.
    event->ignore();
    backToLogWindow();
}

}  // namespace kq::ui
