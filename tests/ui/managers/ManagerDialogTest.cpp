// The maintenance dialog of the manager database over a real manager table.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/ScriptedUserInterface.h"
#include "managers/ManagerDatabase.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/managers/ManagerDialog.h"
#include "ui/managers/ManagerTableModel.h"

namespace {

using kq::core::Answer;
using kq::core::MessageKind;
using kq::managers::ManagerDatabase;
using kq::ui::ManagerDialog;

// Sends one key press per character straight to the widget with key code 0, so only the event text
// carries the character and the widget's own key handling decides what lands in the field;
// sendEvent is synchronous, so the field is updated on return.
void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Lets a test look at the dialog while a long operation runs.
struct WatchingUserInterface : kq::core::ScriptedUserInterface {
    // Hook run after each processEvents call the dialog makes during a long operation; left empty
    // it does nothing, and a test clears it afterwards so later event processing does not rerun
    // its checks.
    std::function<void()> onEvents;
    void processEvents() override {
        ScriptedUserInterface::processEvents();
        if (onEvents) onEvents();
    }
};

class ManagerDialogTest : public ::testing::Test {
  protected:
    ManagerDialogTest() {
        kq::test::qtApp();
        // The manager folder is pointed at the temporary folder before the database is opened, so
        // each test works on its own table.
        settings.managerFolder = home.path().string();
        db.openManagerDatabase();
        // Rows of CALL, MGR and DATEFROM. VP8ABC has an undated entry, one dated by year only and
        // one by full date; VP8ABC/P is longer than the prefix "VP8ABC" and VP8AB shorter, so a
        // search for VP8ABC finds the former and not the latter.
        const char* entries[][3] = {
            {"VP8ABC", "M1", ""},         {"VP8ABC", "M2", "2003"}, {"VP8ABC", "M3", "20050601"},
            {"VP8ABC/P", "PX", ""},       {"VP8AB", "SHORT", ""},   {"3B8X", "G4XYZ", ""},
            {"ZS6AAA", "M2", "20100101"},
        };
        for (const auto& e : entries) {
            db.table()->append();
            db.table()->setField("CALL", e[0]);
            db.table()->setField("MGR", e[1]);
            db.table()->setField("DATEFROM", e[2]);
            db.table()->post();
        }
    }

    // Builds the dialog on the given call, shows it and lets queued events run so grid and fields
    // are filled before the test inspects them.
    std::unique_ptr<ManagerDialog> show(const std::string& call) {
        auto d = std::make_unique<ManagerDialog>(db, ui, call);
        d->show();
        QApplication::processEvents();
        return d;
    }

    // The grid's column of every row.
    static std::vector<std::string> column(ManagerDialog& d, int c) {
        std::vector<std::string> values;
        auto* model = d.ManagerGrid->model();
        // Reads display text, so values come out as the grid shows them, with an empty string for
        // an empty field.
        for (int r = 0; r < model->rowCount(); ++r)
            values.push_back(model->index(r, c).data().toString().toStdString());
        return values;
    }

    kq::test::TempFolder home;
    kq::core::Settings settings;
    WatchingUserInterface ui;
    // db is declared last because it is built from settings and ui, which must already exist.
    ManagerDatabase db{settings, ui};
};

TEST_F(ManagerDialogTest, OpensOnTheCurrentCallWithItsLayout) {
    auto d = show("VP8ABC");
    EXPECT_EQ(d->windowTitle(), "QSL Manager Database");
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(d->FindCallEdit->text(), "VP8ABC");
    // Every call beginning with the text, in CALL order.
    EXPECT_EQ(column(*d, 0), (std::vector<std::string>{"VP8ABC", "VP8ABC", "VP8ABC", "VP8ABC/P"}));
    // The date column shows the stored text unchanged: a year alone stays "2003", a full date
    // "20050601".
    EXPECT_EQ(column(*d, 2), (std::vector<std::string>{"", "2003", "20050601", ""}));
    // Four rows for VP8ABC: its three entries plus VP8ABC/P.
    EXPECT_EQ(d->recordCountText(), "4 Record(s)");
    std::vector<std::string> titles;
    for (int c = 0; c < d->ManagerGrid->model()->columnCount(); ++c)
        titles.push_back(
            d->ManagerGrid->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"DX Call", "Manager", "valid from", "valid till",
                                                "Mode", "Band", "Status"}));
    // The progress bar only shows during long operations, so an idle dialog hides it.
    EXPECT_FALSE(d->ProgressBar->isVisible());
    // Buttons are looked up by object name; all three file operations start enabled.
    for (const char* files : {"ExportButton", "ImportDbButton", "ImportTextButton"})
        EXPECT_TRUE(d->findChild<QPushButton*>(files)->isEnabled()) << files;
}

