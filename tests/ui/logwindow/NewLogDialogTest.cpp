/*
 * Drives the new-log dialog, which takes an ADIF file, a call and a log name and runs the
 * conversion engine to make a log. The fixture gives each test empty log and tmp folders and an
 * engine pointed at them. A scripted user interface records every message shown and hands out
 * queued answers to questions. The last test covers the ADIF import options dialog, which edits a
 * tag string in place.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "convert/ConversionEngine.h"
#include "core/ScriptedUserInterface.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/convert/AdifImportOptionsDialog.h"
#include "ui/logwindow/NewLogDialog.h"

using kq::core::Answer;
using kq::ui::NewLogDialog;
namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(KQ_SOURCE_DIR) + "/data/tmp/sample.adi";

// Sends key presses only, with key code 0 and the character as event text; the line edit inserts
// that text and applies its input rules to it.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class NewLogDialogTest : public ::testing::Test {
  protected:
    kq::test::TempFolder dir;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<kq::convert::ConversionEngine> engine;

    void SetUp() override {
        // The Qt application must exist before the engine and dialogs; the folders must exist
        // before the engine is given their paths.
        kq::test::qtApp();
        fs::create_directories(dir / "log");
        fs::create_directories(dir / "tmp");
        kq::convert::ConversionSettings s;
        s.logPath = (dir / "log").string();
        s.tmpPath = (dir / "tmp").string();
        engine = std::make_unique<kq::convert::ConversionEngine>(ui, s);
    }
    // The full log path without extension, which is the form result() returns.
    QString logPath(const char* name) const {
        return QString::fromStdString((dir / "log" / name).string());
    }
};

TEST_F(NewLogDialogTest, CallDecidesWhetherStartIsEnabled) {
    // Given a file up front, the dialog disables Browse, shows only the file name and takes the
    // log name from its base name.
    NewLogDialog form(*engine, ui, QString::fromStdString(kSample));
    EXPECT_FALSE(form.browseButton()->isEnabled());
    EXPECT_EQ(form.adifEdit()->text(), "sample.adi");
    EXPECT_EQ(form.nameEdit()->text(), "sample");
    type(form.callEdit(), "q9");
    EXPECT_EQ(form.callEdit()->text(), "Q9");
    // Two characters, "Q9", are not enough for Start, while "1A/" is.
    EXPECT_FALSE(form.startButton()->isEnabled());
    type(form.callEdit(), "-_ ");  // refused characters
    EXPECT_EQ(form.callEdit()->text(), "Q9");
    form.callEdit()->clear();
    type(form.callEdit(), "1a/");
    EXPECT_EQ(form.callEdit()->text(), "1A/");
    EXPECT_TRUE(form.startButton()->isEnabled());
    type(form.callEdit(), "ABCDEFGHIJKLMNOPQRS");
    // Of 19 typed letters only 16 are kept.
    EXPECT_EQ(form.callEdit()->text().size(), 16);
}

TEST_F(NewLogDialogTest, NameBecomesTheBareNameInTheLogFolder) {
    NewLogDialog form(*engine, ui);
    // Replaces the file dialog, so browse() takes the sample path without any window.
    form.setFileChooser([] { return QString::fromStdString(kSample); });
    form.browse();
    EXPECT_EQ(form.nameEdit()->text(), "sample");
    // Folder and extension are dropped: "/somewhere/else/MyLog.txt" becomes MyLog in the log
    // folder, with no message shown.
    form.nameEdit()->setText("/somewhere/else/MyLog.txt");
    form.nameEditingFinished();
    EXPECT_EQ(form.nameEdit()->text(), logPath("MyLog"));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(NewLogDialogTest, ConversionMakesTheLogAndReturnsItsPath) {
    NewLogDialog form(*engine, ui, QString::fromStdString(kSample));
    type(form.callEdit(), "Q9LUM");
    form.startConversion();
    // After a successful run Start is hidden, Close is shown, the progress bar is hidden and the
    // dialog returns to kHeight.
    EXPECT_EQ(form.result(), logPath("sample").toStdString());
    EXPECT_TRUE(fs::exists(dir / "log" / "sample.kq7"));
    EXPECT_FALSE(form.startButton()->isVisible());
    EXPECT_FALSE(form.closeButton()->isHidden());
    EXPECT_TRUE(form.progressBar()->isHidden());
    EXPECT_EQ(form.height(), NewLogDialog::kHeight);
}

TEST_F(NewLogDialogTest, ExistingLogIsReplacedOnlyAfterYes) {
    std::ofstream(dir / "log" / "mine.kq7") << "not a real log";
    NewLogDialog form(*engine, ui, QString::fromStdString(kSample));
    type(form.callEdit(), "Q9LUM");
    form.nameEdit()->setText("Mine");
    // Two answers are queued: one for leaving the name field and one for the first start.
    ui.answers = {Answer::Cancel, Answer::Cancel};
    form.nameEditingFinished();
    ASSERT_EQ(ui.texts(), std::vector<std::string>{"Log exists! Overwrite?"});
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Warning);
    EXPECT_EQ(ui.shown[0].buttons, kq::core::ButtonYes | kq::core::ButtonCancel);
    form.nameEditingFinished();  // leaving the field again asks nothing new
    EXPECT_EQ(ui.shown.size(), 1u);

    form.startConversion();  // asked again; Cancel keeps the log
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(form.result(), "");
    EXPECT_FALSE(form.startButton()->isHidden());
    EXPECT_FALSE(fs::exists(dir / "log" / "mine.dbf"));

    ui.answers = {Answer::Yes};
    form.startConversion();
    EXPECT_EQ(ui.shown.size(), 3u);
    // The result keeps the typed "Mine" while the file on disk is mine.dbf.
    EXPECT_EQ(form.result(), logPath("Mine").toStdString());
    EXPECT_TRUE(fs::exists(dir / "log" / "mine.dbf"));
}

TEST_F(NewLogDialogTest, NoValidQsoGivesNoResult) {
    const fs::path bad = dir / "tmp" / "bad.adi";
    // A record with only a call is not a valid QSO, so no log file is made and the label explains
    // why.
    std::ofstream(bad) << "<CALL:5>K1ABC <EOR>\n";
    NewLogDialog form(*engine, ui, QString::fromStdString(bad.string()));
    type(form.callEdit(), "Q9LUM");
    form.startConversion();
    EXPECT_EQ(form.result(), "");
    EXPECT_FALSE(fs::exists(dir / "log" / "bad.kq7"));
    EXPECT_TRUE(form.progressLabel()->text().startsWith(
        "No log was made: the file holds no valid QSO (see "))
        << form.progressLabel()->text().toStdString();
}

// The ADIF field takes a typed path (a bare name is looked for in the
// temporary folder, where Browse starts); Start checks it, and says what is
// missing without asking about any log.
TEST_F(NewLogDialogTest, TypedAdifPathIsCheckedOnStart) {
    std::ofstream(dir / "tmp" / "typed.adi")
        << "<CALL:5>K1ABC <QSO_DATE:8>20240301 <TIME_ON:4>1200 <BAND:3>20m <MODE:2>CW <EOR>\n";
    std::ofstream(dir / "log" / "other.kq7") << "not a real log";
    NewLogDialog form(*engine, ui);
    EXPECT_FALSE(form.adifEdit()->isReadOnly());
    type(form.callEdit(), "Q9LUM");
    form.nameEdit()->setText("mine");

    // Nothing chosen yet.
    form.startConversion();
    // An empty ADIF field gives one error with kNoAdifFile and leaves Start visible.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Error);
    EXPECT_EQ(ui.shown[0].text, NewLogDialog::kNoAdifFile);
    EXPECT_FALSE(form.startButton()->isHidden());

    // A file that is not there.
    ui.shown.clear();
    type(form.adifEdit(), "nothere.adi");
    EXPECT_EQ(form.adifEdit()->text(), "nothere.adi");
    form.startConversion();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("nothere.adi"), std::string::npos) << ui.shown[0].text;
    EXPECT_EQ(form.result(), "");
    // A missing ADIF file does not rename the log after it.
    EXPECT_EQ(form.nameEdit()->text().toStdString().find("nothere"), std::string::npos);

    // A bare name in the temporary folder converts.
    ui.shown.clear();
    form.adifEdit()->clear();
    type(form.adifEdit(), "typed.adi");
    form.startConversion();
    EXPECT_TRUE(ui.shown.empty()) << ui.texts().front();
    EXPECT_EQ(form.result(), logPath("mine").toStdString());
    EXPECT_TRUE(fs::exists(dir / "log" / "mine.dbf"));
}

// After the conversion the dialog tells how many QSOs were read, written and
// refused, and where the error log is.
TEST_F(NewLogDialogTest, ConversionTellsWhatBecameOfTheQsos) {
    const fs::path file = dir / "tmp" / "three.adi";
    // Three records, the third with only a call, give the counts 3 read, 2 written, 1 refused.
    std::ofstream(file) << "<CALL:5>K1ABC <QSO_DATE:8>20240301 <TIME_ON:4>1200 <BAND:3>20m "
                           "<MODE:2>CW <EOR>\n"
                           "<CALL:5>K2ABC <QSO_DATE:8>20240302 <TIME_ON:4>1300 <BAND:3>40m "
                           "<MODE:3>SSB <EOR>\n"
                           "<CALL:5>K3ABC <EOR>\n";
    NewLogDialog form(*engine, ui, QString::fromStdString(file.string()));
    type(form.callEdit(), "Q9LUM");
    form.startConversion();
    ASSERT_FALSE(form.result().empty());
    const QString text = form.progressLabel()->text();
    EXPECT_FALSE(form.progressLabel()->isHidden());
    EXPECT_TRUE(text.startsWith("3 QSOs read, 2 written to the log, 1 refused (see "))
        << text.toStdString();
    // The message names the engine's error log file.
    EXPECT_TRUE(text.contains(QString::fromStdString(engine->errorLogFileName)));
}

TEST(AdifImportOptionsDialogTest, ChoiceTakesEffectAtOnceAndOkStoresIt) {
    kq::test::qtApp();
    std::string tag = "<NOTES>";
    std::vector<std::string> saved;
    // The tag is taken by reference and changes as soon as an entry is activated; the callback
    // only runs on OK.
    kq::ui::AdifImportOptionsDialog form(tag, [&](const std::string& t) { saved.push_back(t); });
    EXPECT_EQ(form.comboBox()->count(), 27);
    EXPECT_EQ(form.comboBox()->currentText(), "<NOTES> Long text");
    emit form.comboBox()->activated(8);  // "<GRIDSQUARE>"
    EXPECT_EQ(tag, "<GRIDSQUARE>");
    form.cancelButton()->click();
    EXPECT_TRUE(saved.empty());
    form.okButton()->click();
    EXPECT_EQ(saved, std::vector<std::string>{"<GRIDSQUARE>"});

    std::string unknown = "<FOO>";
    // A tag not in the list selects nothing, and an empty callback is accepted.
    kq::ui::AdifImportOptionsDialog none(unknown, {});
    EXPECT_EQ(none.comboBox()->currentIndex(), -1);
}

}  // namespace
