#pragma once
// A started program for tests that drive the main window: a program folder
// with its data module, the print queue, the main window and, when asked
// for, the label designer, the manager database and a log folder with logs.

#include <QAction>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "convert/ConversionEngine.h"
#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "managers/ManagerDatabase.h"
#include "printqueue/PrintQueue.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/QtUserInterface.h"

namespace kq::test {

// Scripted answers, and a step the test runs once, the next time the
// program lets events run. With escapeKeys the Escape presses are the real
// ones, latched by the program's own key watcher.
struct ProgramUserInterface : core::ScriptedUserInterface {
    std::function<void()> onEvents;
    std::unique_ptr<ui::QtUserInterface> escapeKeys;
    void processEvents() override {
        ScriptedUserInterface::processEvents();
        if (auto step = std::exchange(onEvents, nullptr)) step();
    }
    bool escapePressed() override {
        return escapeKeys ? escapeKeys->escapePressed() : ScriptedUserInterface::escapePressed();
    }
    void forgetEscape() override {
        if (escapeKeys)
            escapeKeys->forgetEscape();
        else
            ScriptedUserInterface::forgetEscape();
    }
};

struct MainWindowProgram {
    struct Log {
        std::string name;
        std::string call;
        std::vector<Qso> qsos;
    };
    struct Options {
        bool printers = true;
        core::DateTime today = core::DateTime::today();
        std::string iniText;    // kq7.ini as it is before the start
        std::vector<Log> logs;  // created before the window starts
        bool queue = true;      // the window gets a print queue
        bool managers = false;  // the window gets the manager database
        bool designer = false;
        bool engine = false;         // the window gets a conversion engine
        bool realEscapeKey = false;  // Escape presses come from key events
        // Runs after the data module is made and before the window starts.
        std::function<void(MainWindowProgram&)> prepare;
    };

    TempFolder home;
    LogFolder logs;
    ProgramUserInterface ui;
    std::unique_ptr<core::DataModule> dm;
    // The tables outlive the data module, which closes them when it goes.
    std::unique_ptr<printqueue::PrintQueue> queue;
    std::unique_ptr<managers::ManagerDatabase> managers;
    std::unique_ptr<convert::ConversionEngine> engine;
    std::unique_ptr<ui::MainWindow> form;
    std::unique_ptr<ui::DesignerWindow> designer;

    explicit MainWindowProgram(const Options& options) {
        qtApp();
        if (options.realEscapeKey) ui.escapeKeys = std::make_unique<ui::QtUserInterface>();
        if (!options.iniText.empty()) writeFile(home / "kq7.ini", options.iniText);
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
        if (options.prepare) options.prepare(*this);
        if (options.queue) queue = std::make_unique<printqueue::PrintQueue>(dm->settings, ui);
        if (options.managers)
            managers = std::make_unique<managers::ManagerDatabase>(dm->settings, ui);
        if (options.engine) {
            convert::ConversionSettings s;
            s.logPath = dm->settings.logFolder;
            s.tmpPath = dm->settings.tempFolder;
            engine = std::make_unique<convert::ConversionEngine>(ui, s);
        }
        form = std::make_unique<ui::MainWindow>(
            *dm, std::vector<std::string>{},
            ui::MainWindow::Services{queue.get(), engine.get(), managers.get()});
        if (options.designer) {
            designer = std::make_unique<ui::DesignerWindow>(*dm, form->lifecycle());
            form->setDesigner(designer.get());
        }
    }
    ~MainWindowProgram() {
        if (designer) form->setDesigner(nullptr);
        designer.reset();
        form.reset();
        if (queue) queue->closePrintQueue();
        dm.reset();  // its operations may still reach the queue
    }
    MainWindowProgram(const MainWindowProgram&) = delete;
    MainWindowProgram& operator=(const MainWindowProgram&) = delete;

    void open(std::vector<std::string> names) {
        dm->logsToOpen = std::move(names);
        dm->operations().openLogWindows(dm->logsToOpen);
        form->updateCommands();
    }
    QAction* command(ui::MainCommand id) const { return form->command(id); }
};

}  // namespace kq::test
