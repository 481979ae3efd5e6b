// The main window's printing commands on the designer's layout and the print
// queue: enabling, printing to a PDF file and the queue status.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/PrinterCalibration.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "support/MainWindowProgram.h"
#include "support/QtApp.h"
#include "support/QueueLabels.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/designer/DesignerWindow.h"
#include "ui/printing/PrintController.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/PrintPreviewWindow.h"
#include "ui/shell/MainWindow.h"

using kq::core::Answer;
using kq::core::ScriptedUserInterface;
using kq::core::DataModule;
using kq::test::TempFolder;
using kq::ui::MainCommand;
using kq::ui::MainWindow;
using kq::ui::commandSpec;

namespace {

namespace fs = std::filesystem;

// A started program with its print queue and the designer.
struct Program : kq::test::MainWindowProgram {
    // Turns on the designer, which owns the layout these printing commands print, and passes
    // realEscapeKey on unchanged.
    static Options options(bool realEscapeKey = false) {
        Options o;
        o.designer = true;
        o.realEscapeKey = realEscapeKey;
        return o;
    }
    explicit Program(bool realEscapeKey = false) : MainWindowProgram(options(realEscapeKey)) {}
    // Refreshes the command states after adding, so the enabling checks that follow see the new
    // queue count.
    void addLabels(int n) {
        kq::test::addQueueLabels(*queue, n);
        form->updateCommandStates();
    }
    // Prints to this PDF file from now on.
    fs::path printToPdf() {
        auto* ctl = form->printController();
        ctl->printer().setOutputFormat(QPrinter::PdfFormat);
        const fs::path pdf = home.path() / "labels.pdf";
        // The lambda captures the path by value, so it stays valid after this helper returns; its
        // QString argument is ignored, so no file dialog can come up.
        ctl->askPdfFile = [pdf](const QString&) { return QString::fromStdString(pdf.string()); };
        return pdf;
    }
    // Walks the queue table from first to eof and leaves its cursor there; each row whose XTRA3
    // reads "printed" adds 1, because the bool converts to 0 or 1.
    int printedMarks() {
        int n = 0;
        auto& t = queue->table();
        for (t.first(); !t.eof(); t.next()) n += t.fieldText("XTRA3") == "printed";
        return n;
    }
};

// Runs step once the dialog that find returns is up and waits for the user
// in its own event loop (checked every 10 ms).
void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> step) {
    // The timer's parent is qApp, so it outlives this call and is freed by its own deleteLater
    // once step has run.
    auto* poll = new QTimer(qApp);
    // The loop level is taken before the command is triggered; a higher level later means the
    // dialog's own exec loop is running, so step runs inside it and the trigger returns once step
    // closes the dialog.
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(poll, &QTimer::timeout, [=, find = std::move(find), step = std::move(step)] {
        QWidget* w = find();
        // Until find gives a visible widget inside a deeper loop, the timer keeps polling every 10
        // ms without limit.
        if (!w || !w->isVisible() || QThread::currentThread()->loopLevel() <= level) return;
        poll->stop();
        poll->deleteLater();
        step(w);
    });
    poll->start(10);
}

