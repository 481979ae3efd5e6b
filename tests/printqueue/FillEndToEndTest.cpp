// A fill of a small fixture log (tests/data/printqueue/fill-log.txt) with
// three-line labels: the queue records and the ADIF shadow file must match
// the reviewed expected files byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "QueueFixture.h"

namespace kq::printqueue {
namespace {

using kq::test::readFile;
using kq::test::writeFile;
using testing_support::LogQso;
using testing_support::QueueFixture;

// Folder holding the fixture log and the expected output files.
const std::string kData = std::string(KQ_TEST_DATA_DIR) + "/printqueue/";

// Parses '|'-separated QSO lines and skips blank lines and lines starting with '#'. resize(14)
// gives any missing trailing fields an empty value and drops fields beyond the fourteenth. The
// mark field is true only for exactly "T".
std::vector<LogQso> readFixtureLog(const std::string& path) {
    std::vector<LogQso> qsos;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string part;
        while (std::getline(s, part, '|')) f.push_back(part);
        f.resize(14);
        LogQso q;
        q.call = f[0];
        q.date = f[1];
        q.time = f[2];
        q.band = f[3];
        q.mode = f[4];
        q.subm = f[5];
        q.rsts = f[6];
        q.rstr = f[7];
        q.qsls = f[8];
        q.qslr = f[9];
        q.qmgr = f[10];
        q.comm = f[11];
        q.freq = f[12];
        q.mark = f[13] == "T";
        qsos.push_back(q);
    }
    return qsos;
}

class FillEndToEndTest : public QueueFixture {
  protected:
    // Every record in creation order; each field that is not blank as
    // NAME=raw bytes|, so that widths and padding are part of the text.
    std::string dumpQueue() {
        std::string out;
        auto& t = queue().table();
        t.setActiveTag("INDEXD");
        int n = 0;
        for (t.first(); !t.eof(); t.next()) {
            out += "[" + std::to_string(++n) + "]\n";
            for (const auto& f : PrintQueueSchema::fields()) {
                const std::string raw = t.fieldRaw(f.name);
                // Fields that are empty or all spaces are left out, so only filled fields appear
                // in the dump.
                if (raw.find_first_not_of(' ') == std::string::npos) continue;
                out += f.name + "=" + raw + "|\n";
            }
        }
        return out;
    }

    // On a mismatch, the actual text is written to <name>.actual in the build folder and a
    // non-fatal failure is added, so the remaining checks still run.
    void expectFile(const std::string& actual, const std::string& expectedName) {
        const std::string expected = readFile(kData + expectedName);
        if (actual != expected) {
            const std::string saved = std::string(KQ_BINARY_DIR) + "/" + expectedName + ".actual";
            writeFile(saved, actual);
            ADD_FAILURE() << expectedName << " differs; actual output written to " << saved;
        }
    }
};

TEST_F(FillEndToEndTest, FixtureLogGivesExpectedQueueAndShadowFile) {
    settings.qsoLinesPerLabel = 3;
    footerLines = {"Tnx for the QSO", "73 de Q9LUM", "not printed: PriBoLN is 2"};
    auto& log = makeLog(readFixtureLog(kData + "fill-log.txt"));
    // The comparisons of the files below only make sense after a completed fill, so the test stops
    // here otherwise.
    ASSERT_EQ(fill(log), FillResult::Completed);
    EXPECT_TRUE(ui.shown.empty());
    expectFile(dumpQueue(), "fill-queue.txt");
    expectFile(readFile(queue().shadowFile().path()), "fill-shadow.adi");
    // column() lists one value per log record in record order, separated by spaces.
    EXPECT_EQ(column(log, "QSLS"), "N N Y Y Y Y Y ! Y Y Y Y Y Y");
    EXPECT_EQ(column(log, "QSLR"), "N N N N N Y N N N N N N N N");
    EXPECT_EQ(column(log, "MARK"), "F F F F F F F F F F F F F F");
    // The queue is closed and the log flushed so that the independent xbase check reads what is on
    // disk.
    queue().closePrintQueue();
    log.flush();
    EXPECT_EQ(xbaseProblems(dir.file("kq7pq.dbf"), kQueueTags), "");
    EXPECT_EQ(xbaseProblems(dir.file("log.dbf"), kLogTags), "");
}

}  // namespace
}  // namespace kq::printqueue