TEST_F(ManagerDialogTest, FindFieldsSearchByPrefixAndTakeOnlyCallCharacters) {
    auto d = show("");
    // An empty call opens the search without range: all seven entries.
    EXPECT_EQ(d->recordCountText(), "7 Record(s)");
    d->FindCallEdit->clear();
    type(d->FindCallEdit, "vp8ab-c");  // "-" refused, letters upper-cased
    EXPECT_EQ(d->FindCallEdit->text(), "VP8ABC");
    // The resulting prefix matches the same four entries as at opening.
    EXPECT_EQ(column(*d, 0).size(), 4u);

    // The manager field searches in manager order.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The field gets focus as by tab before typing; after typing, the table is expected to run on
    // the MGR tag.
    QApplication::sendEvent(d->FindManagerEdit, &in);
    type(d->FindManagerEdit, "m");
    // "m" matches M1, M2 and M3 of VP8ABC and M2 of ZS6AAA; sorted by manager, both M2 rows sit
    // together.
    EXPECT_EQ(column(*d, 1), (std::vector<std::string>{"M1", "M2", "M2", "M3"}));
    EXPECT_EQ(db.table()->activeTag(), "MGR");

    // Clearing both fields returns the table to CALL order over all entries.
    d->clearFindFields();
    EXPECT_EQ(d->FindCallEdit->text(), "");
    EXPECT_EQ(d->FindManagerEdit->text(), "");
    EXPECT_EQ(db.table()->activeTag(), "CALL");
    EXPECT_EQ(column(*d, 0).size(), 7u);
    EXPECT_EQ(d->recordCountText(), "7 Record(s)");

    // Escape closes and leaves the CALL order without range.
    QApplication::sendEvent(d->FindManagerEdit, &in);
    type(d->FindManagerEdit, "G4");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.get(), &escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(db.table()->activeTag(), "CALL");
    // A count of 7 shows no range is left on the table once the dialog is closed.
    EXPECT_EQ(db.managerRecordCount(), 7u);
}

TEST_F(ManagerDialogTest, GridEditsArePostedAndEmptyRequiredFieldsRefused) {
    auto d = show("3B8X");
    auto* model = d->ManagerGrid->model();
    ASSERT_EQ(model->rowCount(), 1);
    // The edit is written to the table at once: a lookup for 3B8X returns the manager upper-cased.
    EXPECT_TRUE(model->setData(model->index(0, 1), "g4new", Qt::EditRole));
    EXPECT_EQ(db.lookupManager("3B8X", "20200101", "").manager, "G4NEW");
    // An emptied manager is refused and the entry keeps its manager.
    EXPECT_FALSE(model->setData(model->index(0, 1), "", Qt::EditRole));
    // Exactly one error is recorded for the refused edit, and the cell still shows G4NEW rather
    // than an empty value.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(db.lookupManager("3B8X", "20200101", "").manager, "G4NEW");
    EXPECT_EQ(model->index(0, 1).data().toString(), "G4NEW");

    // A new entry: refused without manager, stored once complete.
    d->navigate("insert");
    ASSERT_EQ(model->rowCount(), 2);
    model->setData(model->index(1, 0), "3B8X", Qt::EditRole);
    // Posting with only the call set is refused with a second message, and the row stays in the
    // grid with what was entered.
    d->navigate("post");
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(model->rowCount(), 2);  // still held, nothing lost
    model->setData(model->index(1, 1), "F5NEW", Qt::EditRole);
    model->setData(model->index(1, 2), "2015", Qt::EditRole);
    // Once manager and date are set the post goes through: eight records, and for a 2020 date the
    // lookup now returns F5NEW, dated 2015, over the undated G4NEW.
    d->navigate("post");
    EXPECT_EQ(db.managerRecordCount(), 8u);
    EXPECT_EQ(db.lookupManager("3B8X", "20200101", "").manager, "F5NEW");
    // An inserted row left untouched is dropped without a message.
    d->navigate("insert");
    d->navigate("first");
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(db.managerRecordCount(), 8u);

    // Delete asks first.
    d->clearFindFields();
    d->navigate("first");
    // Answers are consumed in order: No for the first delete, which keeps 8 records, Yes for the
    // second, which removes one.
    ui.answers = {Answer::No, Answer::Yes};
    d->navigate("delete");
    EXPECT_EQ(db.managerRecordCount(), 8u);
    d->navigate("delete");
    EXPECT_EQ(db.managerRecordCount(), 7u);
    EXPECT_EQ(d->recordCountText(), "7 Record(s)");
}

