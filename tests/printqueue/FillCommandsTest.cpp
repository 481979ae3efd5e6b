/*
 * Tests FillCommands, which wraps a queue fill for a log window. It asks for confirmation,
 * disables and freezes the window around the fill, reports the outcome in the status line and
 * tidies the search fields. FakeWindow and FakeHost stand in for a log window and the main window,
 * and each call they receive is logged as a string into one shared Recorder. A test can therefore
 * compare the exact order of side effects. QueueFixture supplies the queue, settings, scripted
 * dialogs, fill state, search and statistics that commands() passes to each new FillCommands.
 */
#include <gtest/gtest.h>

#include "QueueFixture.h"
#include "printqueue/FillCommands.h"

namespace kq::printqueue {
namespace {

using testing_support::LogQso;
using testing_support::QueueFixture;

// Builds a QSO with only the call set; every other field keeps the LogQso default.
LogQso qso(std::string call) {
    LogQso q;
    q.call = std::move(call);
    return q;
}

// Records what the commands did to the windows and the main window, in order.
struct Recorder {
    // One entry per call, in the order the calls happened.
    std::vector<std::string> events;
};

// Log window double; selection is public so tests can set selected record numbers directly.
class FakeWindow : public FillTarget {
  public:
    FakeWindow(Recorder& r, dbase::Table& log, std::string call)
        : r_(r), log_(log), call_(std::move(call)) {}
    std::vector<std::uint32_t> selection;
    dbase::Table& logTable() override { return log_; }
    std::string ownCall() const override { return call_; }
    std::vector<std::string> footerLines() const override { return {"73"}; }
    std::vector<std::uint32_t> selectedRecords() const override { return selection; }
    void setGridEnabled(bool on) override { r_.events.push_back(on ? "grid on" : "grid off"); }
    void clearSelection() override {
        selection.clear();
        r_.events.push_back("clear selection");
    }
    void freezeDisplay(bool frozen) override { r_.events.push_back(frozen ? "freeze" : "thaw"); }
    void moveToNextQso() override { r_.events.push_back("next QSO"); }

  private:
    Recorder& r_;
    dbase::Table& log_;
    std::string call_;
};

class FakeHost : public FillCommandHost {
  public:
    explicit FakeHost(Recorder& r) : r_(r) {}
    void showStatusMessage(const std::string& text) override {
        r_.events.push_back("message '" + text + "'");
    }
    void setLabelCountRefresh(bool on) override {
        r_.events.push_back(on ? "refresh on" : "refresh off");
    }
    void updateCommandStates() override { r_.events.push_back("update commands"); }
    void wipeSearchFields() override { r_.events.push_back("wipe search"); }
    void focusSearchField() override { r_.events.push_back("focus search"); }
    void printLabels() override { r_.events.push_back("print"); }

  private:
    Recorder& r_;
};

class FillCommandsTest : public QueueFixture {
  protected:
    // Each call builds a new FillCommands over the same fixture objects, so the queue and state
    // changes of one command are seen by the next.
    FillCommands commands() {
        return FillCommands(queue(), settings, ui, dialog, state, search, stats, host);
    }
    Recorder rec;
    FakeHost host{rec};
};

TEST_F(FillCommandsTest, F2AsksThenFillsAndTidiesUp) {
    auto& log = makeLog({qso("A1A"), qso("B1B")});
    FakeWindow window(rec, log, "Q9LUM");
    settings.clearSearchFieldsAfterFill = true;
    // Expected trace: a status message and label-count refresh come first, then the grid is
    // disabled and the display frozen for the fill. Afterwards the grid returns, the selection is
    // cleared, the refresh stops and the message is emptied. Because clearSearchFieldsAfterFill is
    // set, the search is wiped before focus returns to it.
    commands().fillFromActiveLog(&window);
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Do you want to print all calls?"}));
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Confirmation);
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "message ' Printing...'", "refresh on", "grid off", "freeze", "thaw",
                              "grid on", "clear selection", "refresh off", "message ''",
                              "update commands", "wipe search", "focus search"}));
    EXPECT_EQ(queue().labelsInQueue(), 2);
    EXPECT_FALSE(state.printRun);
    EXPECT_EQ(state.terminated, 0);
}