void pressEscape(QWidget* w) {
    // Only a key press is sent, with no release; sendEvent delivers it at once instead of queueing
    // it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Pages of a PDF as poppler's pdfinfo counts them.
int pdfPages(const fs::path& pdf) {
    // Errors from pdfinfo are discarded, so a missing tool or an unreadable file gives -1, as does
    // a failed popen.
    const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    int pages = -1;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    pclose(pipe);
    return pages;
}

TEST(MainWindowPrintingTest, PrintCommandsNeedALayoutAndLabels) {
    Program p;
    ASSERT_NE(p.form->printController(), nullptr);
    p.addLabels(3);
    using C = MainCommand;
    // Labels alone are not enough: with no layout loaded these commands stay disabled.
    for (MainCommand id : {C::PrintLabels, C::PrintPreview, C::QueueStatus})
        EXPECT_FALSE(p.command(id)->isEnabled()) << commandSpec(id).objectName;

    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    p.form->updateCommands();
    for (MainCommand id : {C::PrintLabels, C::PrintPreview, C::QueueStatus, C::PrinterSetup})
        EXPECT_TRUE(p.command(id)->isEnabled()) << commandSpec(id).objectName;

    // The queue status speaks of the labels queued; a click on panel 5 asks too.
    p.command(MainCommand::QueueStatus)->trigger();
    ASSERT_FALSE(p.ui.shown.empty());
    EXPECT_EQ(p.ui.shown.back().kind, kq::core::MessageKind::Information);
    // Only checks that the digit 3 of the three queued labels appears somewhere in the text.
    EXPECT_NE(p.ui.shown.back().text.find('3'), std::string::npos);
    const auto before = p.ui.shown.size();
    p.form->clickStatusPanel(5);
    EXPECT_EQ(p.ui.shown.size(), before + 1);
}

TEST(MainWindowPrintingTest, CtrlPPrintsToPdfAndEmptiesTheQueueOnYes) {
    Program p;
    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    p.addLabels(5);
    auto* ctl = p.form->printController();
    ctl->printer().setOutputFormat(QPrinter::PdfFormat);
    const fs::path pdf = p.home.path() / "labels.pdf";
    // Captures pdf by reference, which works only because the local lives until the test ends.
    ctl->askPdfFile = [&](const QString&) { return QString::fromStdString(pdf.string()); };
    ASSERT_TRUE(p.command(MainCommand::PrintLabels)->isEnabled());

    // The scripted Yes answers the question asked after printing, so the queue is emptied both in
    // the queue and in the data module's count.
    p.ui.answers = {Answer::Yes};  // empty the queue now
    p.command(MainCommand::PrintLabels)->trigger();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_EQ(p.queue->labelsInQueue(), 0);
    EXPECT_EQ(p.dm->labelsInQueue, 0);
    EXPECT_FALSE(p.command(MainCommand::PrintLabels)->isEnabled());
}

// The sample layout puts 30 labels on two sheets.
TEST(MainWindowPrintingTest, EscapeThatClosedThePreviewDoesNotStopTheNextPrint) {
    Program p(true);
    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    p.addLabels(30);
    const fs::path pdf = p.printToPdf();
    // Installed before the trigger, because PrintPreview does not return until the preview's loop
    // ends; Escape closes the preview, and the window must then be gone with no message shown.
    whenShown([&]() -> QWidget* { return p.form->printController()->previewWindow(); },
              pressEscape);
    p.command(MainCommand::PrintPreview)->trigger();
    ASSERT_EQ(p.form->printController()->previewWindow(), nullptr);
    EXPECT_TRUE(p.ui.shown.empty());

    p.ui.answers = {Answer::No};  // keep the printed labels in the queue
    p.command(MainCommand::PrintLabels)->trigger();
    // The sample sheet holds 24 labels, so 30 labels fill sheet 1 with 24 and sheet 2 with 6: two
    // pages.
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_EQ(p.printedMarks(), 30);
    EXPECT_EQ(p.ui.texts(), (std::vector<std::string>{"Empty label print queue now?"}));
}

TEST(MainWindowPrintingTest, EscapeDuringThePrintCancelsAndSaysSo) {
    Program p(true);
    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    p.addLabels(30);
    p.printToPdf();
    // Escape in the progress window as soon as it shows, before the first
    // sheet is done.
    struct EscapeOnProgress : QObject {
        // Sees every object's events, because it is installed on the application; only a
        // QProgressDialog's Show triggers Escape, and returning false lets the Show go on as
        // normal.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show)
                if (auto* progress = qobject_cast<QProgressDialog*>(watched)) pressEscape(progress);
            return false;
        }
    } escapeOnProgress;
    // The filter must be removed before it goes out of scope at the end of the test.
    qApp->installEventFilter(&escapeOnProgress);
    p.command(MainCommand::PrintLabels)->trigger();
    qApp->removeEventFilter(&escapeOnProgress);
    EXPECT_EQ(p.printedMarks(), 0);
    // Cancelling marks nothing as printed and keeps all 30 labels queued; the message names 2
    // sheets, as 30 labels need.
    EXPECT_EQ(p.queue->labelsInQueue(), 30);
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].kind, kq::core::MessageKind::Information);
    EXPECT_EQ(p.ui.shown[0].text, "Printing cancelled after sheet 1 of 2; the queue is unchanged");
}

QWidget* optionsDialog() {
    // Gives null for any other modal widget, so whenShown keeps polling until this dialog is
    // active.
    return qobject_cast<kq::ui::PrintOptionsDialog*>(QApplication::activeModalWidget());
}

// 20 labels from position 10 of a 24-label sheet take two sheets: panel 5,
// the F12 dialog and Ctrl+Q agree.
TEST(MainWindowPrintingTest, LabelCountPanelFollowsTheStartPositionOfF12) {
    // With start position 10, the first 24-label sheet takes positions 10 to 24, which is 15
    // labels; the other 5 go on a second sheet, so 2 pages where 20 labels from position 1 fit on
    // one.
    Program p;
    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    p.dm->logsInFolder = true;  // F12 needs a log
    p.addLabels(20);
    // The panel text is compared exactly, including its leading and trailing spaces and "page"
    // against "pages".
    EXPECT_EQ(p.form->statusPanel(5)->text(), " 20 labels  = 1 page ");
    ASSERT_TRUE(p.command(MainCommand::PrintOptions)->isEnabled());

    QString dialogPages;
    whenShown(optionsDialog, [&](QWidget* w) {
        auto* d = static_cast<kq::ui::PrintOptionsDialog*>(w);
        d->startField()->setValue(10);
        dialogPages = d->pagesText()->text();
        d->accept();
    });
    p.command(MainCommand::PrintOptions)->trigger();
    EXPECT_EQ(dialogPages, "2 page(s) to print");
    EXPECT_EQ(p.form->statusPanel(5)->text(), " 20 labels  = 2 pages ");
    p.command(MainCommand::QueueStatus)->trigger();
    // rfind with position 0 can only match at the start, so this checks for a prefix.
    EXPECT_EQ(p.ui.shown.back().text.rfind("There are 20 labels = 2 page(s)", 0), 0u)
        << p.ui.shown.back().text;

    // F12 of the designer changes the same options.
    whenShown(optionsDialog, [](QWidget* w) {
        auto* d = static_cast<kq::ui::PrintOptionsDialog*>(w);
        d->startField()->setValue(1);
        d->accept();
    });
    // The designer's own options command opens the same dialog; start 1 puts all 20 labels back on
    // one page.
    p.designer->printOptions();
    EXPECT_EQ(p.form->statusPanel(5)->text(), " 20 labels  = 1 page ");
}

