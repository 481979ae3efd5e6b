/*
 * Checks the floating window for answering SWL reports: entering and leaving SWL mode with its
 * questions, dropping log QSOs onto the list, editing rows through the grid model and navigator,
 * and turning the list into print queue labels. The fixture builds a data module, print queue and
 * SwlTable in a temporary home and gives the window a callback that returns active; dropQso sets
 * active before each drop, so the dropped QSO is whatever that callback reports. Scripted answers
 * are consumed in order by the window's questions, and shown messages are recorded for the checks.
 * Spy records a signal's emissions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <tuple>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/SwlTable.h"
#include "support/QtApp.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/printing/SwlWindow.h"

namespace kq::ui {
namespace {

using core::Answer;
using Nav = SwlWindow::Nav;

// What a signal of the window carried, one entry per emission.
template <class... Args>
struct Spy {
    // One tuple per emission, in the order they arrived.
    std::vector<std::tuple<Args...>> calls;
    template <class Signal>
    Spy(SwlWindow* w, Signal signal) {
        // With w as the context object, the connection ends with the window. Args must match the
        // signal's parameters, so Spy<> serves signals without arguments.
        QObject::connect(w, signal, w, [this](Args... a) { calls.emplace_back(a...); });
    }
    int size() const { return static_cast<int>(calls.size()); }
    bool isEmpty() const { return calls.empty(); }
    // Needs at least one recorded call; callers check size first.
    const std::tuple<Args...>& last() const { return calls.back(); }
};

// Key presses, as a user types.
void typeInto(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Key code 0 with the character as event text makes the widget handle it as typed text, so
        // the field's own input handling applies as it does for a user.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

class SwlWindowTest : public testing::Test {
  protected:
    // ui.shown is cleared after create and openPrintQueue, so each test starts with an empty
    // message record.
    SwlWindowTest() {
        test::qtApp();
        dm.create();
        queue.openPrintQueue();
        ui.shown.clear();  // the printer check's
        window = std::make_unique<SwlWindow>(dm, list, queue, [this] { return active; });
    }

    // Enters SWL mode answering Yes to the layout question.
    void enter() {
        // With an empty queue, the layout question is the only one asked, so one Yes is enough.
        ui.answers = {Answer::Yes};
        ASSERT_TRUE(window->setSwlMode(true));
        ui.shown.clear();
    }

    bool dropQso(const std::string& call, const std::string& ownCall = "Q9LUM") {
        // Field order is own call, heard call, date, time, band, mode, comment, as the column
        // checks read them back.
        active = printqueue::SwlHeardQso{ownCall, call, "20240305", "1000", "20m", "SSB", ""};
        QMimeData mime;
        // The MIME type marks the drag as coming from a log; the QSO itself comes from active
        // through the callback.
        mime.setData(LogTableModel::kMimeType, QByteArray("log"));
        return window->drop(&mime);
    }

    QString cell(int row, int column) const {
        const auto* m = window->SWLDBGrid->model();
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }

    void addLabel(const std::string& call) {
        auto& t = queue.table();
        t.append();
        t.setField("INDEXB", call);
        t.setField("HISCALL", call);
        t.post();
        queue.countLabels();
    }

    test::TempFolder home;
    core::ScriptedUserInterface ui;
    // dm is built from home and ui, which are declared above it and so exist first.
    core::DataModule dm{home.path(), ui};
    printqueue::PrintQueue queue{dm.settings, ui};
    printqueue::SwlTable list{home.path().string()};
    std::optional<printqueue::SwlHeardQso> active;
    std::unique_ptr<SwlWindow> window;
};

TEST_F(SwlWindowTest, TheWindowAndItsControls) {
    EXPECT_EQ(window->objectName(), "SWLLogWindow");
    EXPECT_EQ(window->windowTitle(), "Answer SWL QSL's");
    // The window floats, cannot dock anywhere and stays hidden until SWL mode is entered.
    EXPECT_TRUE(window->isFloating());
    EXPECT_EQ(window->allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->SWLCallEdit->maxLength(), 16);
    EXPECT_EQ(window->SWLPrintButton->text(), ">> Print Queue");
    EXPECT_EQ(window->SWLClearButton->text(), "Clear");
    EXPECT_EQ(window->SWLCloseButton->text(), "Close");
    QStringList titles;
    const auto* m = window->SWLDBGrid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles,
              (QStringList{"Call heard", "Date", "Time", "Band", "Mode", "My call", "Comment"}));
    EXPECT_EQ(window->SWLDBGrid->columnWidth(SwlWindow::CommentColumn), 92);

    Spy<QString> help(window.get(), &SwlWindow::helpRequested);
    window->SWLHelpButton->click();
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(std::get<0>(help.last()), "swl0");
}

TEST_F(SwlWindowTest, EnteringAsksForTheLayoutAndOffersToEmptyTheQueue) {
    Spy<bool> mode(window.get(), &SwlWindow::modeChanged);
    Spy<QString> status(window.get(), &SwlWindow::statusMessage);
    Spy<> queueChanged(window.get(), &SwlWindow::queueChanged);
    addLabel("W1QQX");

    // A No to the layout question leaves the mode off and the list closed, yet modeChanged is
    // still emitted once, with false.
    ui.answers = {Answer::No};
    EXPECT_FALSE(window->setSwlMode(true));
    EXPECT_FALSE(dm.swlMode);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Did you open a SWL QSL Label Design?"}));
    ASSERT_EQ(mode.size(), 1);
    EXPECT_FALSE(std::get<0>(mode.last()));

    // Yes, then No to emptying: the label stays.
    ui.shown.clear();
    // With one label queued, a second question recommends emptying the queue; the No keeps the
    // label, so queueChanged stays silent. Entering also creates kq7swl.dbf in the home folder.
    ui.answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(window->setSwlMode(true));
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Did you open a SWL QSL Label Design?",
                                        "There are still 1 labels to print in the print queue.\r\n"
                                        "It is recommended to delete the print queue now!"}));
    EXPECT_EQ(ui.shown[1].kind, core::MessageKind::Confirmation);
    EXPECT_EQ(queue.countLabels(), 1);
    EXPECT_TRUE(queueChanged.isEmpty());
    EXPECT_TRUE(dm.swlMode);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(list.isOpen());
    EXPECT_TRUE(std::filesystem::exists(home / "kq7swl.dbf"));
    EXPECT_TRUE(std::get<0>(mode.last()));
    EXPECT_EQ(std::get<0>(status.last()), " SWL Mode");

    // Close leaves the mode through the window.
    Spy<> closed(window.get(), &SwlWindow::closed);
    // The Close button leaves the mode, closes the list, emits closed once and clears the status
    // text.
    window->SWLCloseButton->click();
    EXPECT_FALSE(dm.swlMode);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(std::get<0>(mode.last()));
    EXPECT_EQ(std::get<0>(status.last()), "");

    // Entering again, Yes to emptying.
    ui.shown.clear();
    // Yes to both questions empties the queue, which sets both counts to 0 and emits queueChanged
    // once.
    ui.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(window->setSwlMode(true));
    EXPECT_EQ(queue.countLabels(), 0);
    EXPECT_EQ(dm.labelsInQueue, 0);
    EXPECT_EQ(queueChanged.size(), 1);
    // The command leaves it without the window's closed().
    EXPECT_FALSE(window->setSwlMode(false));
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(SwlWindowTest, DropsAddTheCurrentQsoOfLogsOfOneOwnCall) {
    enter();
    EXPECT_FALSE(window->SWLPrintButton->isEnabled());
    EXPECT_FALSE(window->SWLClearButton->isEnabled());

    QMimeData other;
    other.setText("W1QQX");
    active = printqueue::SwlHeardQso{"Q9LUM", "W1QQX", "20240305", "1000", "20m", "SSB", ""};
    // A drag carrying only text is refused, even while a QSO is active.
    EXPECT_FALSE(window->acceptsDrop(&other));

    // The first drop sets the window's own call from the QSO's own call. Print stays disabled
    // until an SWL call is typed.
    ASSERT_TRUE(dropQso("W1QQX", "Q9LUM"));
    EXPECT_EQ(window->rowCount(), 1);
    EXPECT_EQ(cell(0, SwlWindow::HeardColumn), "W1QQX");
    EXPECT_EQ(cell(0, SwlWindow::DateColumn), "20240305");
    EXPECT_EQ(cell(0, SwlWindow::MyCallColumn), "Q9LUM");
    EXPECT_EQ(window->swlOwnCall(), "Q9LUM");
    EXPECT_TRUE(window->SWLClearButton->isEnabled());
    EXPECT_FALSE(window->SWLPrintButton->isEnabled());
    // The own call of the rows is not typed over.
    const auto* m = window->SWLDBGrid->model();
    // While an own call is set, that column is read-only; the comment column stays editable.
    EXPECT_FALSE(m->flags(m->index(0, SwlWindow::MyCallColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, SwlWindow::CommentColumn)) & Qt::ItemIsEditable);

    // A QSO whose own call differs, even by a suffix, is refused while the list holds rows.
    EXPECT_FALSE(dropQso("W2QQX", "Q9LUM/P"));
    EXPECT_TRUE(dropQso("W3QQX", "Q9LUM"));
    EXPECT_EQ(window->rowCount(), 2);

    // Typed in lower case, shown in upper case; the call enables the button.
    typeInto(window->SWLCallEdit, "q9swl");
    EXPECT_EQ(window->SWLCallEdit->text(), "Q9SWL");
    EXPECT_TRUE(window->SWLPrintButton->isEnabled());

    // Clear: no question, list, own call and field emptied.
    window->SWLClearButton->click();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(window->rowCount(), 0);
    EXPECT_EQ(list.rowCount(), 0u);
    EXPECT_EQ(window->swlOwnCall(), "");
    EXPECT_EQ(window->SWLCallEdit->text(), "");
    EXPECT_FALSE(window->SWLClearButton->isEnabled());
    // An empty list takes a QSO of any log.
    EXPECT_TRUE(dropQso("W2QQX", "Q9LUM/P"));
}

TEST_F(SwlWindowTest, PrintQueueTurnsTheListIntoLabels) {
    // With 6 QSO lines per label, 7 rows make two labels, of 6 and of 1 QSO.
    dm.settings.qsoLinesPerLabel = 6;
    enter();
    for (int i = 1; i <= 7; ++i) ASSERT_TRUE(dropQso("W" + std::to_string(i) + "QQX"));
    Spy<> queueChanged(window.get(), &SwlWindow::queueChanged);

    // Without a call only the message.
    window->printToQueue();
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Enter a SWL callsign first!"}));
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Information);
    EXPECT_EQ(window->rowCount(), 7);
    EXPECT_EQ(queue.countLabels(), 0);

    // Printing adds the 2 labels, emits queueChanged once, empties the list and the field, and
    // disables both buttons.
    window->SWLCallEdit->setText("Q90SWL");
    window->SWLPrintButton->click();
    EXPECT_EQ(queue.countLabels(), 2);
    EXPECT_EQ(dm.labelsInQueue, 2);
    EXPECT_EQ(queueChanged.size(), 1);
    EXPECT_EQ(window->rowCount(), 0);
    EXPECT_EQ(list.rowCount(), 0u);
    EXPECT_EQ(window->SWLCallEdit->text(), "");
    EXPECT_FALSE(window->SWLPrintButton->isEnabled());
    EXPECT_FALSE(window->SWLClearButton->isEnabled());
    auto& t = queue.table();
    std::vector<std::string> counts;
    for (t.first(); !t.eof(); t.next())
        counts.push_back(t.fieldText("HISCALL") + " " + t.fieldText("NUMQSOS"));
    // Labels are read in table order; NUMQSOS gives 6 then 1. HISCALL is compared as the queue
    // table stores it.
    EXPECT_EQ(counts, (std::vector<std::string>{"Q9\xD8SWL 6", "Q9\xD8SWL 1"}));

    // A list with a date no label can take keeps its rows and says why.
    ASSERT_TRUE(dropQso("W8QQX"));
    auto& rows = list.table();
    rows.first();
    rows.edit();
    rows.setField("DATE", "20240231");
    rows.post();
    window->SWLCallEdit->setText("Q9SWL");
    ui.shown.clear();
    window->printToQueue();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Error);
    EXPECT_EQ(window->rowCount(), 1);
    EXPECT_EQ(queue.countLabels(), 2);
    EXPECT_EQ(window->SWLCallEdit->text(), "");
}

TEST_F(SwlWindowTest, RowsSurviveLeavingTheModeAndARestart) {
    enter();
    for (const char* call : {"W1QQX", "W2QQX", "W3QQX"}) ASSERT_TRUE(dropQso(call));
    // The close box leaves the mode as "Close" does.
    Spy<> closed(window.get(), &SwlWindow::closed);
    // Closing the window by its close box also leaves the mode, closes the list and emits closed.
    window->close();
    EXPECT_FALSE(dm.swlMode);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(closed.size(), 1);
    // The rows live in the list's table, so they are back on entering again.
    enter();
    EXPECT_EQ(window->rowCount(), 3);
    window->setSwlMode(false);

    // The window is destroyed and a new SwlTable opens the same file. The three rows come back in
    // order, but the own call does not, so the own-call column becomes editable.
    window.reset();
    printqueue::SwlTable again(home.path().string());
    SwlWindow restarted(dm, again, queue, [this] { return active; });
    ui.answers = {Answer::Yes};
    ASSERT_TRUE(restarted.setSwlMode(true));
    EXPECT_EQ(restarted.rowCount(), 3);
    EXPECT_EQ(restarted.swlOwnCall(), "");
    const auto* m = restarted.SWLDBGrid->model();
    EXPECT_EQ(m->data(m->index(2, SwlWindow::HeardColumn), Qt::DisplayRole).toString(), "W3QQX");
    // Without a remembered own call the column can be mended.
    EXPECT_TRUE(m->flags(m->index(0, SwlWindow::MyCallColumn)) & Qt::ItemIsEditable);
    restarted.setSwlMode(false);
}

TEST_F(SwlWindowTest, NavigatorInsertsEditsAndDeletesRows) {
    enter();
    auto* m = window->SWLDBGrid->model();

    // An insert that is cancelled leaves nothing.
    ASSERT_TRUE(window->navigate(Nav::Insert));
    EXPECT_EQ(window->rowCount(), 1);
    EXPECT_TRUE(window->navigate(Nav::Cancel));
    EXPECT_EQ(window->rowCount(), 0);
    EXPECT_EQ(list.rowCount(), 0u);

    // An insert typed in and posted.
    ASSERT_TRUE(window->navigate(Nav::Insert));
    window->navigate(Nav::Cancel);  // the editor the insert opened
    ASSERT_TRUE(window->navigate(Nav::Insert));
    // Each setData is checked as it is made. Month 13 is refused with a warning and time 2460 is
    // refused; calls are stored in upper case. Nothing reaches the table until Post.
    EXPECT_TRUE(m->setData(m->index(0, SwlWindow::HeardColumn), "w5qqx"));
    EXPECT_FALSE(m->setData(m->index(0, SwlWindow::DateColumn), "20241301"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, core::MessageKind::Warning);
    EXPECT_FALSE(m->setData(m->index(0, SwlWindow::TimeColumn), "2460"));
    EXPECT_TRUE(m->setData(m->index(0, SwlWindow::DateColumn), "20241201"));
    EXPECT_TRUE(m->setData(m->index(0, SwlWindow::MyCallColumn), "q9lum"));
    EXPECT_EQ(list.rowCount(), 0u);
    EXPECT_TRUE(window->navigate(Nav::Post));
    ASSERT_EQ(list.rowCount(), 1u);
    list.table().first();
    EXPECT_EQ(list.table().fieldText("HRDC"), "W5QQX");
    EXPECT_EQ(list.table().fieldText("DATE"), "20241201");
    EXPECT_EQ(list.table().fieldText("MYCALL"), "Q9LUM");

    // A comment typed into a stored row is stored at once.
    EXPECT_TRUE(m->setData(m->index(0, SwlWindow::CommentColumn), "heard in Tokyo"));
    list.table().first();
    EXPECT_EQ(list.table().fieldText("COMM"), "heard in Tokyo");

    // Delete asks; Cancel keeps the row.
    ui.shown.clear();
    // Each Delete asks "Delete record?"; Cancel keeps the row, Ok removes it.
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(window->navigate(Nav::Delete));
    EXPECT_EQ(list.rowCount(), 1u);
    ui.answers = {Answer::Ok};
    EXPECT_TRUE(window->navigate(Nav::Delete));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Delete record?", "Delete record?"}));
    EXPECT_EQ(list.rowCount(), 0u);
    EXPECT_EQ(window->rowCount(), 0);

    // Moving off a row being inserted stores it, as a data grid does.
    ASSERT_TRUE(dropQso("W1QQX"));
    ASSERT_TRUE(window->navigate(Nav::Insert));
    window->navigate(Nav::Cancel);
    ASSERT_TRUE(window->navigate(Nav::Insert));
    EXPECT_TRUE(m->setData(m->index(1, SwlWindow::HeardColumn), "W6QQX"));
    // Moving to the first row stores the pending insert; processEvents lets that store run before
    // the table is counted.
    window->navigate(Nav::First);
    QApplication::processEvents();
    EXPECT_EQ(list.rowCount(), 2u);
    EXPECT_EQ(cell(1, SwlWindow::HeardColumn), "W6QQX");
}

// The window with a few rows, for a look by eye. Run under Xvfb with
//   KQ_SCREENSHOT_DIR=shots xvfb-run -a ui_tests
//       --gtest_also_run_disabled_tests --gtest_filter='SwlWindowTest.DISABLED_*'
TEST_F(SwlWindowTest, DISABLED_Screenshot) {
    const QString dir = kq::test::screenshotFolder("swl");
    enter();
    dropQso("W1QQX");
    dropQso("JA1QQX");
    dropQso("Q90ABC");
    auto* m = window->SWLDBGrid->model();
    m->setData(m->index(1, SwlWindow::CommentColumn), "weak signals");
    window->SWLCallEdit->setText("Q9SWL");
    // Several event rounds let layout and painting settle before the grab.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(dir + "/swl-window.png"));
}

}  // namespace
}  // namespace kq::ui
