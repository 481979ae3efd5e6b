/*
 * Checks the open-log dialog over a folder of three logs: it counts and lists them, keeps the log
 * held open by a table last, sorts by QSO count, enables Open once rows are selected, and writes
 * the chosen names to the data module's logsToOpen on accept or clears that list on reject.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "core/ScriptedUserInterface.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "ui/logwindow/OpenLogDialog.h"

using namespace kq;
using kq::test::LogFolder;
using kq::ui::OpenLogDialog;

namespace {

TEST(OpenLogDialogTest, ListsSelectsSortsAndConfirms) {
    kq::test::qtApp();
    LogFolder logs;
    logs.createLog("bravo", "DL2B", {{"Q1AB"}, {"Q2AB"}});
    logs.createLog("alpha", "DL1A", {{"Q1AB"}});
    logs.createLog("charlie", "DL3C", {{"Q1AB"}, {"Q2AB"}, {"Q3AB"}});
    dbase::OpenOptions o;
    o.folder = logs.folder();
    o.fileName = "charlie.dbf";
    // While inUse is alive, charlie.dbf is held open and charlie is listed as "log in use".
    dbase::Table inUse(o);

    core::ScriptedUserInterface ui;
    core::DataModule dm(logs.path(), ui);
    dm.settings.logFolder = logs.folder();
    // The stale entry shows that accept replaces the list and reject empties it.
    dm.logsToOpen = {"stale"};
    OpenLogDialog dialog(dm, 3);
    EXPECT_EQ(dialog.windowTitle(), "Open Log");
    EXPECT_EQ(dialog.CountPanel->text(), " 3 Log(s) found");
    EXPECT_TRUE(dialog.InfoPanel->text().startsWith(" Log File Path: "));
    EXPECT_FALSE(dialog.OpenButton->isEnabled());
    // Help stays disabled until something is connected to helpRequested.
    EXPECT_FALSE(dialog.HelpButton->isEnabled());
    QString topic;
    QObject::connect(&dialog, &OpenLogDialog::helpRequested, [&](const QString& t) { topic = t; });
    EXPECT_TRUE(dialog.HelpButton->isEnabled());
    dialog.HelpButton->click();
    EXPECT_EQ(topic, "open_log");
    auto* model = dialog.DetailView->model();
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "last changed");
    EXPECT_EQ(model->index(0, 0).data().toString(), "alpha");
    EXPECT_EQ(model->index(2, 3).data().toString(), "log in use");

    // QSOs descending: in-use logs still last.
    dialog.sortBy(logs::LogCatalogue::Column::Qsos);
    dialog.sortBy(logs::LogCatalogue::Column::Qsos);
    // Bravo (2 QSOs) comes before alpha (1), and charlie, with 3, still sorts last.
    EXPECT_EQ(model->index(0, 0).data().toString(), "bravo");
    EXPECT_EQ(model->index(2, 0).data().toString(), "charlie");

    dialog.DetailView->selectionModel()->select(
        model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog.DetailView->selectionModel()->select(
        model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(dialog.OpenButton->isEnabled());
    EXPECT_EQ(dialog.CountPanel->text(), " 2 Log(s) selected");
    dialog.accept();
    // Row 1 (alpha) was selected before row 0 (bravo), yet the names follow row order.
    EXPECT_EQ(dm.logsToOpen, (std::vector<std::string>{"bravo", "alpha"}));

    OpenLogDialog cancelled(dm, 0);
    EXPECT_EQ(cancelled.viewStyle(), 0);
    cancelled.reject();
    EXPECT_TRUE(dm.logsToOpen.empty());
}

}  // namespace