// The screen (under a window manager: xvfb-run with openbox and
// QT_QPA_PLATFORM=xcb) while F12 is open and after it, with 20 labels
// from position 10.
TEST(MainWindowPrintingTest, DISABLED_StatusBarAfterF12Screenshot) {
    const QString dir = kq::test::screenshotFolder("printing");
    // Processes events for 500 ms so the window manager can map and draw. Under xcb, grabWindow(0)
    // takes the whole screen, including dialogs and frames; other platforms grab only the widget.
    const auto picture = [](QWidget& w, const QString& file) {
        // The window manager maps and draws the windows in its own time.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
        QScreen* screen = QGuiApplication::primaryScreen();
        const bool real = QGuiApplication::platformName() == QLatin1String("xcb");
        EXPECT_TRUE((real ? screen->grabWindow(0) : w.grab()).save(file));
    };
    Program p;
    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    p.dm->logsInFolder = true;
    p.addLabels(20);
    // A fixed size and an activated window keep the pictures comparable from run to run.
    p.form->resize(1000, 600);
    p.form->show();
    p.form->raise();
    p.form->activateWindow();
    picture(*p.form, dir + "/status-before-f12.png");
    whenShown(optionsDialog, [&](QWidget* w) {
        static_cast<kq::ui::PrintOptionsDialog*>(w)->startField()->setValue(10);
        picture(*w, dir + "/f12-dialog.png");
        static_cast<QDialog*>(w)->accept();
    });
    p.command(MainCommand::PrintOptions)->trigger();
    picture(*p.form, dir + "/status-after-f12.png");
    EXPECT_EQ(p.form->statusPanel(5)->text(), " 20 labels  = 2 pages ");
}

TEST(MainWindowPrintingTest, WithoutTheDesignerPrintingSaysItIsNotAvailable) {
    Program p;
    // Without a designer the main window has no print controller, and printLabels answers with a
    // message instead.
    p.form->setDesigner(nullptr);
    EXPECT_EQ(p.form->printController(), nullptr);
    p.form->printLabels();
    ASSERT_FALSE(p.ui.shown.empty());
    EXPECT_NE(p.ui.shown.back().text.find("not available yet"), std::string::npos);
}

TEST(MainWindowPrintingTest, DesignerPrintsTheCalibrationSheetWithThePrintersCorrections) {
    Program p;
    ASSERT_TRUE(p.designer->loadLayoutFile(KQ_SOURCE_DIR "/data/layouts/sample.kqd"));
    auto* ctl = p.form->printController();
    ctl->printer().setOutputFormat(QPrinter::PdfFormat);
    const fs::path pdf = p.home.path() / "sheet.pdf";
    ctl->askPdfFile = [&](const QString&) { return QString::fromStdString(pdf.string()); };
    // Stores corrections for the printer named "PDF file", the name the sheet is expected to print
    // next to the values.
    kq::core::PrinterCalibration(p.dm->ini()).write("PDF file", {0, 2, 100, 100.5});
    QAction* sheet = nullptr;
    for (QAction* a : p.designer->findChildren<QAction*>())
        if (a->text() == "Print calibration s&heet") sheet = a;
    ASSERT_NE(sheet, nullptr);
    sheet->trigger();
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    // pdftotext writes to stdout because of "-"; if popen fails, text stays empty and the finds
    // below fail.
    if (FILE* f = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        char buf[4096];
        // Appends chunk by chunk until fread returns 0 at the end of the output.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        pclose(f);
    }
    EXPECT_NE(text.find("PDF file: offset 0 / 2 mm, scale 100 / 100.5 %"), std::string::npos)
        << text;
    EXPECT_NE(text.find("24"), std::string::npos);  // the last label's number
    // The sheet prints without any message or question to the user.
    EXPECT_TRUE(p.ui.shown.empty());
}

}  // namespace
