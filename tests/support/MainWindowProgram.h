#pragma once
// A started program for tests that drive the main window: a program folder
// with its data module, the print queue, the main window and, when asked
// for, the label designer and a log folder with logs.

#include <QAction>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/ScriptedUserInterface.h"
#include "core/DataModule.h"
#include "printqueue/PrintQueue.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/shell/MainWindow.h"

namespace kq::test {

struct MainWindowProgram {
    struct Log {
        std::string name;
        std::string call;
        std::vector<Qso> qsos;
    };
    struct Options {
        bool printers = true;
        core::DateTime today = core::DateTime::today();
        std::vector<Log> logs;  // created before the window starts
        bool designer = false;
    };

    TempFolder home;
    LogFolder logs;
    core::ScriptedUserInterface ui;
    std::unique_ptr<core::DataModule> dm;
    std::unique_ptr<printqueue::PrintQueue> queue;
    std::unique_ptr<ui::MainWindow> form;
    std::unique_ptr<ui::DesignerWindow> designer;

    explicit MainWindowProgram(const Options& options) {
        qtApp();
        core::DataModule::Operations ops;
        ops.printersInstalled = [printers = options.printers] { return printers; };
        dm = std::make_unique<core::DataModule>(home.path(), ui, ops);
        dm->create(options.today);
        ui.defaultAnswer = core::Answer::No;  // no sample log
        for (const auto& log : options.logs) logs.createLog(log.name, log.call, log.qsos);
        if (!options.logs.empty()) {
            dm->settings.logFolder = logs.folder();
            dm->logsInFolder = true;
        }
        queue = std::make_unique<printqueue::PrintQueue>(dm->settings, ui);
        form = std::make_unique<ui::MainWindow>(*dm, std::vector<std::string>{},
                                             ui::MainWindow::Services{queue.get(), nullptr});
        if (options.designer) {
            designer = std::make_unique<ui::DesignerWindow>(*dm, form->lifecycle());
            form->setDesigner(designer.get());
        }
    }
    ~MainWindowProgram() {
        if (designer) form->setDesigner(nullptr);
        designer.reset();
        form.reset();
        queue->closePrintQueue();
        dm.reset();  // its operations may still reach the queue
    }
    MainWindowProgram(const MainWindowProgram&) = delete;
    MainWindowProgram& operator=(const MainWindowProgram&) = delete;

    void open(std::vector<std::string> names) {
        dm->logsToOpen = std::move(names);
        dm->operations().openLogWindows(dm->logsToOpen);
        form->updateCommands();
    }
    QAction* command(const char* name) const { return form->command(QString::fromLatin1(name)); }
};

}  // namespace kq::test
