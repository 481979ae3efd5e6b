// The program kq7: single instance, splash, data module, main window and
// designer, then the event loop until the main window closes.
//
// Options besides the log files to open:
//   --home DIR         program folder (else KQ7_HOME, else the executable's folder)
//   --no-pdf-printer   do not count PDF output as a printer
//   --screenshot FILE  save pictures of the splash, the main window, each menu
//                      opened and the help window, then exit

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "convert/ConversionEngine.h"
#include "core/Error.h"
#include "core/ProgramFolder.h"
#include "core/DataModule.h"
#include "logs/LogFiles.h"
#include "managers/ManagerDatabase.h"
#include "printqueue/PrintQueue.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/QtUserInterface.h"
#include "ui/shell/SingleInstance.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SplashWindow.h"

namespace {

using namespace kq;

struct Options {
    std::vector<std::string> arguments;  // without the program's own options
    bool noPdfPrinter = false;
    QString screenshot;
};

Options parseOptions(const std::vector<std::string>& all) {
    Options o;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == "--no-pdf-printer") {
            o.noPdfPrinter = true;
        } else if (all[i] == "--screenshot" && i + 1 < all.size()) {
            o.screenshot = QString::fromStdString(all[++i]);
        } else {
            o.arguments.push_back(all[i]);
        }
    }
    o.arguments = core::ProgramFolder::withoutHome(o.arguments);
    return o;
}

// A start-up failure: said on the terminal and, where a user can answer it,
// in a message box.
int fail(ui::QtUserInterface& ui, const std::string& text) {
    std::fprintf(stderr, "kq7: %s\n", text.c_str());
    if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
        QGuiApplication::platformName() != QLatin1String("minimal"))
        ui.error(text);
    return 1;
}

