// The main window's printing commands on the designer's layout and the print
// queue: enabling, printing to a PDF file and the queue status.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <cstdio>
#include <filesystem>

#include "core/PrinterCalibration.h"
#include "core/ScriptedUserInterface.h"
#include "support/TempFolder.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "support/MainWindowProgram.h"
#include "ui/printing/PrintController.h"
#include "support/QtApp.h"
#include "support/QueueLabels.h"
#include "ui/designer/DesignerWindow.h"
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
    static Options options() {
        Options o;
        o.designer = true;
        return o;
    }
    Program() : MainWindowProgram(options()) {}
    void addLabels(int n) {
        kq::test::addQueueLabels(*queue, n);
        form->updateCommandStates();
    }
};

TEST(MainWindowPrintingTest, PrintCommandsNeedALayoutAndLabels) {
    Program p;
    ASSERT_NE(p.form->printController(), nullptr);
    p.addLabels(3);
    using C = MainCommand;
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
    ctl->askPdfFile = [&](const QString&) { return QString::fromStdString(pdf.string()); };
    ASSERT_TRUE(p.command(MainCommand::PrintLabels)->isEnabled());

    p.ui.answers = {Answer::Yes};  // empty the queue now
    p.command(MainCommand::PrintLabels)->trigger();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_EQ(p.queue->labelsInQueue(), 0);
    EXPECT_EQ(p.dm->labelsInQueue, 0);
    EXPECT_FALSE(p.command(MainCommand::PrintLabels)->isEnabled());
}

TEST(MainWindowPrintingTest, WithoutTheDesignerPrintingSaysItIsNotAvailable) {
    Program p;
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
    kq::core::PrinterCalibration(p.dm->ini()).write("PDF file", {0, 2, 100, 100.5});
    QAction* sheet = nullptr;
    for (QAction* a : p.designer->findChildren<QAction*>())
        if (a->text() == "Print calibration s&heet") sheet = a;
    ASSERT_NE(sheet, nullptr);
    sheet->trigger();
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    if (FILE* f = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        pclose(f);
    }
    EXPECT_NE(text.find("PDF file: offset 0 / 2 mm, scale 100 / 100.5 %"), std::string::npos)
        << text;
    EXPECT_NE(text.find("24"), std::string::npos);  // the last label's number
    EXPECT_TRUE(p.ui.shown.empty());
}

}  // namespace
