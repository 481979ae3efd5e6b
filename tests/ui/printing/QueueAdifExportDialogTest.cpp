/*
 * Checks the dialog that exports the print queue's ADIF records to a file chosen by Browse or
 * typed into the field. Each test starts with a queue in a temporary folder that holds one label,
 * plus a shadow file of two records (W1QQX, K1ABC) that is closed before any dialog reads it. A
 * test then sets the file field, the append or overwrite choice and the empty-queue box, and
 * checks the written file, the stored export path, the queue and the one message recorded by the
 * scripted user interface. exportFile returns whether the export succeeded.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/printing/QueueAdifExportDialog.h"
#include "ui/widgets/QtText.h"

namespace {

namespace fs = std::filesystem;
using kq::ui::QueueAdifExportDialog;

// Seeded files begin with this header and expected outputs are built from it, so what the dialog
// writes must match it byte for byte, CR LF pairs included.
const std::string kHeader =
    "ADIF Export for KQ Version 7 - QSL Administration and Label Printing by "
    "Q9LUM\r\n\r\n<eoh>\r\n";

using kq::test::readFile;

class QueueAdifExportDialogTest : public testing::Test {
  protected:
    // After the label row is posted, countLabels brings the queue's count to 1, which the tests
    // later compare against.
    QueueAdifExportDialogTest() : settings(dir.path()) {
        kq::test::qtApp();
        settings.printQueueFile = dir.file("kq7pq.dbf");
        settings.tempFolder = dir.str();
        queue = std::make_unique<kq::printqueue::PrintQueue>(settings, ui);
        EXPECT_TRUE(queue->openPrintQueue());
        auto& t = queue->table();
        t.append();
        t.setField("INDEXB", "W1QQX");
        t.setField("HISCALL", "W1QQX");
        t.post();
        queue->countLabels();
        queue->shadowFile().appendAdifShadowFile("<call:5>W1QQX <eor>");
        queue->shadowFile().appendAdifShadowFile("<call:5>K1ABC <eor>");
        queue->shadowFile().closeAdifShadowFile();
    }
    ~QueueAdifExportDialogTest() override { queue.reset(); }
    // The field shows paths converted through fromCp1252, so expected field texts are built the
    // same way.
    QString path(const char* name) const { return kq::ui::fromCp1252(dir.file(name)); }

    kq::test::TempFolder dir;
    kq::core::Settings settings;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<kq::printqueue::PrintQueue> queue;
};

TEST_F(QueueAdifExportDialogTest, WithoutAnEarlierFileExportWaitsForAChoice) {
    QueueAdifExportDialog form(*queue, settings, ui);
    EXPECT_TRUE(form.fileEdit()->text().isEmpty());
    EXPECT_FALSE(form.fileEdit()->isReadOnly());  // a path may be typed, too
    EXPECT_FALSE(form.exportButton()->isEnabled());
    // With no earlier file there is nothing to append to: the proposed path is a "*.adi" pattern
    // and the mode box stays hidden, while append and emptying the queue are preset.
    EXPECT_TRUE(form.proposedPath().endsWith("*.adi"));
    EXPECT_TRUE(form.modeBox()->isHidden());
    EXPECT_TRUE(form.appendButton()->isChecked());
    EXPECT_TRUE(form.emptyQueueBox()->isChecked());
}

TEST_F(QueueAdifExportDialogTest, BrowseTakesAnAdiNameAndIgnoresTheShadowFile) {
    std::ofstream(dir / "old.adi") << kHeader;
    settings.queueAdifExportFile = (dir / "old.adi").string();
    QueueAdifExportDialog form(*queue, settings, ui);
    EXPECT_EQ(form.fileEdit()->text(), path("old.adi"));
    EXPECT_TRUE(form.exportButton()->isEnabled());
    EXPECT_FALSE(form.modeBox()->isHidden());

    // The chooser is a function the test replaces; a choice of KQADIFExport.adi in the folder is
    // ignored and the field keeps old.adi.
    QString chosen = path("KQADIFExport.adi");
    form.setFileChooser([&](const QString&) { return chosen; });
    form.browse();
    EXPECT_EQ(form.fileEdit()->text(), path("old.adi"));

    // A chosen new.txt becomes new.adi and is stored in the settings at once. The mode box hides
    // because new.adi does not exist yet.
    chosen = path("new.txt");
    form.browse();
    EXPECT_EQ(form.fileEdit()->text(), path("new.adi"));
    EXPECT_EQ(settings.queueAdifExportFile, (dir / "new.adi").string());
    EXPECT_TRUE(form.modeBox()->isHidden());
    EXPECT_TRUE(form.exportButton()->isEnabled());

    // An empty choice clears the file, so Export is disabled.
    chosen.clear();  // the file dialog was cancelled
    form.browse();
    EXPECT_FALSE(form.exportButton()->isEnabled());
}

TEST_F(QueueAdifExportDialogTest, ExportAppendsWithoutDuplicatesAndEmptiesTheQueue) {
    // The existing record's call is in lower case. W1QQX still counts as already present, so only
    // K1ABC is appended: 1 added, 1 already there, 2 in the file. Emptying the queue also removes
    // the shadow file.
    std::ofstream(dir / "out.adi", std::ios::binary) << kHeader << "<call:5>w1qqx <eor>\r\n";
    settings.queueAdifExportFile = (dir / "out.adi").string();
    QueueAdifExportDialog form(*queue, settings, ui);
    ASSERT_TRUE(form.exportFile());
    // A successful export also closes the dialog as accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(readFile(dir / "out.adi"),
              kHeader + "<call:5>w1qqx <eor>\r\n<call:5>K1ABC <eor>\r\n");
    EXPECT_EQ(queue->labelsInQueue(), 0);
    EXPECT_FALSE(fs::exists(queue->shadowFile().path()));
    // It says how many records went where.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Information);
    EXPECT_EQ(ui.shown[0].text, "ADIF export to " + (dir / "out.adi").string() +
                                    ": 1 record of the print queue added, 1 already in the "
                                    "file; the file now holds 2 records.\r\n"
                                    "The print queue was emptied.");
}

TEST_F(QueueAdifExportDialogTest, OverwriteKeepingTheQueue) {
    // Overwrite drops the file's OLD record and writes both queue records. With the box cleared,
    // the label stays and the message has no line about emptying.
    std::ofstream(dir / "out.adi", std::ios::binary) << kHeader << "<call:3>OLD <eor>\r\n";
    settings.queueAdifExportFile = (dir / "out.adi").string();
    QueueAdifExportDialog form(*queue, settings, ui);
    form.overwriteButton()->setChecked(true);
    form.emptyQueueBox()->setChecked(false);
    ASSERT_TRUE(form.exportFile());
    EXPECT_EQ(readFile(dir / "out.adi"),
              kHeader + "<call:5>W1QQX <eor>\r\n<call:5>K1ABC <eor>\r\n");
    EXPECT_EQ(queue->labelsInQueue(), 1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "ADIF export to " + (dir / "out.adi").string() +
                                    ": 2 records of the print queue written; the file now "
                                    "holds 2 records.");
}

// A path typed into the field is taken as Browse would take it (".adi",
// the folder of the proposed file for a bare name), checked on Export.
TEST_F(QueueAdifExportDialogTest, TypedPathIsCheckedOnExport) {
    std::ofstream(dir / "old.adi") << kHeader;
    settings.queueAdifExportFile = (dir / "old.adi").string();
    QueueAdifExportDialog form(*queue, settings, ui);
    QLineEdit* field = form.fileEdit();

    field->setText(path("nofolder") + "/x.adi");
    // setText does not emit textEdited, so the signal is emitted by hand the way typing would; the
    // dialog reacts to it.
    emit field->textEdited(field->text());
    // A missing folder is not caught while typing; Export stays enabled and refuses on click, with
    // an error naming the folder and the queue left as it was.
    EXPECT_TRUE(form.exportButton()->isEnabled());
    EXPECT_FALSE(form.exportFile());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Error);
    EXPECT_NE(ui.shown[0].text.find("nofolder"), std::string::npos) << ui.shown[0].text;
    EXPECT_EQ(queue->labelsInQueue(), 1);

    ui.shown.clear();
    // The queue's own shadow file is refused as a target, with one message and no change to the
    // queue.
    field->setText(kq::ui::fromCp1252(queue->shadowFile().path()));
    emit field->textEdited(field->text());
    EXPECT_FALSE(form.exportFile());
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(queue->labelsInQueue(), 1);

    ui.shown.clear();
    // A bare name goes into the folder of the proposed file, here that of old.adi, and .txt
    // becomes .adi. The mode box hides because typed.adi does not exist yet.
    field->setText(QStringLiteral("typed.txt"));
    emit field->textEdited(field->text());
    EXPECT_TRUE(form.modeBox()->isHidden());
    ASSERT_TRUE(form.exportFile());
    EXPECT_EQ(readFile(dir / "typed.adi"),
              kHeader + "<call:5>W1QQX <eor>\r\n<call:5>K1ABC <eor>\r\n");
    EXPECT_EQ(settings.queueAdifExportFile, (dir / "typed.adi").string());

    // The choice to append follows the typed file.
    QueueAdifExportDialog again(*queue, settings, ui);
    again.fileEdit()->setText(path("none.adi"));
    emit again.fileEdit()->textEdited(again.fileEdit()->text());
    EXPECT_TRUE(again.modeBox()->isHidden());
    again.fileEdit()->setText(path("typed.adi"));
    emit again.fileEdit()->textEdited(again.fileEdit()->text());
    EXPECT_FALSE(again.modeBox()->isHidden());
    again.fileEdit()->clear();
    emit again.fileEdit()->textEdited(QString());
    EXPECT_FALSE(again.exportButton()->isEnabled());
}

TEST_F(QueueAdifExportDialogTest, WriteErrorIsShownAndTheQueueStays) {
    // A folder that does not exist makes the write fail: the error names out.adi, and both the
    // label and the shadow file remain.
    settings.queueAdifExportFile = (dir / "missing" / "out.adi").string();
    QueueAdifExportDialog form(*queue, settings, ui);
    EXPECT_FALSE(form.exportFile());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Error);
    EXPECT_NE(ui.shown[0].text.find("out.adi"), std::string::npos);
    EXPECT_EQ(queue->labelsInQueue(), 1);
    EXPECT_TRUE(fs::exists(queue->shadowFile().path()));
}

}  // namespace