void pumpEvents(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

QString menuName(ui::MainWindow& form, int index) {
    return form.menuBar()->actions()[index]->text().remove('&').toLower();
}

// Pictures every menu opened, then the help window, then leaves through Exit.
void pictureMenus(ui::MainWindow& form, const QString& file, int index) {
    const QList<QAction*> menus = form.menuBar()->actions();
    if (index < menus.size()) {
        QMenu* menu = menus[index]->menu();
        if (menu && menus[index]->isEnabled()) {
            form.menuBar()->setActiveAction(menus[index]);
            QTimer::singleShot(400, &form, [&form, file, index, menu] {
                QString name = menuName(form, index);
                app::ScreenCapture::save(app::ScreenCapture::withSuffix(file, "-menu-" + name));
                menu->close();
                QTimer::singleShot(100, &form,
                                   [&form, file, index] { pictureMenus(form, file, index + 1); });
            });
        } else {
            pictureMenus(form, file, index + 1);
        }
        return;
    }
    if (index == menus.size()) {
        form.help().showContents();
        QTimer::singleShot(500, &form, [&form, file, index] {
            app::ScreenCapture::save(app::ScreenCapture::withSuffix(file, "-help"));
            form.help().close();
            pictureMenus(form, file, index + 1);
        });
        return;
    }
    form.exitAction()->trigger();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ui::MainWindow::kTitle));
    std::vector<std::string> all(argv + 1, argv + argc);
    const Options options = parseOptions(all);
    const auto home = core::ProgramFolder::resolve(
        all, std::getenv("KQ7_HOME"), QCoreApplication::applicationDirPath().toStdString());
    if (!home) {
        std::fprintf(stderr, "kq7: --home needs a folder\n");
        return 2;
    }

    // Another instance runs on this program folder: bring it to the front
    // and create nothing.
    const QString homeFolder = QString::fromStdString(home->string());
    if (ui::SingleInstance::activateRunningInstance(homeFolder)) return 0;
    ui::SingleInstance instance(homeFolder);
    if (!instance.listen())
        std::fprintf(stderr, "kq7: cannot watch for a second start (%s)\n",
                     qPrintable(ui::SingleInstance::serverName(homeFolder)));

    ui::QtUserInterface userInterface;
    ui::SplashWindow splash(ui::SplashWindow::Mode::Splash);
    splash.setSteps(4);
    splash.show();
    splash.setStatusText(QStringLiteral("Initialize Application..."));
    QApplication::processEvents();
    if (!options.screenshot.isEmpty()) {
        // Timers also fire inside the loops of question boxes, which would
        // otherwise wait for an answer nobody gives.
        QTimer::singleShot(300, &app, [&options] {
            app::ScreenCapture::save(app::ScreenCapture::withSuffix(options.screenshot, "-splash"));
        });
        // A question box is pictured once it has been up for a while, then
        // answered with its cancel button, however late it comes.
        auto* answerer = new QTimer(&app);
        QObject::connect(answerer, &QTimer::timeout, &app, [&options] {
            static QWidget* seen = nullptr;
            static int ticks = 0;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal != seen) {
                seen = modal;
                ticks = 0;
                return;
            }
            if (++ticks < 3) return;
            app::ScreenCapture::save(
                app::ScreenCapture::withSuffix(options.screenshot, "-question"));
            modal->close();
            seen = nullptr;
        });
        answerer->start(500);
    }

    core::DataModule::Operations operations;
    const bool pdfCounts = !options.noPdfPrinter;
    operations.printersInstalled = [pdfCounts] {
        return pdfCounts || !QPrinterInfo::availablePrinterNames().isEmpty();
    };
    operations.logFieldNamesOf = [] { return logs::LogFiles::fieldNames(); };
    operations.logFieldTitlesOf = [] { return logs::LogFiles::fieldTitles(); };
    // Declared before the data module, which closes the queue when it goes.
    std::unique_ptr<printqueue::PrintQueue> queue;
    std::unique_ptr<managers::ManagerDatabase> managerDatabase;
    std::unique_ptr<convert::ConversionEngine> engine;
    core::DataModule dm(*home, userInterface, operations);
    try {
        dm.create();
    } catch (const core::Error& e) {
        return fail(userInterface, e.what());
    }
    if (dm.shutDown && !dm.engineError().empty()) return fail(userInterface, dm.engineError());
    queue = std::make_unique<printqueue::PrintQueue>(dm.settings, userInterface);
    managerDatabase = std::make_unique<managers::ManagerDatabase>(dm.settings, userInterface);
    convert::ConversionSettings conversion;
    conversion.importDupes = dm.settings.importDuplicates;
    conversion.logPath = dm.settings.logFolder;
    conversion.tmpPath = dm.settings.tempFolder;
    conversion.adifCommentTag = dm.settings.adifCommentTag;
    engine = std::make_unique<convert::ConversionEngine>(userInterface, conversion);
    splash.step();

    bool closed = false;
    ui::MainWindow form(dm, options.arguments, {queue.get(), engine.get(), managerDatabase.get()});
    QObject::connect(&form, &ui::MainWindow::closed, &app, [&] {
        closed = true;
        QApplication::quit();
    });
    userInterface.setParentWidget(&form);
    userInterface.setStatusSink([&form](const QString& text) { form.showStatusMessage(text); });
    if (dm.shutDown) {
        // The print queue could not be opened; the window closes itself
        // rather than wait for an activation that may never come.
        form.close();
        return 1;
    }
    splash.step();

    std::unique_ptr<ui::DesignerWindow> designer;
    if (dm.printerAvailable) {
        splash.setStatusText(QStringLiteral("Initialize Label Designer..."));
        designer = std::make_unique<ui::DesignerWindow>(dm, form.lifecycle());
        form.setDesigner(designer.get());
        splash.step();
        // Showing a window makes it active, as the start-up expects, also
        // where no window manager does that.
        designer->show();
        designer->activateWindow();
    } else {
        splash.step();
    }

    form.show();
    form.activateWindow();
    // Kept above the other windows also where no window manager does it.
    splash.raise();
    splash.setStatusText(QString());
    splash.step();
    pumpEvents(1000);
    if (closed) return dm.shutDown ? 1 : 0;
    form.lifecycle().startUpFinished();
    splash.hide();

    QObject::connect(&instance, &ui::SingleInstance::activationRequested, &form, [&form] {
        form.showNormal();
        form.raise();
        form.activateWindow();
    });

    if (!options.screenshot.isEmpty()) {
        // Picture the windows as the user sees them, answer an open question
        // box with its cancel button, then leave through Exit.
        QTimer::singleShot(1000, &form, [&form, &options] {
            // The main window in front, as after a click on it.
            form.raise();
            form.activateWindow();
            QApplication::processEvents();
            app::ScreenCapture::save(options.screenshot);
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            QTimer::singleShot(200, &form,
                               [&form, &options] { pictureMenus(form, options.screenshot, 0); });
        });
    }
    const int result = app.exec();
    return result != 0 ? result : (dm.shutDown ? 1 : 0);
}
