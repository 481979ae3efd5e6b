// Locking between handles and processes, and what a killed writer leaves.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "DbaseTestSupport.h"

namespace kq::dbase::test {
namespace {

// Gives each record number its own call, "C0", "C1" and so on, so findKey can find a record by the
// number that produced it.
std::string callFor(int i) { return "C" + std::to_string(i); }

// Two handles on one file in one process, each with its own active tag, see each other's posts and
// edits without reopening.
TEST(Locking, TwoSharedHandlesInOneProgramSeeEachOthersPosts) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    Table window(openOptions(path, "CALL"));
    Table writer(openOptions(path, "DATETIME"));
    EXPECT_TRUE(Table::isInUse(path));
    appendQso(writer, "K1ABC", "20240101", "1200");
    appendQso(writer, "G4XYZ", "20240102", "1300");
    EXPECT_EQ(window.recordCount(), 2u);
    EXPECT_EQ(column(window, "CALL"), (std::vector<std::string>{"G4XYZ", "K1ABC"}));
    ASSERT_TRUE(window.findKey("K1ABC"));
    window.edit();
    window.setField("QSLS", "Y");
    window.post();
    // K1ABC has the lowest DATETIME key, 202401011200, so first lands on the record just edited
    // through window.
    writer.first();
    EXPECT_EQ(writer.fieldText("QSLS"), "Y");
    {
        Table reader(openOptions(path, "CALL", false, true));  // read-only beside writers
        EXPECT_EQ(reader.recordCount(), 2u);
        // This handle shares the file with the two writers, yet deleteRecord through it throws.
        EXPECT_THROW(reader.deleteRecord(), Error);
    }
    writer.regenerateIndexes();  // the other handle's index goes away under it
    // window must still list both calls in CALL order without being reopened.
    EXPECT_EQ(column(window, "CALL"), (std::vector<std::string>{"G4XYZ", "K1ABC"}));
    try {
        Table exclusive(openOptions(path, "", true));
        FAIL() << "an exclusive open of a table in use succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::InUse);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    window.close();
    writer.close();
    // The exclusive open below succeeds only after both handles are closed.
    EXPECT_FALSE(Table::isInUse(path));
    Table exclusive(openOptions(path, "", true));
    EXPECT_EQ(exclusive.recordCount(), 2u);
}

// A handle in another process behaves unlike two handles in one process: it blocks both shared and
// exclusive opens here, and deletion as well.
TEST(Locking, ATableOpenInAnotherProcessIsInUse) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    // ready tells the parent that the child holds the table open, and release tells the child it
    // may close it.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            Table t(openOptions(path, "CALL"));
            // t stays open until the read below returns, and its destructor closes it before
            // _exit(0). _exit keeps the forked child from running the parent's exit handlers.
            char c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    char c;
    // Blocking here means the checks below never run before the child has the table open.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(Table::isInUse(path));
    for (bool exclusive : {false, true}) {
        try {
            Table t(openOptions(path, "CALL", exclusive));
            ADD_FAILURE() << "opened a table another process holds";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::InUse) << e.what();
        }
    }
    EXPECT_THROW(Table::deleteTable(path), Error);
    (void)!write(release[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status of 2 would mean the child's own open threw.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(Table::isInUse(path));
    Table t(openOptions(path, "CALL"));
    EXPECT_TRUE(t.isOpen());
}

// A child appends QSOs and reports every post that returned; it is killed
// in the middle. Every reported record must be intact and found through
// both tags of the reopened table.
TEST(CrashSafety, KilledWhileAppendingKeepsEveryPostedRecord) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        for (int i = 0; i < 100; ++i) appendQso(t, callFor(i), "20240101", "0000");
    }
    int posted[2];
    ASSERT_EQ(pipe(posted), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each side closes the pipe end it does not use. With the parent's copy of the write end
        // closed, reads return end-of-file once the child is dead, so the drain loop below ends.
        close(posted[0]);
        try {
            Table t(openOptions(path, "CALL"));
            for (int i = 100;; ++i) {
                char time[8];
                // Times wrap at 2400 (i = 2500 gives "0100"), so DATETIME keys repeat. The buffer
                // holds the four digits and the terminator.
                std::snprintf(time, sizeof time, "%04d", i % 2400);
                appendQso(t, callFor(i), "20240102", time);
                // Every seventh append is posted a second time with a new DATE, which moves the
                // record within the DATETIME tag.
                if (i % 7 == 0) {  // key changes too
                    t.edit();
                    t.setField("DATE", "20240103");
                    t.post();
                }
                // A number is written only after its post returned, so every value the parent
                // reads names a record that must survive.
                if (write(posted[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
    }
    close(posted[1]);
    int last = -1, value;
    while (last < 5000 && read(posted[0], &value, sizeof value) == sizeof value) last = value;
    // SIGKILL cannot be caught, so the child gets no chance to close or flush anything.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(posted[0], &value, sizeof value) == sizeof value)
        last = value;  // posts reported meanwhile
    close(posted[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << WEXITSTATUS(status);
    ASSERT_GE(last, 5000);

    Table t(openOptions(path, "CALL"));
    // Records 0 through last were reported, hence the count of at least last + 1.
    ASSERT_GE(t.recordCount(), static_cast<std::uint32_t>(last + 1));
    ASSERT_LE(t.recordCount(),
              static_cast<std::uint32_t>(last + 2));  // the post in flight may be there
    for (int i = 0; i <= last; ++i) {
        ASSERT_TRUE(t.findKey(callFor(i))) << callFor(i);
        // Appends ran in order, so the record made from i is record number i + 1.
        ASSERT_EQ(t.recNo(), static_cast<std::uint32_t>(i + 1));
        // The first 100 records came from the parent, and multiples of seven from 100 on carry the
        // edited date.
        ASSERT_EQ(t.fieldText("DATE"), i < 100 ? "20240101" : i % 7 == 0 ? "20240103" : "20240102");
    }
    // Both tags hold every record in order.
    std::uint32_t n = 0;
    std::string previous;
    for (t.first(); !t.eof(); t.next(), ++n) {
        ASSERT_LE(previous, t.currentKey());
        previous = t.currentKey();
    }
    // The walk's count matching recordCount shows that no record is missing from the tag.
    EXPECT_EQ(n, t.recordCount());
    t.setActiveTag("DATETIME");
    n = 0;
    previous.clear();
    for (t.first(); !t.eof(); t.next(), ++n) {
        // ASSERT_LE allows equal neighbours, since DATETIME keys repeat.
        ASSERT_LE(previous, t.currentKey());
        previous = t.currentKey();
    }
    EXPECT_EQ(n, t.recordCount());
}

// The index file cannot grow (a full disk, here a file size limit) while
// posts change keys: every post either returns or fails naming the index,
// each record it stored keeps its values, and the index is right at the
// next open.
TEST(CrashSafety, IndexThatCannotGrowLosesNoRecord) {
    TempFolder dir;
    const std::string path = dir.file("log.dbf");
    Table::create(path, logFields(), logTags());
    {
        Table t(openOptions(path, "CALL"));
        for (int i = 0; i < 3000; ++i)
            appendQso(t, std::string("K").append(std::to_string(i)), "20240101", "1200");
    }
    {
        Table t(openOptions(path, "", true));
        t.regenerateIndexes();  // a compact index: a rebuild cannot be smaller
    }
    // Even blocks already in the file cannot be written past the limit.
    const auto limit = std::filesystem::file_size(Table::indexPathFor(path)) - 1024;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        Engine::setIndexCacheBlocks(16);
        // The limit is set only in the forked child, so the parent's reopen below works without
        // it.
        rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_FSIZE, &r);
        int failures = 0;
        try {
            Table t(openOptions(path, "CALL"));
            for (std::uint32_t n = 1; n <= 500; ++n) {  // records well inside the limit
                t.gotoRecord(n);
                t.edit();
                // Keys in both tags change. For n = 12 the call becomes "NEW12XXXXXXXX" and the
                // date 20230101.
                t.setField("CALL", std::string("NEW").append(std::to_string(n)).append(8, 'X'));
                t.setField("DATE", "20230101");
                try {
                    t.post();
                } catch (const Error& e) {
                    // Any failure that names another file ends the child with status 3.
                    if (e.file() != Table::indexPathFor(path)) _exit(3);
                    ++failures;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            _exit(2);
        }
        // Status 10 reports that some post failed, which the parent requires; 0 would mean that no
        // post failed.
        _exit(failures > 0 ? 10 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 10) << "posts were expected to fail on the index";

    Table t(openOptions(path, "CALL"));
    // Every new call must be found at its own record, including the records whose post threw on
    // the index.
    EXPECT_EQ(t.recordCount(), 3000u);
    for (std::uint32_t n = 1; n <= 500; ++n) {
        const std::string call = std::string("NEW").append(std::to_string(n)).append(8, 'X');
        ASSERT_TRUE(t.findKey(call)) << call;
        EXPECT_EQ(t.recNo(), n);
    }
    std::uint32_t walked = 0;
    std::string previous;
    for (t.first(); !t.eof(); t.next(), ++walked) {
        ASSERT_LE(previous, t.currentKey());
        previous = t.currentKey();
    }
    // Walking the CALL tag in order must visit all 3000 records.
    EXPECT_EQ(walked, 3000u);
}

}  // namespace
}  // namespace kq::dbase::test
