/*
 * Tests the print queue panel over three labels written straight into the queue table. The panel
 * shows the queue through its model and grid, reads and stores the sort order in settings, and
 * asks the given callable whether SWL mode is on: at refresh to choose the visible call column,
 * and at a drop to decide acceptance. Deletions and accepted drops are reported through the
 * labelsChanged and qsosDropped signals.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <filesystem>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/printing/PrintQueueModel.h"
#include "ui/printing/PrintQueuePanel.h"

namespace {

namespace fs = std::filesystem;
using kq::ui::PrintQueueModel;
using kq::ui::PrintQueuePanel;

class PrintQueuePanelTest : public testing::Test {
  protected:
    // settings is built on the folder path, dir being declared first.
    PrintQueuePanelTest() : settings(dir.path()) {
        kq::test::qtApp();
        settings.printQueueFile = dir.file("kq7pq.dbf");
        settings.tempFolder = dir.str();
        queue = std::make_unique<kq::printqueue::PrintQueue>(settings, ui);
        EXPECT_TRUE(queue->openPrintQueue());
        // Created in this order; bureau order is B2B, K1K, W1W.
        int seq = 0;
        // Each label carries its call in INDEXB and its creation number in INDEXD; the tests
        // expect queue order W1W, B2B, K1K and alphabetical order B2B, K1K, W1W.
        for (const char* call : {"W1W", "B2B", "K1K"}) {
            auto& t = queue->table();
            t.append();
            t.setField("INDEXB", call);
            t.setField("INDEXD", std::to_string(++seq));
            t.setField("HISCALL", call);
            t.setField("MYCALL", "Q9LUM");
            t.setField("NUMQSOS", "1");
            t.setField("A_BAND", "20m");
            t.setField("A_MODE", "SSB");
            t.post();
        }
        // The rows were posted directly to the table, so the labels are counted afterwards for
        // labelsInQueue.
        queue->countLabels();
    }
    // Releases the queue, whose table file lies in dir.
    ~PrintQueuePanelTest() override { queue.reset(); }
    std::vector<QString> calls(PrintQueuePanel& f) {
        std::vector<QString> out;
        for (int r = 0; r < f.model()->rowCount(); ++r)
            out.push_back(f.model()->index(r, PrintQueueModel::CallColumn).data().toString());
        return out;
    }

    kq::test::TempFolder dir;
    kq::core::Settings settings;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<kq::printqueue::PrintQueue> queue;
    // Read through the lambda given to the panel, so a test can switch SWL mode after the panel is
    // built.
    bool swl = false;
};

TEST_F(PrintQueuePanelTest, ShowsQueueInItsOrderWithColumnsAndHint) {
    PrintQueuePanel frame(*queue, settings, [this] { return swl; });
    frame.refresh();
    EXPECT_EQ(calls(frame), (std::vector<QString>{"W1W", "B2B", "K1K"}));
    auto* m = frame.model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"Call", "SWL Call", "#", "Manager", "My Call"}));
    EXPECT_FALSE(frame.grid()->isColumnHidden(PrintQueueModel::CallColumn));
    EXPECT_TRUE(frame.grid()->isColumnHidden(PrintQueueModel::SwlCallColumn));
    // The tooltip describes the current row, here the first, W1W.
    EXPECT_EQ(frame.grid()->toolTip(), "W1W  [my call: Q9LUM]\n- 20m SSB");

    // Order 1 is stored in settings and re-sorts the grid alphabetically.
    frame.setSortOrder(1);
    EXPECT_EQ(settings.printQueueOrder, 1);
    EXPECT_EQ(calls(frame), (std::vector<QString>{"B2B", "K1K", "W1W"}));
    frame.moveToLast();
    // Alphabetically W1W is last, so the tooltip names it again.
    EXPECT_EQ(frame.grid()->toolTip(), "W1W  [my call: Q9LUM]\n- 20m SSB");
    // Moving ten rows back from the last stops at row 0.
    frame.moveBy(-10);
    EXPECT_EQ(frame.grid()->currentIndex().row(), 0);

    // With SWL mode on, the next refresh swaps which call column is hidden.
    swl = true;
    frame.refresh();
    EXPECT_TRUE(frame.grid()->isColumnHidden(PrintQueueModel::CallColumn));
    EXPECT_FALSE(frame.grid()->isColumnHidden(PrintQueueModel::SwlCallColumn));
}

TEST_F(PrintQueuePanelTest, SortMenuChecksTheStoredOrder) {
    settings.printQueueOrder = 5;
    PrintQueuePanel frame(*queue, settings, [] { return false; });
    QMenu* order = nullptr;
    for (QAction* a : frame.contextMenu()->actions())
        if (a->menu()) order = a->menu();
    ASSERT_NE(order, nullptr);
    // The menu is never shown, so aboutToShow is emitted by hand; the stored order 5 is expected
    // to check the alphabetical action only.
    emit order->aboutToShow();
    EXPECT_TRUE(frame.AlphabeticalAction->isChecked());
    EXPECT_FALSE(frame.FifoAction->isChecked());
    EXPECT_EQ(frame.FirstAction->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Home));
    EXPECT_EQ(frame.DeleteAction->text(), "&Delete print queue entry");
}

TEST_F(PrintQueuePanelTest, DeletesSelectedRowsElseTheCurrentOne) {
    PrintQueuePanel frame(*queue, settings, [] { return false; });
    frame.refresh();
    int changed = 0;
    QObject::connect(&frame, &PrintQueuePanel::labelsChanged, [&] { ++changed; });
    // From row 0 this makes B2B current.
    frame.moveBy(1);
    frame.deleteEntries();  // no selection: the current label (B2B)
    EXPECT_EQ(calls(frame), (std::vector<QString>{"W1W", "K1K"}));
    EXPECT_EQ(queue->labelsInQueue(), 2);
    frame.selectAll();
    frame.deleteEntries();
    EXPECT_EQ(queue->labelsInQueue(), 0);
    EXPECT_EQ(frame.model()->rowCount(), 0);
    frame.deleteEntries();  // nothing left: nothing happens
    // Only the two calls that removed labels emitted labelsChanged.
    EXPECT_EQ(changed, 2);
}

TEST_F(PrintQueuePanelTest, AcceptsDropsFromLogGridsOutsideSwlMode) {
    PrintQueuePanel frame(*queue, settings, [this] { return swl; });
    int dropped = 0;
    QObject::connect(&frame, &PrintQueuePanel::qsosDropped, [&] { ++dropped; });
    const auto drop = [&](const QString& type) {
        QMimeData mime;
        mime.setData(type, "x");
        // Each drop carries a dummy payload; acceptance depends on its format and the SWL flag.
        return frame.drop(&mime);
    };
    EXPECT_TRUE(drop(kq::ui::LogTableModel::kMimeType));
    EXPECT_FALSE(drop("text/plain"));
    swl = true;
    EXPECT_FALSE(drop(kq::ui::LogTableModel::kMimeType));
    // Only the first drop, log data outside SWL mode, emitted qsosDropped.
    EXPECT_EQ(dropped, 1);
}

}  // namespace
