// The print queue commands of the main window: filling the queue (F2, F3,
// the selected QSOs), exporting and emptying it, printing through the print
// controller, loading a layout and answering SWL reports.

#include <QAction>
#include <algorithm>
#include <memory>
#include <vector>

#include "printqueue/FillCommands.h"
#include "printqueue/PrintQueue.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/LogWindowCoordinator.h"
#include "ui/logwindow/LogWindowFillTarget.h"
#include "ui/printing/PrintController.h"
#include "ui/printing/QueueAdifExportDialog.h"
#include "ui/printing/SwlWindow.h"
#include "ui/shell/MainWindow.h"

namespace kq::ui {

void MainWindow::connectPrintCommands() {
    using C = MainCommand;
    run(C::FillFromActiveLog, [this] { fill(false, false); });
    run(C::FillFromActiveLogAndPrint, [this] { fill(false, true); });
    run(C::FillFromAllLogs, [this] { fill(true, false); });
    run(C::FillFromAllLogsAndPrint, [this] { fill(true, true); });
    run(C::PutSelected, [this] { putSelected(); });
    run(C::ExportQueueToAdif, [this] { exportQueue(); });
    run(C::EmptyQueue, [this] { emptyQueue(); });

    // Each print command checks printController_ when it is triggered, not when it is wired, so a
    // missing controller only gives the not-available message.
    const std::pair<MainCommand, void (PrintController::*)()> printing[] = {
        {C::PrintLabels, &PrintController::printLabels},
        {C::PrintPreview, &PrintController::printPreview},
        {C::PrinterSetup, &PrintController::printerSetup},
        {C::QueueStatus, &PrintController::queueStatus},
        {C::PrintOptions, &PrintController::printOptions},
    };
    for (const auto& [id, slot] : printing) {
        QAction* a = command(id);
        run(id, [this, a, slot] {
            if (!printController_) return notAvailable(a->text());
            (printController_.get()->*slot)();
        });
    }
    run(C::LoadLayout, [this] {
        if (!designer_) return notAvailable(command(MainCommand::LoadLayout)->text());
        // The layout is loaded in the designer, and afterwards the main window is brought back to
        // the front and activated.
        bringDesignerToFront();
        designer_->loadLayout();
        show();
        raise();
        activateWindow();
    });
    run(C::AnswerSwlReports, [this] {
        QAction* a = command(MainCommand::AnswerSwlReports);
        if (!swlWindow_) {
            a->setChecked(false);
            return notAvailable(a->text());
        }
        // The action's check shows what setSwlMode returns, so it stays unchecked when the mode
        // could not be switched on.
        a->setChecked(swlWindow_->setSwlMode(a->isChecked()));
    });
}

void MainWindow::fill(bool allWindows, bool thenPrint) {
    if (!fillCommands_) return notAvailable(QStringLiteral("The print queue"));
    // targets owns the fill targets and windows holds plain pointers to them. Both live until the
    // end of this function, which covers the whole fill.
    std::vector<std::unique_ptr<LogWindowFillTarget>> targets;
    std::vector<printqueue::FillTarget*> windows;
    if (allWindows) {
        for (LogWindow* w : logWindows())
            targets.push_back(std::make_unique<LogWindowFillTarget>(*w));
    } else if (LogWindow* w = coordinator_->activeLogWindow()) {
        targets.push_back(std::make_unique<LogWindowFillTarget>(*w));
    }
    for (auto& t : targets) windows.push_back(t.get());
    // With no log window the function returns before dm_.printing is set, so nothing has to be
    // undone.
    if (windows.empty()) return;
    // The search settings are copied before the fill. A layout that reports 0 labels per sheet
    // still counts as 1 label per page.
    searchState_ = {dm_.displayOrder, dm_.beginKey, dm_.endKey, dm_.exactMatch};
    fillState_.labelsPerPage = std::max(1, layoutFacts().labelsPerSheet);
    fillState_.askToContinue = dm_.askToContinue;
    dm_.printing = true;
    // Whether the fill ends normally or by an exception, printing is switched off, the fill's
    // askToContinue answer is carried back to the data module and the queue count is shown again.
    struct Done {
        MainWindow& f;
        ~Done() {
            f.dm_.printing = false;
            f.dm_.askToContinue = f.fillState_.askToContinue;
            f.syncQueueCount();
        }
    } done{*this};
    // The first flag picks all windows or only the first one, the active window. The second flag
    // picks whether printing follows.
    if (allWindows)
        thenPrint ? fillCommands_->fillFromAllLogsAndPrint(windows)
                  : fillCommands_->fillFromAllLogs(windows);
    else
        thenPrint ? fillCommands_->fillFromActiveLogAndPrint(windows.front())
                  : fillCommands_->fillFromActiveLog(windows.front());
}

void MainWindow::putSelected() {
    if (!fillCommands_) return notAvailable(QStringLiteral("The print queue"));
    LogWindow* w = coordinator_->activeLogWindow();
    if (!w) return;
    LogWindowFillTarget target(*w);
    // This sets up the same state as fill, but with no guard object, so the state is copied back
    // only when putSelectedIntoPrintQueue returns normally.
    searchState_ = {dm_.displayOrder, dm_.beginKey, dm_.endKey, dm_.exactMatch};
    fillState_.labelsPerPage = std::max(1, layoutFacts().labelsPerSheet);
    fillState_.askToContinue = dm_.askToContinue;
    fillCommands_->putSelectedIntoPrintQueue(target, dm_.swlMode);
    dm_.askToContinue = fillState_.askToContinue;
    syncQueueCount();
}

void MainWindow::exportQueue() {
    if (!services_.queue) return notAvailable(QStringLiteral("The print queue"));
    QueueAdifExportDialog form(*services_.queue, dm_.settings, dm_.ui(), this);
    form.exec();
    // The queue count is read again after the export dialog closes.
    syncQueueCount();
}

void MainWindow::emptyQueue() {
    if (!services_.queue) return notAvailable(QStringLiteral("The print queue"));
    // Only Yes empties the queue. No, Cancel or closing the box leaves it as it is.
    if (dm_.ui().message(core::MessageKind::Warning, kEmptyQueueQuestion,
                         core::ButtonYes | core::ButtonNo | core::ButtonCancel) !=
        core::Answer::Yes)
        return;
    services_.queue->emptyQueue();
    syncQueueCount();
}

void MainWindow::printLabels() {
    if (!printController_) return notAvailable(QStringLiteral("Printing labels"));
    printController_->printLabels();
}

}  // namespace kq::ui
