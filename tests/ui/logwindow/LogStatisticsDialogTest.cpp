// The log statistics dialog over a real log window: the report of a small
// log, a run over the selected rows, stopping a run by Cancel, Escape or the
// window's close box, saving the report, help, and the main window's entry.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "ui/logwindow/LogStatisticsDialog.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/widgets/HelpButton.h"

using namespace kq;
using kq::test::LogFolder;
using kq::test::Qso;
using kq::ui::LogStatisticsDialog;
using kq::ui::LogWindow;

namespace {

namespace fs = std::filesystem;

// Pumps the window events when the run asks, as the program's interface
// does, and lets a test act at the first pump of a run.
class PumpingUi : public core::ScriptedUserInterface {
  public:
    // The action is taken out with std::exchange before it runs, so it runs at most once per
    // assignment, even if it pumps events itself.
    std::function<void()> atFirstPump;
    void processEvents() override {
        ScriptedUserInterface::processEvents();
        if (auto act = std::exchange(atFirstPump, nullptr)) act();
        // Qt events are processed after the action, so a click, key or close it queued is
        // delivered before the run goes on.
        QApplication::processEvents();
    }
};

std::string bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes. A file that can't be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Condition>
bool eventually(Condition condition) {
    // Polls in slices of up to 20 ms for at most 10 s, and returns a final check so a condition
    // that comes true at the deadline still counts.
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// One station on 20m SSB twice and 40m CW once, one already sent on 20m CW,
// one on a band not in the band list, one sent via bureau, one whose card is
// never to be sent, the rest unique.
Qso qso(const char* call, const char* date, const char* band, const char* mode,
        const char* qsls = "N") {
    Qso q;
    q.call = call;
    q.date = date;
    q.band = band;
    q.mode = mode;
    q.qsls = qsls;
    return q;
}

// Eleven QSOs, yet the expected table totals 10, and its 20m SSB cell shows 3 although four 20m
// SSB entries are listed.
const std::vector<Qso> kSmallLog = {
    qso("Q1AA", "20240101", "20m", "SSB"),      qso("Q1AA", "20240102", "20m", "SSB"),
    qso("Q1AA", "20240103", "40m", "CW"),       qso("Q2BB", "20240103", "20m", "CW", "Y"),
    qso("Q3CC", "20240104", "40m", "SSB"),      qso("Q4DD", "20240105", "11m", "SSB"),
    qso("Q5EE", "20240106", "15m", "FM"),       qso("Q6FF", "20240107", "20m", "SSB"),
    qso("Q7GG", "20240108", "20m", "CW"),       qso("Q8HH", "20240109", "80m", "CW", "B"),
    qso("Q9II", "20240110", "20m", "SSB", "!"),
};

std::vector<Qso> uniqueStations(int count) {
    std::vector<Qso> qsos;
    for (int i = 0; i < count; ++i) {
        qsos.emplace_back();
        // Calls run from "Q1000X" upwards, so every station is distinct. Three hundred of them
        // make a run long enough to stop midway.
        qsos.back().call = "Q" + std::to_string(1000 + i) + "X";
    }
    return qsos;
}

struct Harness {
    struct QtFirst {
        // Declared first, so qtApp runs before the log folder, interface, data module and widgets
        // are built.
        QtFirst() { kq::test::qtApp(); }
    } qtFirst;
    LogFolder folder;
    PumpingUi ui;
    // Built from folder and ui, which are declared above it and so exist already.
    core::DataModule dm{folder.path(), ui};
    std::unique_ptr<printqueue::PrintQueue> queue;
    std::unique_ptr<LogWindow> window;

    explicit Harness(const std::vector<Qso>& qsos) {
        folder.createLog("mylog", "Q9XYZ", qsos);
        dm.settings.logFolder = folder.folder();
        dm.settings.userFolder = folder.folder();
        dm.settings.tempFolder = folder.folder();
        dm.settings.printQueueFile = (folder / "kq7pq.dbf").string();
        // The report names only the file part of this path, "big labels.kqd", as the expected
        // header line shows.
        dm.settings.lastLayoutFile = "/home/op/layouts/big labels.kqd";
        queue = std::make_unique<printqueue::PrintQueue>(dm.settings, ui);
        // The print queue is opened before the log window is created.
        EXPECT_TRUE(queue->openPrintQueue());
        window = std::make_unique<LogWindow>(dm, "mylog");
        window->resize(700, 400);
        window->show();
    }
    ~Harness() {
        // The window is released before the queue, and both go before the data module and the
        // folder.
        window.reset();
        queue.reset();
    }

    // Shows the dialog and waits until its run has ended.
    void run(LogStatisticsDialog& d) {
        d.show();
        // A finished run ends with finished() true. A stopped run ends with the dialog hidden.
        EXPECT_TRUE(eventually([&] { return !d.running() && (d.finished() || !d.isVisible()); }));
    }
    void selectRows(std::initializer_list<int> rows) {
        auto* model = window->LogGrid->model();
        // Rows are added to the selection one by one, with no clearing first.
        for (int row : rows)
            window->LogGrid->selectionModel()->select(
                model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST(LogStatisticsDialogTest, SmallLogGivesTheReportAndWritesNothing) {
    Harness h(kSmallLog);
    // Byte snapshots of the log, its index and the queue show that the run writes nothing.
    const std::string logBefore = bytes(h.folder / "mylog.dbf");
    const std::string indexBefore = bytes(h.folder / "mylog.mdx");
    const std::string queueBefore = bytes(h.folder / "kq7pq.dbf");

    LogStatisticsDialog d(*h.window, h.dm, *h.queue);
    EXPECT_EQ(d.windowTitle(), "Log Statistics [mylog]");
    // Before the run ends, Save is hidden and the close button reads Cancel.
    EXPECT_TRUE(d.saveButton()->isHidden());
    EXPECT_EQ(d.closeButton()->text(), "&Cancel");
    EXPECT_TRUE(d.memo()->isReadOnly());
    EXPECT_TRUE(QFontInfo(d.memo()->font()).fixedPitch());
    h.run(d);
    ASSERT_TRUE(d.finished());

    const std::vector<std::string> expected = {
        "KQ QSO Statistics",
        "Log:            mylog",
        "Call:           Q9XYZ",
        "Calculated for: 6 QSO lines on label design big labels.kqd",
        "",
        "           SSB      CW      FM    band",
        "--------------------------------------",
        "   ???       1       0       0       1",
        "   80m       0       1       0       1",
        "   40m       1       1       0       2",
        "   20m       3       2       0       5",
        "   15m       0       0       1       1",
        "--------------------------------------",
        "  mode       5       4       1      10",
        "",
        "QSOs printed:         2",
        "Labels needed:        6",
        "",
        " 1-Band QSOs:         6",
        " 2-Band QSOs:         1",
    };
    EXPECT_EQ(d.reportLines(), expected);
    // The memo shows the same lines; index 9 is the 40m row.
    EXPECT_EQ(d.memo()->toPlainText().split('\n').size(), static_cast<int>(expected.size()));
    EXPECT_EQ(d.memo()->toPlainText().split('\n').at(9), "   40m       1       1       0       2");
    // After a finished run, Save is shown, the button reads Close and the progress gauge is
    // hidden.
    EXPECT_FALSE(d.saveButton()->isHidden());
    EXPECT_EQ(d.closeButton()->text(), "&Close");
    EXPECT_TRUE(d.gauge()->isHidden());
    // A successful run shows no message.
    EXPECT_TRUE(h.ui.shown.empty());

    // A statistics run: no label, no ADIF record, no QSO changed.
    EXPECT_EQ(bytes(h.folder / "mylog.dbf"), logBefore);
    EXPECT_EQ(bytes(h.folder / "mylog.mdx"), indexBefore);
    EXPECT_EQ(bytes(h.folder / "kq7pq.dbf"), queueBefore);
    EXPECT_EQ(h.queue->countLabels(), 0);
    EXPECT_FALSE(fs::exists(h.folder / "KQADIFExport.adi"));
    // The log window is back on its first QSO and usable.
    EXPECT_EQ(h.window->session().table()->fieldText("CALL"), "Q1AA");
    EXPECT_TRUE(h.window->LogGrid->updatesEnabled());

    d.closeButton()->click();
    EXPECT_FALSE(d.isVisible());
    // After a finished run, Close rejects the dialog.
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(LogStatisticsDialogTest, SelectedRowsAreTheOnlyQsosCounted) {
    Harness h(kSmallLog);
    h.selectRows({0, 1, 2, 4});  // Q1AA three times, Q3CC
    LogStatisticsDialog d(*h.window, h.dm, *h.queue);
    h.run(d);
    ASSERT_TRUE(d.finished());
    // The four rows are counted: Q1AA, worked on 20m and 40m, is one 2-band station, and Q3CC is
    // one 1-band station. That gives 2 labels.
    EXPECT_EQ(d.statistics().LogSize, 4);
    EXPECT_EQ(d.statistics().LabelsNeeded, 2);
    EXPECT_EQ(d.statistics().bandsPerStation[2], 1);
    EXPECT_EQ(d.statistics().bandsPerStation[1], 1);
    EXPECT_EQ(h.window->selectionCount(), 4);  // the selection stays for a fill after
}

TEST(LogStatisticsDialogTest, CancelEscapeOrCloseBoxStopsTheRunAndClosesAfterTheMessage) {
    const struct {
        // Each case names one way to stop the run and the action that performs it.
        const char* name;
        std::function<void(LogStatisticsDialog&)> stop;
    } cases[] = {
        {"Cancel", [](LogStatisticsDialog& d) { d.closeButton()->click(); }},
        {"Escape",
         [](LogStatisticsDialog& d) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &press);
         }},
        {"close box", [](LogStatisticsDialog& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh log and window, so the cases can't affect one another.
        Harness h(uniqueStations(300));
        const std::string logBefore = bytes(h.folder / "mylog.dbf");
        LogStatisticsDialog d(*h.window, h.dm, *h.queue);
        bool openAtMessage = false;
        // The first pump happens while the walk is in progress, so the stop action hits a running
        // dialog.
        h.ui.atFirstPump = [&] {
            EXPECT_TRUE(d.running());
            EXPECT_EQ(d.closeButton()->text(), "&Cancel");
            EXPECT_TRUE(d.gauge()->isVisible());
            c.stop(d);
            // The walk has not noticed yet: the dialog waits for it.
            openAtMessage = d.isVisible();
        };
        h.run(d);
        // The dialog stays open until the walk notices the stop and shows "Statistics Run
        // aborted", then closes as rejected, having counted only part of the log.
        EXPECT_TRUE(openAtMessage);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.finished());
        EXPECT_TRUE(d.saveButton()->isHidden());
        EXPECT_EQ(h.ui.texts(), std::vector<std::string>{"Statistics Run aborted"});
        EXPECT_LT(d.statistics().LogSize, 300);
        EXPECT_EQ(h.queue->countLabels(), 0);
        EXPECT_EQ(bytes(h.folder / "mylog.dbf"), logBefore);
        EXPECT_TRUE(h.window->LogGrid->updatesEnabled());
    }
}

TEST(LogStatisticsDialogTest, SaveAsFileWritesTheReportWhereChosen) {
    Harness h(kSmallLog);
    LogStatisticsDialog d(*h.window, h.dm, *h.queue);
    std::vector<QString> asked;
    QString answer;
    // The chooser is replaced so no file dialog opens. It records the folder and proposed name it
    // is given and returns answer; an empty answer means no file was chosen.
    d.setFileChooser([&](QWidget*, const QString& folder, const QString& proposed) {
        asked = {folder, proposed};
        return answer;
    });
    EXPECT_FALSE(d.saveReport());  // nothing to save before a run ended
    EXPECT_TRUE(asked.empty());
    h.run(d);
    ASSERT_TRUE(d.finished());

    answer = QString::fromStdString((h.folder / "stats.txt").string());
    d.saveButton()->click();
    // The proposal is the log folder with the log name plus ".txt".
    EXPECT_EQ(asked,
              (std::vector<QString>{QString::fromStdString(h.folder.folder()), "mylog.txt"}));
    std::string expected;
    // Each report line ends in CRLF, including the last.
    for (const auto& line : d.reportLines()) expected += line + "\r\n";
    EXPECT_EQ(bytes(h.folder / "stats.txt"), expected);
    EXPECT_TRUE(h.ui.shown.empty());

    // Not chosen: nothing written, nothing said.
    answer.clear();
    EXPECT_FALSE(d.saveReport());
    EXPECT_TRUE(h.ui.shown.empty());

    // A file that cannot be written: an error naming it.
    answer = QString::fromStdString((h.folder / "missing" / "stats.txt").string());
    EXPECT_FALSE(d.saveReport());
    ASSERT_EQ(h.ui.shown.size(), 1u);
    EXPECT_EQ(h.ui.shown[0].kind, core::MessageKind::Error);
    EXPECT_NE(h.ui.shown[0].text.find((h.folder / "missing" / "stats.txt").string()),
              std::string::npos);
    EXPECT_TRUE(d.isVisible());
}

TEST(LogStatisticsDialogTest, HelpAsksForItsTopic) {
    Harness h(kSmallLog);
    LogStatisticsDialog d(*h.window, h.dm, *h.queue);
    QStringList topics;
    QObject::connect(&d, &LogStatisticsDialog::helpRequested,
                     [&](const QString& topic) { topics << topic; });
    h.run(d);
    d.helpButton()->click();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&d, &f1);
    // The Help button and F1 each emit the same topic.
    EXPECT_EQ(topics, (QStringList{"log_statistics", "log_statistics"}));
}

TEST(LogStatisticsDialogTest, MainWindowEntryShowsStatusRunsAndForwardsHelp) {
    Harness h(kSmallLog);
    QStringList statuses, topics;
    long labels = -1;
    QTimer poll;
    // showFor returns only after its dialog closes, so the test acts from a timer inside its event
    // loop. Once the run has finished, the timer reads the labels, clicks Help and closes the
    // dialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null when no modal widget is active or it is another kind; the poll then
        // waits for the next tick.
        auto* d = qobject_cast<LogStatisticsDialog*>(QApplication::activeModalWidget());
        if (!d || !d->finished()) return;
        poll.stop();
        labels = d->statistics().LabelsNeeded;
        d->helpButton()->click();
        d->closeButton()->click();
    });
    poll.start(10);
    LogStatisticsDialog::showFor(
        *h.window, h.dm, *h.queue, [&](const QString& text) { statuses << text; },
        [&](const QString& topic) { topics << topic; }, h.window.get());
    EXPECT_EQ(labels, 6);
    // The status text is set to " Statistics Run..." for the run and cleared to empty afterwards.
    // The help request reaches the topic callback.
    EXPECT_EQ(statuses, (QStringList{" Statistics Run...", ""}));
    EXPECT_EQ(topics, QStringList{"log_statistics"});
}

}  // namespace
