/*
 * Tests the SWL list and the labels built from it. SwlTable keeps heard QSOs in kq7swl.dbf in the
 * fixture folder, and SwlLabelBuilder moves its rows into the QueueFixture print queue as labels
 * for one listener, removing rows it has posted. The fixture opens the list lazily on first use
 * and reads queue labels back in physical order, restoring the queue's order afterwards. The cases
 * cover the table's fields and reopening, how rows split into labels by QSO lines and own call,
 * field formatting, SWL labels staying apart from QSL labels and the log, and what an error or a
 * blank listener leaves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "QueueFixture.h"
#include "core/Error.h"
#include "printqueue/SwlLabelBuilder.h"
#include "printqueue/SwlTable.h"

namespace kq::printqueue {
namespace {

using testing_support::LogQso;
using testing_support::QueueFixture;
using Strings = std::vector<std::string>;

// Builds a heard QSO in the aggregate order used throughout: own call, heard call, date, time,
// band, mode and an empty last field; only call, band, time and own call vary.
SwlHeardQso heard(std::string call, std::string band = "20m", std::string time = "1000",
                  std::string ownCall = "Q9LUM") {
    return SwlHeardQso{std::move(ownCall), std::move(call), "20240305", std::move(time),
                       std::move(band),    "SSB",           ""};
}

class SwlTest : public QueueFixture {
  protected:
    SwlTable& swl() {
        // Creates and opens the list on the first call only, so each test uses one SwlTable over
        // the fixture folder. An opening failure is reported with lastError, but the table is
        // still returned.
        if (!swl_) {
            swl_ = std::make_unique<SwlTable>(dir.str());
            EXPECT_TRUE(swl_->openSWLTable()) << swl_->lastError();
        }
        return *swl_;
    }

    void addRows(int count, const std::string& ownCall = "Q9LUM") {
        for (int i = 0; i < count; ++i) {
            // Rows are W1QQX, W2QQX and so on, with times such as 1007 for row 7 and 1012 for row
            // 12. Numbering restarts at W1QQX on every call.
            const std::string n = std::to_string(i + 1);
            swl().addHeardQso(heard("W" + n + "QQX", "20m",
                                    "10" + std::string(n.size() < 2 ? "0" : "") + n, ownCall));
        }
    }

    int build(const std::string& listener = "Q9SWL") {
        // A new builder is made for each build over the same list, queue and settings; it returns
        // the number of labels posted.
        return SwlLabelBuilder(swl(), queue(), settings).buildSWLLabels(listener);
    }

    // Every label in queue order (FIFO: physical order for SWL labels, whose
    // INDEXD is empty): "HISCALL|MYCALL|NUMQSOS|heard,heard,...".
    Strings swlLabels() {
        Strings out;
        auto& t = queue().table();
        // An empty active tag walks records in physical order, which for SWL labels is the order
        // they were posted; restoreOrder below brings the queue's usual order back.
        t.setActiveTag("");
        for (t.first(); !t.eof(); t.next()) {
            std::string s = t.fieldText("HISCALL") + "|" + t.fieldText("MYCALL") + "|" +
                            t.fieldText("NUMQSOS") + "|";
            for (int line = 1; line <= PrintQueueSchema::kQsoLines; ++line) {
                // Only lines with a heard call are joined, so the calls can be compared with
                // NUMQSOS.
                const auto h = t.fieldText(PrintQueueSchema::lineField(line, "_HRDC"));
                if (h.empty()) continue;
                if (line > 1) s += ",";
                s += h;
            }
            out.push_back(s);
        }
        queue().restoreOrder();
        return out;
    }

    // Stays null until swl() first runs.
    std::unique_ptr<SwlTable> swl_;
};

TEST_F(SwlTest, TheListIsCreatedWithItsFieldsAndKeepsRowsOverReopening) {
    swl().addHeardQso(heard("W1QQX"));
    swl().addHeardQso(heard("W2QQX"));
    swl().addHeardQso(heard("W3QQX"));
    // A deleted row goes at the next opening's pack.
    swl().table().gotoRecord(2);
    swl().table().deleteRecord();
    swl().closeSWLTable();
    EXPECT_EQ(swl().rowCount(), 0u);

    {
        // Opened as a plain dbase table, the file shows the eight character fields the list
        // creates, no index, and all three records, since the deleted one is not packed yet.
        dbase::OpenOptions o;
        o.fileName = dir.file("kq7swl.dbf");
        dbase::Table t(o);
        Strings fields;
        for (const auto& f : t.fields())
            fields.push_back(f.name + "/" + f.typeLetter + std::to_string(f.width));
        EXPECT_EQ(fields, (Strings{"HRDC/C16", "DATE/C8", "TIME/C4", "BAND/C6", "MODE/C8",
                                   "SUBM/C20", "MYCALL/C16", "COMM/C60"}));
        EXPECT_TRUE(t.indexPath().empty());
        EXPECT_EQ(t.physicalRecordCount(), 3u);
    }

    // Reopening opens exclusively and packs, leaving W1QQX and W3QQX.
    ASSERT_TRUE(swl().openSWLTable());
    EXPECT_TRUE(swl().table().exclusive());
    EXPECT_EQ(swl().table().physicalRecordCount(), 2u);
    Strings calls;
    for (auto rec : swl().records()) {
        swl().table().gotoRecord(rec);
        calls.push_back(swl().table().fieldText("HRDC"));
    }
    EXPECT_EQ(calls, (Strings{"W1QQX", "W3QQX"}));

    // clearSWLTable empties the list right after opening, and again after a row has been added
    // since.
    swl().clearSWLTable();
    EXPECT_EQ(swl().rowCount(), 0u);
    // Also rows added since the opening.
    swl().addHeardQso(heard("W4QQX"));
    swl().clearSWLTable();
    EXPECT_EQ(swl().rowCount(), 0u);
    EXPECT_TRUE(swl().records().empty());
}

TEST_F(SwlTest, AnotherTableUnderTheNameIsNotTakenForTheList) {
    // A table with another structure already under the list's name makes opening fail with a
    // message naming the file, and the file is kept rather than replaced.
    dbase::Table::create(dir.file("kq7swl.dbf"), {dbase::FieldDef::character("CALL", 10)});
    SwlTable list(dir.str());
    EXPECT_FALSE(list.openSWLTable());
    EXPECT_NE(list.lastError().find("kq7swl.dbf"), std::string::npos) << list.lastError();
    EXPECT_FALSE(list.isOpen());
    EXPECT_TRUE(std::filesystem::exists(dir.file("kq7swl.dbf")));
}

TEST_F(SwlTest, RowsSplitIntoLabelsByTheLayoutsQsoLines) {
    struct Case {
        int priRows;
        int rows;
        Strings labels;
    };
    // Each case gives QSO lines per label, rows added and expected labels. A label takes up to
    // priRows rows and the rest go onto further labels; priRows 0 means 18 per label, so 19 rows
    // give labels of 18 and 1.
    const Case cases[] = {
        {6, 1, {"Q9SWL|Q9LUM|1|W1QQX"}},
        {6, 6, {"Q9SWL|Q9LUM|6|W1QQX,W2QQX,W3QQX,W4QQX,W5QQX,W6QQX"}},
        {6, 7, {"Q9SWL|Q9LUM|6|W1QQX,W2QQX,W3QQX,W4QQX,W5QQX,W6QQX", "Q9SWL|Q9LUM|1|W7QQX"}},
        {1, 2, {"Q9SWL|Q9LUM|1|W1QQX", "Q9SWL|Q9LUM|1|W2QQX"}},
        // A layout without QSO lines: a label holds its 18 lines.
        {0,
         19,
         {"Q9SWL|Q9LUM|18|W1QQX,W2QQX,W3QQX,W4QQX,W5QQX,W6QQX,W7QQX,W8QQX,W9QQX,W10QQX,"
          "W11QQX,W12QQX,W13QQX,W14QQX,W15QQX,W16QQX,W17QQX,W18QQX",
          "Q9SWL|Q9LUM|1|W19QQX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PriRows " + std::to_string(c.priRows) + ", rows " + std::to_string(c.rows));
        // Each case starts from an empty queue; the list was already emptied by the previous
        // build.
        queue().emptyQueue();
        settings.qsoLinesPerLabel = c.priRows;
        addRows(c.rows);
        EXPECT_EQ(build(), static_cast<int>(c.labels.size()));
        EXPECT_EQ(swlLabels(), c.labels);
        // Every row that reached a label is removed from the list.
        EXPECT_EQ(swl().rowCount(), 0u);
        EXPECT_EQ(queue().labelsInQueue(), static_cast<int>(c.labels.size()));
    }
    // No message was shown to the user in any case.
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SwlTest, LabelFieldsAreFormattedAndTheRestStaysEmpty) {
    settings.labelDateFormat = "dd mmm yy";
    settings.labelTimeFormat = 0;
    settings.labelBandFormat = 1;
    settings.footerLinesPerLabel = 2;
    settings.fillEmptyLinesWithDashes = true;
    swl().addHeardQso({"Q90LUM", "Q90ABC", "20240305", "0915", "20m", "PSK", "PSK31-extra-long"});
    swl().addHeardQso({"Q90LUM", "W2QQX", "20231231", "2359", "12M", "CW", ""});
    ASSERT_EQ(build("Q90SWL"), 1);

    auto& t = queue().table();
    t.first();
    EXPECT_EQ(t.fieldText("INDEXB"), "Q90SWL");  // as typed: sorts by the listener's call
    // Unlike INDEXB, HISCALL does not hold the call as typed: the expected value differs in the
    // character after Q9.
    EXPECT_EQ(t.fieldText("HISCALL"), "Q9\xD8SWL");
    EXPECT_EQ(t.fieldText("MYCALL"), "Q90LUM");
    EXPECT_EQ(t.fieldText("NUMQSOS"), "2");
    const Strings expected[] = {
        {"Q90ABC", "05 Mar 24", "09:15", "14.", "PSK", "PSK31-extra-"},
        {"W2QQX", "31 Dec 23", "23:59", "???", "CW", ""},
    };
    const char* suffixes[] = {"_HRDC", "_DATE", "_TIME", "_BAND", "_MODE", "_SUBM"};
    for (int line = 1; line <= 2; ++line)
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(t.fieldText(PrintQueueSchema::lineField(line, suffixes[s])),
                      expected[line - 1][s])
                << PrintQueueSchema::lineField(line, suffixes[s]);
    // No sequence number, manager, footer, dashes or other line fields.
    for (const auto& f : PrintQueueSchema::fields()) {
        // A field counts as written when it is one of the four header fields, or when its name is
        // A or B (the two used lines) plus '_' and a suffix other than RSTS, RSTR, COMM, FREQ,
        // PSEQ and XTRA. Every other field must be empty.
        const bool written = f.name == "INDEXB" || f.name == "HISCALL" || f.name == "MYCALL" ||
                             f.name == "NUMQSOS" ||
                             (f.name[1] == '_' && (f.name[0] == 'A' || f.name[0] == 'B') &&
                              f.name.substr(1) != "_RSTS" && f.name.substr(1) != "_RSTR" &&
                              f.name.substr(1) != "_COMM" && f.name.substr(1) != "_FREQ" &&
                              f.name.substr(1) != "_PSEQ" && f.name.substr(1) != "_XTRA");
        if (!written) {
            EXPECT_EQ(t.fieldText(f.name), "") << f.name;
        }
    }
}

TEST_F(SwlTest, TimeFormatOneAndEmptyDateAndTimeOfARowTypedIn) {
    // Time format 1 keeps the time as stored, the default band format keeps "40m" and the default
    // date format gives year-month-day. A row with empty date and time leaves those fields empty
    // instead of failing.
    settings.labelTimeFormat = 1;
    swl().addHeardQso(heard("W1QQX", "40m", "0705"));
    swl().addHeardQso({"Q9LUM", "W2QQX", "", "", "", "", ""});
    build();
    auto& t = queue().table();
    t.first();
    EXPECT_EQ(t.fieldText("A_TIME"), "0705");
    EXPECT_EQ(t.fieldText("A_BAND"), "40m");
    EXPECT_EQ(t.fieldText("A_DATE"), "2024-03-05");
    EXPECT_EQ(t.fieldText("B_DATE"), "");
    EXPECT_EQ(t.fieldText("B_TIME"), "");
}

TEST_F(SwlTest, NeverMergedIntoALabelOfTheSameCallAndNoLogOrShadowChange) {
    LogQso listener, station;
    listener.call = "Q9SWL";
    station.call = "W1QQX";
    // The log holds a QSO with the listener and one with W1QQX; the fill queues a QSL label for
    // each.
    auto& log = makeLog({listener, station});
    ASSERT_EQ(fill(log), FillResult::Completed);
    EXPECT_EQ(labels(), (Strings{"Q9SWL||Q9LUM|1|20m SSB 10:00", "W1QQX||Q9LUM|1|20m SSB 10:00"}));
    const std::string shadow = dir.file("KQADIFExport.adi");
    // The shadow file's contents are kept to prove that building SWL labels does not rewrite it.
    const auto shadowBefore = kq::test::readFile(shadow);

    // The listener heard our QSO with W1QQX, taken from the log as a drop takes it.
    log.first();
    log.next();
    ASSERT_EQ(log.fieldText("CALL"), "W1QQX");
    // QSLS, DATS and MARK of the W1QQX row are kept for comparison after the build.
    const std::string before = column(log, "QSLS") + column(log, "DATS") + column(log, "MARK");
    // fromLog takes the current log row, W1QQX, with Q9LUM as own call.
    swl().addHeardQso(SwlHeardQso::fromLog(log, "Q9LUM"));
    ASSERT_EQ(build("Q9SWL"), 1);

    // First in, first out: the SWL label has no number and stands first.
    EXPECT_EQ(labels(), (Strings{"Q9SWL||Q9LUM|1|20m SSB 10:00", "Q9SWL||Q9LUM|1|20m SSB 10:00",
                                 "W1QQX||Q9LUM|1|20m SSB 10:00"}));
    auto& t = queue().table();
    t.first();
    // The SWL label has an empty INDEXD and the heard call on line A. The QSL label to the same
    // call has number 1 and no heard call, so the two stay separate labels.
    EXPECT_EQ(t.fieldText("INDEXD"), "");
    EXPECT_EQ(t.fieldText("A_HRDC"), "W1QQX");
    t.next();
    EXPECT_EQ(t.fieldText("INDEXD"), "     1");
    EXPECT_EQ(t.fieldText("NUMQSOS"), "1");
    EXPECT_EQ(t.fieldText("A_HRDC"), "");
    queue().restoreOrder();
    EXPECT_EQ(column(log, "QSLS") + column(log, "DATS") + column(log, "MARK"), before);
    EXPECT_EQ(kq::test::readFile(shadow), shadowBefore);
}

TEST_F(SwlTest, ALabelCarriesTheOwnCallOfItsOwnRows) {
    // Rows group into labels by runs of the same own call in list order: the last Q9LUM row gets
    // its own label instead of joining the first two. W1QQX repeats because each addRows call
    // restarts numbering.
    settings.qsoLinesPerLabel = 6;
    addRows(2, "Q9LUM");
    addRows(1, "Q9LUM/P");
    addRows(1, "Q9LUM");
    build();
    EXPECT_EQ(swlLabels(), (Strings{"Q9SWL|Q9LUM|2|W1QQX,W2QQX", "Q9SWL|Q9LUM/P|1|W1QQX",
                                    "Q9SWL|Q9LUM|1|W1QQX"}));
}

TEST_F(SwlTest, AnErrorKeepsTheRowsNotOnAPostedLabel) {
    // With two rows per label, the first label takes W1QQX and W2QQX. The next would hold W3QQX
    // and the row dated 20240231, which fails. The error names the list file and the bad date, the
    // first label stays posted, the queue table returns to Browse state, and the two rows not on a
    // posted label stay in the list.
    settings.qsoLinesPerLabel = 2;
    addRows(3);
    swl().addHeardQso({"Q9LUM", "W9BAD", "20240231", "1000", "20m", "SSB", ""});
    try {
        build();
        FAIL() << "no error";
    } catch (const core::Error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("kq7swl.dbf"), std::string::npos) << m;
        EXPECT_NE(m.find("20240231"), std::string::npos) << m;
    }
    EXPECT_EQ(swlLabels(), (Strings{"Q9SWL|Q9LUM|2|W1QQX,W2QQX"}));
    EXPECT_EQ(queue().labelsInQueue(), 1);
    EXPECT_EQ(queue().table().state(), dbase::Table::State::Browse);
    Strings left;
    for (auto rec : swl().records()) {
        swl().table().gotoRecord(rec);
        left.push_back(swl().table().fieldText("HRDC"));
    }
    EXPECT_EQ(left, (Strings{"W3QQX", "W9BAD"}));
}

TEST_F(SwlTest, NoListenerCallChangesNothing) {
    addRows(2);
    // A listener call of only blanks throws before any label is posted or any row removed.
    EXPECT_THROW(build("   "), core::Error);
    EXPECT_EQ(queue().labelsInQueue(), 0);
    EXPECT_EQ(swl().rowCount(), 2u);
}

}  // namespace
}  // namespace kq::printqueue