// The dialog opens on the current QSO's call; an entry added for another
// call does not vanish from the grid: the find fields give way to it.
TEST_F(ManagerDialogTest, AnEntryPostedForAnotherCallStaysInView) {
    auto d = show("VP8ABC");
    ASSERT_EQ(d->recordCountText(), "4 Record(s)");
    auto* model = d->ManagerGrid->model();
    // Inserted while searching for VP8ABC, the new row gets the unrelated call K1NEW.
    d->navigate("insert");
    const int row = model->rowCount() - 1;
    model->setData(model->index(row, 0), "k1new", Qt::EditRole);
    model->setData(model->index(row, 1), "w1mgr", Qt::EditRole);
    d->navigate("post");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(db.managerRecordCount(), 8u);
    EXPECT_EQ(d->recordCountText(), "8 Record(s)");
    // The call search is cleared so K1NEW, outside the VP8ABC prefix, stays visible; the grid
    // holds all eight entries with the current row on the new one, upper-cased.
    EXPECT_TRUE(d->FindCallEdit->text().isEmpty());
    const QModelIndex current = d->ManagerGrid->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(model->index(current.row(), 0).data().toString(), "K1NEW");
    EXPECT_EQ(model->index(current.row(), 1).data().toString(), "W1MGR");

    // An entry of the call searched for stays within the search.
    d->FindCallEdit->setText("VP8");
    emit d->FindCallEdit->textEdited("VP8");
    d->navigate("insert");
    model->setData(model->index(model->rowCount() - 1, 0), "VP8NEW", Qt::EditRole);
    model->setData(model->index(model->rowCount() - 1, 1), "G0MGR", Qt::EditRole);
    d->navigate("post");
    // VP8NEW begins with "VP8", so the search text is kept and the current row is the new entry.
    EXPECT_EQ(d->FindCallEdit->text(), "VP8");
    EXPECT_EQ(model->index(d->ManagerGrid->currentIndex().row(), 0).data().toString(), "VP8NEW");
}

TEST_F(ManagerDialogTest, DeleteDatabaseNeedsTwoYes) {
    // Answers given in order, records expected afterwards and number of questions asked.
    struct Case {
        std::vector<Answer> answers;
        std::uint32_t left;
        std::size_t questions;
    };
    // A first No or Cancel ends after one question; only Yes then Yes deletes. The deleting case
    // is last because it empties the table every later case would see.
    const Case cases[] = {
        {{Answer::No}, 7, 1},
        {{Answer::Cancel}, 7, 1},
        {{Answer::Yes, Answer::No}, 7, 2},
        {{Answer::Yes, Answer::Cancel}, 7, 2},
        {{Answer::Yes, Answer::Yes}, 0, 2},
    };
    for (const Case& c : cases) {
        auto d = show("VP8");
        // Messages pile up in ui across the loop, so they are cleared to index each case's
        // messages from zero.
        ui.shown.clear();
        ui.answers = {c.answers.begin(), c.answers.end()};
        d->deleteDatabase();
        ASSERT_EQ(ui.shown.size(), c.questions);
        EXPECT_EQ(ui.shown[0].text, "Are you sure to delete the QSL Manager Database?");
        EXPECT_EQ(ui.shown[0].kind, MessageKind::Warning);
        EXPECT_EQ(ui.shown[0].buttons,
                  kq::core::ButtonYes | kq::core::ButtonNo | kq::core::ButtonCancel);
        if (c.questions == 2) EXPECT_EQ(ui.shown[1].text, "Are you really sure?");
        EXPECT_EQ(db.managerRecordCount(), c.left);
        // The find fields are cleared in every case.
        EXPECT_EQ(d->FindCallEdit->text(), "");
        // With the search cleared, count text and grid cover the whole table: 7 rows, or 0 after
        // deletion.
        EXPECT_EQ(d->recordCountText(), QString::number(c.left) + " Record(s)");
        EXPECT_EQ(d->ManagerGrid->model()->rowCount(), static_cast<int>(c.left));
    }
}

TEST_F(ManagerDialogTest, PackRemovesDeletedEntriesAndEnablesTheDialogAgain) {
    // The test expects an empty manager to leave this VP8ABC entry deleted but still stored, so
    // only packing drops the physical count from 7 to 6.
    db.updateManagerEntry("VP8ABC", "M1", "");
    auto d = show("VP8ABC");
    d->packDatabase();
    EXPECT_EQ(db.table()->physicalRecordCount(), 6u);
    EXPECT_EQ(d->recordCountText(), "6 Record(s)");
    // Pack disables the dialog while it runs; these checks show every part enabled again and the
    // wait cursor removed afterwards.
    EXPECT_TRUE(d->PackButton->isEnabled());
    EXPECT_TRUE(d->ManagerGrid->isEnabled());
    EXPECT_TRUE(d->FindPanel->isEnabled());
    EXPECT_TRUE(d->ExportButton->isEnabled());
    EXPECT_EQ(d->ManagerGrid->model()->rowCount(), 6);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ManagerDialogTest, HelpOpensItsTopic) {
    auto d = show("");
    QString topic;
    // The topic leaves the dialog only through helpRequested, so a slot records it.
    QObject::connect(d.get(), &kq::ui::ManagerDialog::helpRequested,
                     [&](const QString& t) { topic = t; });
    d->HelpButton->click();
    EXPECT_EQ(topic, "managers1");
    // The topic must name a help page present in the source tree.
    EXPECT_TRUE(std::filesystem::exists(KQ_SOURCE_DIR "/data/help/managers1.html"));
}

