/*
 * QueueFixture owns a temporary folder and points every file setting into it, so the queue, logs,
 * shadow file and checks all live there. queue() opens the print queue on first use and keeps it.
 * makeLog builds log tables that the fixture keeps alive, and fill hands the queue, the fixture's
 * dialog and its fill state to a PrintQueueFiller. labels, column and xbaseProblems turn the
 * results into strings that tests compare.
 */
#pragma once
// A print queue and a log in a temporary folder, with the settings, the
// scripted user interface and a scripted continue dialog a fill needs.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "printqueue/ContinueDialog.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueFiller.h"
#include "printqueue/PrintQueueSchema.h"
#include "support/TempFolder.h"

namespace kq::printqueue::testing_support {

// A log QSO with ordinary defaults, so a test names only the fields it cares about. mark is
// written as the logical MARK field.
struct LogQso {
    std::string call;
    std::string date = "20240305";
    std::string time = "1000";
    std::string band = "20m";
    std::string mode = "SSB";
    std::string qsls = "N";
    std::string qslr = "N";
    std::string qmgr;
    std::string comm;
    bool mark = false;
    std::string rsts = "59";
    std::string rstr = "57";
    std::string subm;
    std::string freq;
};

class ScriptedContinueDialog : public ContinueDialog {
  public:
    std::deque<ContinueChoice> answers;  // Yes when none is left
    bool tickDontShow = false;
    std::vector<std::string> texts;

