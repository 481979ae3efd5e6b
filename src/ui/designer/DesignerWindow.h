#pragma once
// The label designer window. It holds the one current layout, edits it on
// its design surface and through the element dialogs, stores it in layout
// files and keeps the history of recent layouts. Closing it only hides it;
// the program keeps it for the whole run. Its activations drive the
// start-up state machine: the first one starts a new empty layout, loads the
// last layout and hands the focus back to the main window.

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "core/MainWindowLifecycle.h"
#include "core/DataModule.h"
#include "labels/LayoutDocument.h"
#include "labels/QueueRecord.h"
#include "ui/designer/DesignerSettings.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QFontComboBox;
class QComboBox;

namespace kq::ui {

class DesignSurface;
class ToolWindowPositions;
class WarningHelpUserInterface;

class DesignerWindow : public QMainWindow {
    Q_OBJECT
  public:
    DesignerWindow(core::DataModule& dm, core::MainWindowLifecycle& lifecycle, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    labels::LayoutDocument& document() { return doc_; }
    DesignSurface* surface() const { return surface_; }
    DesignerSettings& settings() { return settings_; }
    // The command of a caption as in the menus ("&New...", "&Zoom in"...).
    QAction* command(const QString& caption) const;
    // Status bar panel 0..12.
    QString panelText(int panel) const;
    QToolBar* toolbar(const QString& section) const;

    // Loads a layout file and runs the bookkeeping after it (also the
    // data module's LoadLayout operation). False when it could not be read.
    bool loadLayoutFile(const std::string& path);
    // Saves to the current file name, asking for one when there is none
    // (also the data module's SaveLayout operation).
    bool saveLayout();
    // The layout settings wizard on the current layout or a new one.
    bool editLayoutSettings(bool newLayout);
    // Opens the property dialog of element i (the band's "Frame" for -1).
    void editElement(int index);
    // The window became active (the first time: new layout, last layout).
    void windowActivated();
    void updateCommands();

    // The queue record the expression dialog validates on; unset, an empty
    // record. Whoever sets it must outlive this window or reset it.
    std::function<labels::QueueRecord()> currentQueueRecord;

  public slots:
    void newLayout();
    void loadLayout();
    void saveLayoutAs();
    void backToLogWindow();
    // Printing entry points; they say "not available yet" until something
    // listens to the matching signal below.
    virtual void printOptions();
    virtual void printPreview();
    virtual void printLabels();
    virtual void printerSetup();

  signals:
    // The printing commands, for whoever prints the queue.
    void printOptionsRequested();
    void printPreviewRequested();
    void printLabelsRequested();
    void printerSetupRequested();
    void calibrationSheetRequested();
    void printerCalibrationRequested();
    // Layout loaded, saved or changed: the main window refreshes its commands.
    void layoutStateChanged();
    void mainWindowWanted();
    void helpRequested(const QString& topic);

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Dialog seams, so that tests can answer them.
    virtual QString askOpenFileName();
    virtual QString askSaveFileName();
    virtual int execDialog(QDialog& dialog);

  private:
    void buildCommands();
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    QAction* addCommand(const QString& caption, const QKeySequence& shortcut,
                        std::function<void()> run, const QString& icon = {});
    bool continueWithoutSaving();
    void afterLoadOrSave(const labels::AfterLoadOrSaveResult& result);
    void layoutChanged();
    void beforeChange();
    void refreshHistoryMenu();
    void loadHistoryEntry(int index);
    void updateStatus();
    void notAvailable();
    void requestPrinting(void (DesignerWindow::*request)());
    void resetDockPositions();
    QString layoutFolder() const;
    // Where the layout analysis speaks: its warning offers Help.
    core::UserInterface& analysisUi();
    // A dialog's Help goes out through helpRequested.
    template <class Dialog>
    void forwardHelp(Dialog& dialog) {
        connect(&dialog, &Dialog::helpRequested, this, &DesignerWindow::helpRequested);
    }

    core::DataModule& dm_;
    core::MainWindowLifecycle& lifecycle_;
    DesignerSettings settings_;
    labels::LayoutDocument doc_;
    DesignSurface* surface_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::vector<QAction*> commands_;
    std::array<QAction*, labels::LayoutDocument::kHistorySize> historyActions_{};
    QAction* historySeparator_ = nullptr;
    std::array<QLabel*, 13> panels_{};
    std::vector<QToolBar*> toolbars_;
    std::unique_ptr<ToolWindowPositions> positions_;
    std::unique_ptr<WarningHelpUserInterface> analysisUi_;
    QFontComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    bool activatedOnce_ = false;
};

}  // namespace kq::ui