TEST_F(ManagerDialogTest, ImportsATextFileWithTheDialogDisabledMeanwhile) {
    auto d = show("VP8ABC");
    const QString list = QStringLiteral(KQ_TEST_DATA_DIR "/managers/semicolon.txt");
    QString start;
    QStringList filters;
    // Stands in for the file dialog: records the start path and filters offered and returns the
    // test list without asking.
    d->setFileChooser([&](ManagerDialog::FileDialogKind kind, const QString& path,
                          const QStringList& f, int& selected) {
        EXPECT_EQ(kind, ManagerDialog::FileDialogKind::ImportText);
        start = path;
        filters = f;
        selected = 2;  // the filter does not decide the layout
        return list;
    });
    int busyChecks = 0;
    // Runs inside the import each time events are processed: every button owned directly by the
    // dialog, the find panel, navigator and grid must be disabled, the progress bar shown and the
    // wait cursor set.
    ui.onEvents = [&] {
        ++busyChecks;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->parent() == d.get()) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(d->FindPanel->isEnabled());
        EXPECT_FALSE(d->Navigator->isEnabled());
        EXPECT_FALSE(d->ManagerGrid->isEnabled());
        EXPECT_TRUE(d->ProgressBar->isVisible());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Escape stops the import, not the dialog.
        d->reject();
    };
    // The click returns only once the import has finished; the hook is removed right after so
    // later event processing neither rechecks nor rejects.
    d->ImportTextButton->click();
    ui.onEvents = nullptr;

    // At least one check ran, so the import processed events while busy.
    EXPECT_GT(busyChecks, 0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(start, QString::fromStdString(home.path().string()) + "/manager.txt");
    EXPECT_EQ(filters, ManagerDialog::filtersOf(ManagerDialog::FileDialogKind::ImportText));
    EXPECT_EQ(filters.size(), 3);
    // Four entries came from the seven lines, 7 + 4 = 11, and the cleared search lets the grid
    // show them all.
    EXPECT_EQ(db.managerRecordCount(), 11u);
    EXPECT_EQ(d->recordCountText(), "11 Record(s)");
    EXPECT_EQ(d->ManagerGrid->model()->rowCount(), 11);
    EXPECT_TRUE(d->FindCallEdit->text().isEmpty());
    EXPECT_FALSE(d->ProgressBar->isVisible());
    EXPECT_TRUE(d->ImportTextButton->isEnabled());
    EXPECT_TRUE(d->ManagerGrid->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // What came of the list is told once it is in.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(ui.shown[0].text.rfind("7 lines read: 4 entries added", 0), 0u) << ui.shown[0].text;
    // No tmpmgr.dbf is left behind in the manager folder.
    EXPECT_FALSE(std::filesystem::exists(home / "tmpmgr.dbf"));

    // A cancelled file dialog changes nothing.
    d->setFileChooser([](auto, const QString&, const QStringList&, int&) { return QString(); });
    d->ImportDbButton->click();
    EXPECT_EQ(db.managerRecordCount(), 11u);
}

TEST_F(ManagerDialogTest, ExportsInTheLayoutOfTheChosenFilter) {
    auto d = show("VP8ABC");
    const std::string target = (home / "dx4win.txt").string();
    // Picks filter 2 of the two offered; the expected file below shows the layout it selects.
    d->setFileChooser([&](ManagerDialog::FileDialogKind kind, const QString&,
                          const QStringList& filters, int& selected) {
        EXPECT_EQ(kind, ManagerDialog::FileDialogKind::ExportText);
        EXPECT_EQ(filters.size(), 2);
        selected = 2;
        return QString::fromStdString(target);
    });
    d->ExportButton->click();
    // Read in binary so the CRLF line ends are compared as written.
    std::ifstream in(target, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Call, empty field, manager, in CALL order over all seven entries, not just the VP8ABC
    // search; dates become day/month/year with missing parts as 01, so "2003" reads 01/01/2003 and
    // "20050601" 01/06/2005.
    EXPECT_EQ(text.str(),
              "3B8X,,G4XYZ\r\nVP8AB,,SHORT\r\nVP8ABC,,M1\r\nVP8ABC,01/01/2003,M2\r\n"
              "VP8ABC,01/06/2005,M3\r\nVP8ABC/P,,PX\r\nZS6AAA,01/01/2010,M2\r\n");
    EXPECT_EQ(d->recordCountText(), "7 Record(s)");
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