    // The text of every question is recorded, dontShowAgain is only ever set and never cleared,
    // and answers are taken from the front.
    ContinueChoice ask(const std::string& text, bool& dontShowAgain) override {
        texts.push_back(text);
        if (tickDontShow) dontShowAgain = true;
        if (answers.empty()) return ContinueChoice::Yes;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class QueueFixture : public testing::Test {
  protected:
    // settings is built from dir.str(). This works because dir is declared before settings and so
    // exists first.
    QueueFixture() : settings(dir.str()) {
        settings.printQueueFile = dir.file("kq7pq.dbf");
        settings.tempFolder = dir.str();
        settings.logFolder = dir.str();
        settings.frequencyList = core::Settings::defaultFrequencyList();
        // Fixed QSL dates keep any dates written during a fill predictable.
        settings.qslSentDate = core::DateTime{2024, 6, 1};
        settings.qslReceivedDate = core::DateTime{2024, 6, 2};
    }

    PrintQueue& queue() {
        // A failed open is reported through EXPECT_TRUE, but the queue is still kept and returned.
        if (!queue_) {
            queue_ = std::make_unique<PrintQueue>(settings, ui);
            EXPECT_TRUE(queue_->openPrintQueue());
        }
        return *queue_;
    }

    // Creates log `name` with the QSOs in physical order and opens it in
    // call order.
    dbase::Table& makeLog(const std::vector<LogQso>& qsos, const std::string& name = "log") {
        EXPECT_TRUE(logs::LogFiles::createLogTable(dir.str(), name));
        dbase::OpenOptions o;
        o.fileName = logs::LogFiles::tablePath(dir.str(), name);
        o.activeTag = "CALL";
        // Each log is kept in logs_, so the returned reference stays valid for the whole test,
        // even as more logs are added.
        auto log = std::make_unique<dbase::Table>(o);
        for (const auto& q : qsos) {
            log->append();
            log->setField("CALL", q.call);
            log->setField("DATE", q.date);
            log->setField("TIME", q.time);
            log->setField("BAND", q.band);
            log->setField("MODE", q.mode);
            log->setField("SUBM", q.subm);
            log->setField("RSTS", q.rsts);
            log->setField("RSTR", q.rstr);
            log->setField("QSLS", q.qsls);
            log->setField("QSLR", q.qslr);
            log->setField("QMGR", q.qmgr);
            log->setField("COMM", q.comm);
            log->setField("FREQ", q.freq);
            log->setLogical("MARK", q.mark);
            log->post();
        }
        log->first();
        logs_.push_back(std::move(log));
        return *logs_.back();
    }

    // Runs a fill of the log as F2 does (the whole log unless set).
    FillResult fill(dbase::Table& log, const std::string& ownCall = "Q9LUM",
                    FillScope scope = FillScope::WholeLog,
             std::vector<std::uint32_t> selected = {}) {
        // The scope is written into the fixture's state before the filler is built from it.
        state.scope = scope;
        PrintQueueFiller filler(queue(), settings, ui, dialog, state, search, stats, hooks);
        FillInput in;
        in.log = &log;
        in.ownCall = ownCall;
        in.footerLines = footerLines;
        in.selectedRecords = std::move(selected);
        return filler.fillPrintQueue(in);
    }

    // The queue's labels in creation order, one text each:
    // "HISCALL|MANAGER|MYCALL|NUMQSOS|band mode time,band mode time,...".
    std::vector<std::string> labels(int lines = 6) {
        std::vector<std::string> out;
        auto& t = queue().table();
        // Switching to INDEXD lists the labels in the order they were added, and restoreOrder is
        // called once the walk is done.
        t.setActiveTag("INDEXD");
        for (t.first(); !t.eof(); t.next()) {
            std::string s = t.fieldText("HISCALL") + "|" + t.fieldText("MANAGER") + "|" +
                            t.fieldText("MYCALL") + "|" + t.fieldText("NUMQSOS") + "|";
            for (int line = 1; line <= lines; ++line) {
                const auto band = t.fieldText(PrintQueueSchema::lineField(line, "_BAND"));
                if (band.empty()) continue;
                if (line > 1) s += ",";
                s += band + " " + t.fieldText(PrintQueueSchema::lineField(line, "_MODE")) + " " +
                     t.fieldText(PrintQueueSchema::lineField(line, "_TIME"));
            }
            out.push_back(s);
        }
        queue().restoreOrder();
        return out;
    }

    // A log field of every QSO in physical order, e.g. "NNYN".
    static std::string column(dbase::Table& log, const std::string& field) {
        std::string s;
        for (std::uint32_t r = 1; r <= log.physicalRecordCount(); ++r) {
            log.gotoRecord(r);
            // MARK is read as a boolean and written as T or F. Empty fields show as "_" and values
            // are separated by spaces, so four QSLS values read "N N Y N".
            const auto v = field == "MARK" ? std::string(log.fieldBool("MARK") ? "T" : "F")
                                           : log.fieldText(field);
            s += v.empty() ? "_" : v;
            s += " ";
        }
        if (!s.empty()) s.pop_back();
        return s;
    }

    // Reads a table and its index with Perl's XBase (an independent reader)
    // and checks every tag against the records; returns the problems found.
    static std::string xbaseProblems(const std::string& dbf, const std::string& tags) {
        // The .mdx path replaces the last four characters, so dbf must end in a four-character
        // extension such as .dbf.
        const std::string mdx = dbf.substr(0, dbf.size() - 4) + ".mdx";
        const std::string command = std::string("perl ") + KQ_SOURCE_DIR +
                                    "/tests/dbase/check_table.pl '" + dbf + "' '" + mdx + "' " +
                                    tags + " 2>&1";
        std::string problems;
        // popen runs the checker through the shell with stderr merged in. Only lines starting with
        // ERROR count, and a nonzero exit with none of them is reported as a checker failure.
        FILE* p = popen(command.c_str(), "r");
        if (!p) return "cannot run " + command;
        char line[4096];
        while (std::fgets(line, sizeof line, p))
            if (std::string(line).rfind("ERROR", 0) == 0) problems += line;
        if (pclose(p) != 0 && problems.empty()) problems = "checker failed: " + command;
        return problems;
    }
    // Tag lists in the checker's NAME=EXPRESSION form, separated by spaces.
    static constexpr const char* kQueueTags =
        "INDEXB=INDEXB INDEXD=INDEXD INDEXA=HISCALL+MANAGER+MYCALL";
    static constexpr const char* kLogTags = "CALL=CALL DATETIME=DATE+TIME";

    kq::test::TempFolder dir;
    core::Settings settings;
    core::ScriptedUserInterface ui;
    ScriptedContinueDialog dialog;
    FillState state;
    SearchState search;
    FillStatistics stats;
    FillHooks hooks;
    std::vector<std::string> footerLines;

  private:
    // queue_ and logs_ are declared last, so they are destroyed before the other members and
    // before the temporary folder.
    std::unique_ptr<PrintQueue> queue_;
    std::vector<std::unique_ptr<dbase::Table>> logs_;
};

}  // namespace kq::printqueue::testing_support
