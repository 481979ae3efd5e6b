// The KQ Tools Wizard window driven offscreen: pages, captions and help
// topics, input list, cancel, write mode, fields and macros; and, disabled
// unless asked for, pictures of its pages during a real conversion.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "convert/ConversionEngine.h"
#include "convert/ConversionWizard.h"
#include "core/DataModule.h"
#include "core/IniFile.h"
#include "core/ScriptedUserInterface.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/convert/ConversionWizardDialog.h"

using kq::ui::ConversionWizardDialog;
namespace fs = std::filesystem;

namespace {

// The sample ADIF file is taken from the source tree; copy puts duplicates of it under home.
const QString kSample = QStringLiteral(KQ_SOURCE_DIR "/data/tmp/sample.adi");

// Lets the window paint while the engine works, and lets a test act then.
struct LiveUserInterface : kq::core::ScriptedUserInterface {
    // Set by a test for the span of one conversion and cleared after, so later event processing
    // runs without it.
    std::function<void()> duringWork;
    // The scripted base runs first, then Qt's pending events, then the hook, so the hook sees the
    // window as just painted.
    void processEvents() override {
        ScriptedUserInterface::processEvents();
        QApplication::processEvents();
        if (duringWork) duringWork();
    }
};

class WizardDialogTest : public ::testing::Test {
  protected:
    // SetUp builds dm, engine and wizard in that order, each from the one before; members are
    // destroyed in reverse, wizard first.
    kq::test::TempFolder home;
    LiveUserInterface ui;
    std::unique_ptr<kq::core::DataModule> dm;
    std::unique_ptr<kq::convert::ConversionEngine> engine;
    std::unique_ptr<kq::convert::ConversionWizard> wizard;

    void SetUp() override {
        kq::test::qtApp();
        dm = std::make_unique<kq::core::DataModule>(home.path(), ui);
        dm->create();
        kq::convert::ConversionSettings s;
        s.logPath = dm->settings.logFolder;
        s.tmpPath = dm->settings.tempFolder;
        // The engine works in the log and temp folders that dm's settings name.
        engine = std::make_unique<kq::convert::ConversionEngine>(ui, s);
        // The wizard shares dm's ini and settings, so values it remembers can be read back through
        // dm->ini().
        wizard =
            std::make_unique<kq::convert::ConversionWizard>(*engine, dm->ini(), dm->settings, ui);
    }

    static void chooseFormat(QComboBox* box, int number) {
        // findData gives -1 for an unknown number, which leaves the box with no selection.
        box->setCurrentIndex(box->findData(number));
    }

    // To the output page with the files added as ADIF.
    void toOutput(ConversionWizardDialog& d, const QStringList& files) {
        // Goes from the choice page to the input page, lists the files, then moves on.
        d.next();
        chooseFormat(d.inputFormatBox(), 45);
        d.addFiles(files);
        d.next();
        ASSERT_EQ(d.page(), ConversionWizardDialog::Output);
    }

