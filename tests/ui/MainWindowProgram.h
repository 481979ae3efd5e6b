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
#include "core/TKQDM.h"
#include "core/TempFolder.h"
#include "logs/LogFixture.h"
#include "printqueue/PrintQueue.h"
#include "ui/QtApp.h"
#include "ui/TKQDesigner.h"
#include "ui/TKQForm.h"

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
    std::unique_ptr<core::TKQDM> dm;
    std::unique_ptr<printqueue::PrintQueue> queue;
    std::unique_ptr<ui::TKQForm> form;
    std::unique_ptr<ui::TKQDesigner> designer;

    explicit MainWindowProgram(const Options& options) {
        qtApp();
        core::TKQDM::Operations ops;
        ops.PrintersInstalled = [printers = options.printers] { return printers; };
        dm = std::make_unique<core::TKQDM>(home.path(), ui, ops);
        dm->create(options.today);
        ui.defaultAnswer = core::Answer::No;  // no sample log
        for (const auto& log : options.logs) logs.createLog(log.name, log.call, log.qsos);
        if (!options.logs.empty()) {
            dm->settings.KQLogPath = logs.folder();
            dm->LogCount = true;
        }
        queue = std::make_unique<printqueue::PrintQueue>(dm->settings, ui);
        form = std::make_unique<ui::TKQForm>(*dm, std::vector<std::string>{},
                                             ui::TKQForm::Services{queue.get(), nullptr});
        if (options.designer) {
            designer = std::make_unique<ui::TKQDesigner>(*dm, form->lifecycle());
            form->setDesigner(designer.get());
        }
    }
    ~MainWindowProgram() {
        if (designer) form->setDesigner(nullptr);
        designer.reset();
        form.reset();
        queue->ClosePrintQueue();
        dm.reset();  // its operations may still reach the queue
    }
    MainWindowProgram(const MainWindowProgram&) = delete;
    MainWindowProgram& operator=(const MainWindowProgram&) = delete;

    void open(std::vector<std::string> names) {
        dm->logsToOpen = std::move(names);
        dm->operations().OpenLogWindows(dm->logsToOpen);
        form->updateCommands();
    }
    QAction* command(const char* name) const { return form->command(QString::fromLatin1(name)); }
};

}  // namespace kq::test
