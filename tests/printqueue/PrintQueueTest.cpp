/*
 * Exercises PrintQueue through QueueFixture: creating a missing queue with its schema and tags,
 * picking the index tag from the stored order, packing deleted records on open, deleting printed
 * labels, emptying with and without a prompt, the error texts for damaged or uncreatable files,
 * and the hint built from a label. Tests that must see a first open build their own PrintQueue,
 * and the others use the fixture's queue(). The helper class writes labels straight into the table
 * and reads calls back in the active order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "QueueFixture.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueHint.h"

namespace kq::printqueue {
namespace {

namespace fs = std::filesystem;
using kq::test::readFile;
using kq::test::writeFile;
using testing_support::QueueFixture;

class PrintQueueTest : public QueueFixture {
  protected:
    // Appends labels for the calls, XTRA3 "printed" where marked with "*".
    void addLabels(std::vector<std::string> calls) {
        auto& t = queue().table();
        int seq = 0;
        for (auto call : calls) {
            // A trailing '*' is cut off the call and sets XTRA3 to printed instead, so "C1C*" adds
            // call C1C as a printed label.
            const bool printed = call.back() == '*';
            if (printed) call.pop_back();
            t.append();
            t.setField("INDEXB", call);
            // INDEXD gets 1, 2, 3 and so on as text, so that tag keeps the order in which the
            // calls were given.
            t.setField("INDEXD", std::to_string(++seq));
            t.setField("HISCALL", call);
            if (printed) t.setField("XTRA3", "printed");
            t.post();
        }
        // The labels go into the table directly, so the count is refreshed before tests read
        // labelsInQueue.
        queue().countLabels();
    }
    std::vector<std::string> callsInOrder() {
        std::vector<std::string> calls;
        auto& t = queue().table();
        // Walks the table in whatever tag is active, so the result shows the current order.
        for (t.first(); !t.eof(); t.next()) calls.push_back(t.fieldText("HISCALL"));
        return calls;
    }
};

TEST_F(PrintQueueTest, MissingFileCreatesEmptyQueueWithSchemaAndTags) {
    // A fresh PrintQueue is used instead of queue(), so this test sees the first open that creates
    // both files.
    PrintQueue q(settings, ui);
    ASSERT_TRUE(q.openPrintQueue());
    EXPECT_EQ(q.labelsInQueue(), 0);
    EXPECT_TRUE(fs::exists(dir.file("kq7pq.dbf")));
    EXPECT_TRUE(fs::exists(dir.file("kq7pq.mdx")));
    EXPECT_FALSE(fs::exists(dir.file("kq7pq.MDX")));
    const auto& fields = q.table().fields();
    ASSERT_EQ(fields.size(), 234u);
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, PrintQueueSchema::fields()[i].name);
        EXPECT_EQ(fields[i].width, PrintQueueSchema::fields()[i].width);
        EXPECT_EQ(fields[i].type, dbase::FieldType::Character);
    }
    std::vector<std::string> tags;
    for (const auto& t : q.table().tags()) tags.push_back(t.name + "=" + t.expression);
    EXPECT_EQ(tags, (std::vector<std::string>{"INDEXB=INDEXB", "INDEXD=INDEXD",
                                              "INDEXA=HISCALL+MANAGER+MYCALL"}));
    EXPECT_EQ(q.table().activeTag(), "INDEXD");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PrintQueueTest, OrderFollowsIndexOnKQPQ) {
    addLabels({"W1QQX", "DL1ABC", "K1ABC"});
    queue().closePrintQueue();
    settings.printQueueOrder = 5;  // anything but 0 is bureau order
    // On reopen the stored order is read, and a nonzero value makes INDEXB active, so the calls
    // come back sorted as text.
    ASSERT_TRUE(queue().openPrintQueue());
    EXPECT_EQ(queue().table().activeTag(), "INDEXB");
    EXPECT_EQ(callsInOrder(), (std::vector<std::string>{"DL1ABC", "K1ABC", "W1QQX"}));
    EXPECT_EQ(queue().labelsInQueue(), 3);

    queue().setPrintQueueOrder(0);
    EXPECT_EQ(settings.printQueueOrder, 0);
    // Order 0 switches to INDEXD, which brings back the order in which the labels were added.
    EXPECT_EQ(callsInOrder(), (std::vector<std::string>{"W1QQX", "DL1ABC", "K1ABC"}));
    queue().setPrintQueueOrder(2);
    EXPECT_EQ(queue().table().activeTag(), "INDEXA");
    queue().setPrintQueueOrder(7);  // only stored
    EXPECT_EQ(settings.printQueueOrder, 7);
    EXPECT_EQ(queue().table().activeTag(), "INDEXA");
}

TEST_F(PrintQueueTest, StartPacksDeletedRecords) {
    addLabels({"A1A", "B1B", "C1C"});
    auto& t = queue().table();
    t.first();
    t.deleteRecord();
    queue().closePrintQueue();
    ASSERT_TRUE(queue().openPrintQueue());
    // The record deleted before closing is gone from the file itself.
    EXPECT_EQ(queue().table().physicalRecordCount(), 2u);
    EXPECT_EQ(queue().labelsInQueue(), 2);
}

TEST_F(PrintQueueTest, DeletePrintedLabelsKeepsTheOthersInOrder) {
    addLabels({"A1A", "B1B", "C1C*", "D1D", "E1E*"});
    queue().table().setActiveTag("INDEXA");
    queue().table().setRange("A", "Z");
    // The tag and the range set above are both dropped: afterwards INDEXD is active with no range,
    // and the printed C1C and E1E are gone.
    queue().deletePrintedLabels();
    EXPECT_EQ(queue().table().activeTag(), "INDEXD");
    EXPECT_FALSE(queue().table().hasRange());
    EXPECT_EQ(callsInOrder(), (std::vector<std::string>{"A1A", "B1B", "D1D"}));
    EXPECT_EQ(queue().labelsInQueue(), 3);
}

TEST_F(PrintQueueTest, EmptyPrintQueueDeletesRecordsAndShadowFile) {
    addLabels({"A1A", "B1B"});
    queue().shadowFile().appendAdifShadowFile("<call:3>A1A <eor>");
    queue().emptyQueue();
    EXPECT_EQ(queue().labelsInQueue(), 0);
    EXPECT_EQ(queue().countLabels(), 0);
    EXPECT_FALSE(fs::exists(queue().shadowFile().path()));
    // On an empty queue only the shadow file goes.
    writeFile(queue().shadowFile().path(), "x");
    queue().emptyQueue();
    EXPECT_FALSE(fs::exists(queue().shadowFile().path()));
}

TEST_F(PrintQueueTest, EmptyCommandAsksFirst) {
    addLabels({"A1A", "B1B"});
    ui.answers = {core::Answer::No, core::Answer::Cancel, core::Answer::Yes};
    // The scripted answers No and Cancel both return false and leave the queue as it was. Only Yes
    // empties it, and each call asks again.
    EXPECT_FALSE(queue().emptyQueueCommand());
    EXPECT_FALSE(queue().emptyQueueCommand());
    EXPECT_EQ(queue().labelsInQueue(), 2);
    EXPECT_TRUE(queue().emptyQueueCommand());
    EXPECT_EQ(queue().countLabels(), 0);
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Warning);
    EXPECT_EQ(ui.shown[0].text, "Are you sure to empty the label print queue?");
    EXPECT_EQ(ui.shown[0].buttons, core::ButtonYes | core::ButtonNo | core::ButtonCancel);
}

TEST_F(PrintQueueTest, DamagedFileShowsTheTwoFilesAndFails) {
    writeFile(dir.file("kq7pq.dbf"), "this is no table");
    PrintQueue q(settings, ui);
    EXPECT_FALSE(q.openPrintQueue());
    // The message names both files: the queue path without its extension, followed by .dbf and by
    // .mdx.
    const std::string p = dir.file("kq7pq");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Error);
    EXPECT_EQ(ui.shown[0].text,
              "Error opening the print queue!\r\n\r\nDelete the print queue files \r\n" + p +
                  ".dbf and \r\n" + p + ".mdx\r\nor restart your computer.");
    EXPECT_EQ(q.countLabels(), 0);
    EXPECT_EQ(readFile(dir.file("kq7pq.dbf")), "this is no table");  // nothing overwritten
}

TEST_F(PrintQueueTest, CreationFailureShowsItsText) {
    // A folder that does not exist makes creation fail, which gives a different text from the
    // damaged-file case.
    settings.printQueueFile = dir.file("no/such/folder/kq7pq.dbf");
    PrintQueue q(settings, ui);
    EXPECT_FALSE(q.openPrintQueue());
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Error: Print Queue could not be created!"}));
    EXPECT_EQ(q.labelsInQueue(), 0);
}

TEST_F(PrintQueueTest, HintListsOnlyUsedLines) {
    auto& t = queue().table();
    t.append();
    t.setField("INDEXB", "KA1W1QQX");
    t.setField("HISCALL", "W1QQX");
    t.setField("MANAGER", "via:  K1MGR");
    t.setField("MYCALL", "Q9LUM");
    t.setField("A_BAND", "20m");
    t.setField("A_MODE", "SSB");
    // A band of dashes marks an unused line, so lines B and C are left out of the hint.
    t.setField("B_BAND", "--------");
    t.setField("C_BAND", "--------");
    t.setField("D_BAND", "40m");
    t.setField("D_MODE", "CW");
    t.post();
    t.first();
    // The second argument limits how many label lines are looked at. With 3 only line A is listed,
    // and with 6 line D follows. Each line starts with "\r- " after the call, manager and own
    // call.
    EXPECT_EQ(PrintQueueHint::text(t, 3), "W1QQX via:  K1MGR [my call: Q9LUM]\r- 20m SSB");
    EXPECT_EQ(PrintQueueHint::text(t, 6),
              "W1QQX via:  K1MGR [my call: Q9LUM]\r- 20m SSB\r- 40m CW");
}

}  // namespace
}  // namespace kq::printqueue