    QString copy(const QString& name) const {
        const fs::path to = home / name.toStdString();
        // Overwrites an earlier copy of the same name, so a test may copy twice.
        fs::copy_file(kSample.toStdString(), to, fs::copy_options::overwrite_existing);
        return QString::fromStdString(to.string());
    }
};

TEST_F(WizardDialogTest, PagesCaptionsAndHelpTopics) {
    ConversionWizardDialog d(*wizard);
    struct Step {
        std::function<void()> act;
        ConversionWizardDialog::Page page;
        const char* caption;
        const char* topic;
    };
    // The steps run in order on one dialog, each building on the last. The second next stays on
    // Input because no file is listed.
    const std::vector<Step> steps = {
        {[] {}, ConversionWizardDialog::Choose, "KQ Tools Wizard", "tools01"},
        {[&] { d.next(); }, ConversionWizardDialog::Input, "KQ Tools Wizard - Choose Input Log(s)",
         "tools02"},
        {[&] { d.next(); }, ConversionWizardDialog::Input,  // nothing listed yet
         "KQ Tools Wizard - Choose Input Log(s)", "tools02"},
        {[&] {
             d.addFiles({kSample});
             d.next();
         },
         ConversionWizardDialog::Output, "KQ Tools Wizard - Choose Output Log", "tools03"},
        {[&] {
             // Two backs from Output reach Choose, and row 1 there leads to Macros.
             d.back();
             d.back();
             d.choiceList()->setCurrentRow(1);
             d.next();
         },
         ConversionWizardDialog::Macros, "KQ Tools Wizard - Log Macros", "tools07"},
        {[&] { d.back(); }, ConversionWizardDialog::Choose, "KQ Tools Wizard", "tools01"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(d.page(), s.page) << s.caption;
        EXPECT_EQ(d.windowTitle(), s.caption);
        EXPECT_EQ(d.helpTopic(), s.topic);
    }
    // Topics not reached above, such as the fields and write mode pages, must still have help
    // files.
    for (const char* topic :
         {"tools01", "tools02", "tools03", "tools04", "tools05", "tools06", "tools07"})
        EXPECT_TRUE(
            fs::exists(fs::path(KQ_SOURCE_DIR "/data/help") / (std::string(topic) + ".html")))
            << topic;
}

TEST_F(WizardDialogTest, InputListTotalsAndWrongExtension) {
    ConversionWizardDialog d(*wizard);
    d.next();
    chooseFormat(d.inputFormatBox(), 45);
    const QString txt = copy("sample.txt");
    // The second copy of the sample is listed once, and the .txt file is refused with a message
    // naming the extension wanted.
    d.addFiles({kSample, kSample, txt});
    EXPECT_EQ(d.inputList()->count(), 1);
    EXPECT_EQ(ui.texts().back(), "Wrong file extension: .txt\n\rChange it to: .adi");
    EXPECT_EQ(d.inputList()->item(0)->text(), "sample.adi");
    // The output name comes from the first input, with .kq7.
    EXPECT_EQ(d.fileNameEdit()->text(), "sample.kq7");
    // A file dropped from the desktop is added like a chosen one.
    d.show();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(copy("second.adi"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The viewport must accept the drag enter before the drop counts; show makes the list a
    // visible target.
    QApplication::sendEvent(d.inputList()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.inputList()->viewport(), &drop);
    EXPECT_EQ(d.inputList()->count(), 2);
    // Two copies of the sample at 320 QSOs each give 640.
    EXPECT_EQ(wizard->totalText(), "640 QSOs");
}

TEST_F(WizardDialogTest, CancelStopsBetweenFilesAndReturnsToTheInputPage) {
    ConversionWizardDialog d(*wizard);
    toOutput(d, {kSample, copy("second.adi")});
    d.fileNameEdit()->setText("merged");
    d.callEdit()->setText("Q9LUM");
    // The hook clicks the visible Cancel button only once the protocol page shows, which stops the
    // engine while it works.
    ui.duringWork = [&] {
        for (auto* b : d.findChildren<QPushButton*>())
            if (b->text() == "&Cancel" && !b->isHidden() &&
                d.page() == ConversionWizardDialog::Protocol)
                b->click();
    };
    d.startConversion();
    // Cleared so that later event processing cannot click again.
    ui.duringWork = nullptr;
    EXPECT_EQ(ui.texts().back(), "Import aborted.");
    EXPECT_EQ(d.page(), ConversionWizardDialog::Input);
    ASSERT_EQ(d.inputList()->count(), 1);  // the file read has left the list
    EXPECT_EQ(d.inputList()->item(0)->text(), "second.adi");
    // Nothing is written under the cancelled output name.
    EXPECT_FALSE(fs::exists(fs::path(dm->settings.logFolder) / "merged.kq7"));
}

TEST_F(WizardDialogTest, ExistingLogGoesThroughTheWriteModePage) {
    {
        ConversionWizardDialog d(*wizard);
        toOutput(d, {kSample});
        d.callEdit()->setText("Q9LUM");
        d.startConversion();
        ASSERT_EQ(d.page(), ConversionWizardDialog::Protocol);
        // With no name typed, the log takes the input's name.
        EXPECT_EQ(d.writtenLog(), "sample");
        EXPECT_EQ(d.outputSumLabel()->text(), "320 QSOs written");
        d.nextConversionButton()->click();
        EXPECT_EQ(d.page(), ConversionWizardDialog::Input);
        // Next conversion empties the input list.
        EXPECT_EQ(d.inputList()->count(), 0);
        // Accepting stores the last input type and call in the shared ini read below.
        d.accept();
    }
    EXPECT_EQ(dm->ini().readString("Convert", "LastInputType", ""), "45");
    EXPECT_EQ(dm->ini().readString("Convert", "OutputLogCall", ""), "Q9LUM");

    ConversionWizardDialog d(*wizard);
    toOutput(d, {kSample});
    EXPECT_EQ(d.callEdit()->text(), "Q9LUM");  // the remembered call
    // sample.kq7 now exists, so the wizard asks how to write into it.
    d.startConversion();
    ASSERT_EQ(d.page(), ConversionWizardDialog::WriteMode);
    EXPECT_EQ(d.windowTitle(), "KQ Tools Wizard - Write Mode");
    EXPECT_EQ(d.helpTopic(), "tools05");
    EXPECT_EQ(d.writeModeButton(1)->text(),
              "Append/Update log: DO &NOT update destination records.");
    // Button 1 keeps the existing records, so every sample QSO is a dupe of the first run.
    d.writeModeButton(1)->setChecked(true);
    d.startConversion();
    ASSERT_EQ(d.page(), ConversionWizardDialog::Protocol);
    QStringList lines;
    for (int i = 0; i < d.protocolList()->count(); ++i) lines << d.protocolList()->item(i)->text();
    EXPECT_EQ(lines,
              (QStringList{"Reading: sample.kq7", "Reading: sample.adi", "Writing: sample.kq7",
                           "         320 dupes ignored.", "Finished."}));
    // 640 read: 320 from the existing log plus 320 from the ADIF file.
    EXPECT_EQ(d.inputSumLabel()->text(), "640 QSOs read OK of 640");
}

TEST_F(WizardDialogTest, FieldsPageOrdersTheXmlExportAndAMacroRepeatsIt) {
    const QString macro =
        QString::fromStdString((fs::path(dm->settings.userFolder) / "weekly.kqm").string());
    {
        ConversionWizardDialog d(*wizard);
        toOutput(d, {kSample});
        chooseFormat(d.outputFormatBox(), 46);
        d.callEdit()->setText("Q9LUM");
        d.folderEdit()->setText(QString::fromStdString(home.str()));
        // The chooser returns this path instead of asking.
        d.setMacroChooser([&] { return macro; });
        // Saving before the run records these output settings in weekly.kqm.
        d.saveMacro();
        d.startConversion();
        // This output format stops at the fields page before writing.
        ASSERT_EQ(d.page(), ConversionWizardDialog::Fields);
        EXPECT_EQ(d.helpTopic(), "tools04");
        QListWidget* fields = d.fieldList();
        ASSERT_EQ(fields->count(), 17);
        EXPECT_EQ(fields->item(0)->text(), "Call");
        // MODE first, BAND not exported.
        for (int i = 0; i < fields->count(); ++i)
            if (fields->item(i)->data(Qt::UserRole).toString() == "BAND")
                fields->item(i)->setCheckState(Qt::Unchecked);
        // takeItem and insertItem move MODE to the top; the list order becomes the export order.
        for (int i = 0; i < fields->count(); ++i)
            if (fields->item(i)->data(Qt::UserRole).toString() == "MODE")
                fields->insertItem(0, fields->takeItem(i));
        d.startConversion();
        ASSERT_EQ(d.page(), ConversionWizardDialog::Protocol);
    }
    const std::string xml = kq::test::readFile(home / "sample.xml");
    EXPECT_EQ(xml.find("<BAND>"), std::string::npos);
    EXPECT_LT(xml.find("<MODE>"), xml.find("<CALL>"));
    const std::string options = kq::test::readFile(fs::path(dm->settings.userFolder) / "xml.kqeo");
    // The field choice is also stored as export options, MODE first.
    EXPECT_NE(options.find("[Fields]\r\nMODE=1\r\nCALL=1"), std::string::npos) << options;

    // The XML is removed so the macro has to write it again.
    fs::remove(home / "sample.xml");
    ConversionWizardDialog d(*wizard);
    d.choiceList()->setCurrentRow(1);
    d.next();
    // The one macro saved above is listed without its extension.
    ASSERT_EQ(d.macroList()->count(), 1);
    EXPECT_EQ(d.macroList()->item(0)->text(), "weekly");
    d.macroList()->setCurrentRow(0);
    d.performMacro();
    ASSERT_EQ(d.page(), ConversionWizardDialog::Protocol);
    // The macro run gives the same bytes as the guided run.
    EXPECT_EQ(kq::test::readFile(home / "sample.xml"), xml);
    d.nextConversionButton()->click();
    // After a macro, next conversion returns to the macros page.
    EXPECT_EQ(d.page(), ConversionWizardDialog::Macros);
}

// Pictures of every page during a real conversion of the sample ADIF file:
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='WizardDialogTest.DISABLED_*'
TEST_F(WizardDialogTest, DISABLED_Screenshots) {
    const QString dir = kq::test::screenshotFolder("wizard");
    auto grab = [&](QWidget& w, const char* name) {
        // A few rounds of events let the page lay out and paint before the grab.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + "/" + name + ".png")) << name;
    };
    {
        ConversionWizardDialog d(*wizard);
        d.show();
        grab(d, "wizard-1-choose");
        d.next();
        chooseFormat(d.inputFormatBox(), 45);
        d.addFiles({kSample});
        grab(d, "wizard-2-input");
        d.next();
        d.callEdit()->setText("Q9LUM");
        d.dateFromEdit()->setText("2019.01.01");
        grab(d, "wizard-3-output");
        d.setMacroChooser([&] {
            return QString::fromStdString(
                (fs::path(dm->settings.userFolder) / "sample import.kqm").string());
        });
        d.saveMacro();
        bool grabbed = false;
        ui.duringWork = [&] {
            // Grabs once, on the protocol page after 100 QSOs are read; the flag stops later
            // calls.
            if (grabbed || d.page() != ConversionWizardDialog::Protocol || engine->qsosRead < 100)
                return;
            grabbed = true;
            // as long as a slow conversion lets the progress timer run
            QThread::msleep(150);
            grab(d, "wizard-6-converting");
        };
        d.startConversion();
        ui.duringWork = nullptr;
        grab(d, "wizard-6-finished");
        d.accept();
    }
    // A fresh dialog on the same wizard; the sample.kq7 written above sends the run to the write
    // mode page.
    ConversionWizardDialog d(*wizard);
    d.show();
    d.next();
    d.addFiles({kSample});
    d.next();
    d.startConversion();
    grab(d, "wizard-5-write-mode");
    d.back();
    // Back from write mode, then the output format whose run stops at the fields page.
    chooseFormat(d.outputFormatBox(), 46);
    d.folderEdit()->setText(QString::fromStdString(home.str()));
    d.startConversion();
    grab(d, "wizard-4-fields");
    d.back();
    d.back();
    d.back();
    // Three steps back, row 1 of the choice list leads to the macros page, where the macro saved
    // above stands.
    d.choiceList()->setCurrentRow(1);
    d.next();
    d.macroList()->setCurrentRow(0);
    grab(d, "wizard-7-macros");
}

}  // namespace