TEST_F(FillCommandsTest, AFillThatPlacesNothingSaysWhy) {
    auto& log = makeLog({qso("A1A")});
    FakeWindow window(rec, log, "Q9LUM");
    settings.confirmFillWithoutMatch = false;
    // Returns the last status message logged so far, or an empty string if none was shown.
    const auto lastMessage = [this] {
        std::string last;
        for (const auto& e : rec.events)
            if (e.rfind("message '", 0) == 0) last = e;
        return last;
    };
    commands().fillFromActiveLog(&window);
    EXPECT_EQ(lastMessage(), "message ''");
    // After rewinding, the only QSO is already sent, so a second walk and a put of record 1 both
    // place nothing and report kNothingNew.
    log.first();
    commands().fillFromActiveLog(&window);  // the QSO was sent by the first fill
    EXPECT_EQ(lastMessage(), std::string("message '") + FillCommands::kNothingNew + "'");
    log.gotoRecord(1);
    commands().putSelectedIntoPrintQueue(window, false);
    EXPECT_EQ(lastMessage(), std::string("message '") + FillCommands::kNothingNew + "'");
    EXPECT_EQ(queue().labelsInQueue(), 1);

    // A log with no records gives kNothingFound instead.
    auto& empty = makeLog({}, "empty");
    FakeWindow none(rec, empty, "Q9LUM");
    commands().fillFromActiveLog(&none);
    EXPECT_EQ(lastMessage(), std::string("message '") + FillCommands::kNothingFound + "'");
}

TEST_F(FillCommandsTest, NoToTheQuestionFillsNothing) {
    auto& log = makeLog({qso("A1A")});
    FakeWindow window(rec, log, "Q9LUM");
    // Answering No skips the whole fill, so the only event is focus returning to the search field.
    ui.answers = {core::Answer::No};
    commands().fillFromActiveLogAndPrint(&window);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"focus search"}));
    EXPECT_EQ(queue().labelsInQueue(), 0);
}

TEST_F(FillCommandsTest, NoQuestionAfterAnExactSearchOrWhenSwitchedOff) {
    auto& log = makeLog({qso("A1A")});
    FakeWindow window(rec, log, "Q9LUM");
    // Either an exact search match or switching confirmFillWithoutMatch off suppresses the
    // question; ui.shown stays empty across both fills.
    search.exactMatch = true;
    commands().fillFromActiveLog(&window);
    search.exactMatch = false;
    settings.confirmFillWithoutMatch = false;
    commands().fillFromActiveLog(&window);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(FillCommandsTest, F3FillsEveryLogAndEscapeSkipsTheRest) {
    auto& first = makeLog({qso("A1A"), qso("B1B")}, "first");
    auto& second = makeLog({qso("C1C")}, "second");
    FakeWindow w1(rec, first, "Q9LUM"), w2(rec, second, "Q9ABC");
    settings.confirmFillWithoutMatch = false;
    // Both logs are walked in turn: two labels from the first and one from the second.
    commands().fillFromAllLogs({&w1, &w2});
    EXPECT_EQ(queue().labelsInQueue(), 3);

    queue().emptyQueue();
    settings.confirmAgainIfConfirmed = true;  // the QSOs were sent by the first run
    // Both logs are rewound so the second run walks them from their start.
    first.first();
    second.first();
    ui.escapes = {false, false, true};  // forgotten, after A1A, after B1B
    commands().fillFromAllLogsAndPrint({&w1, &w2});
    EXPECT_EQ(queue().labelsInQueue(), 1);  // A1A only; the second log is skipped
    EXPECT_EQ(rec.events.back(), "print");  // printing still follows
    // Escaping inside the run leaves state.terminated at 0 once the command returns.
    EXPECT_EQ(state.terminated, 0);
}

TEST_F(FillCommandsTest, PutSelectedTakesSelectionOrCurrentQso) {
    auto& log = makeLog({qso("A1A"), qso("B1B"), qso("C1C")});
    FakeWindow window(rec, log, "Q9LUM");
    // Only record 3 (C1C) is placed; afterwards the selection is cleared and the window moves on
    // to the next QSO.
    window.selection = {3};
    commands().putSelectedIntoPrintQueue(window, false);
    EXPECT_EQ(queue().labelsInQueue(), 1);
    EXPECT_TRUE(window.selection.empty());
    EXPECT_EQ(rec.events.back(), "next QSO");
    // With no selection, the current record (1) is taken.
    log.gotoRecord(1);
    commands().putSelectedIntoPrintQueue(window, false);
    EXPECT_EQ(queue().labelsInQueue(), 2);
    rec.events.clear();
    commands().putSelectedIntoPrintQueue(window, true);  // SWL mode: nothing
    // In SWL mode nothing is placed, nothing is logged and no message is shown.
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(queue().labelsInQueue(), 2);
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
}  // namespace kq::printqueue
