/*
 * Runs a statistics-only fill over a log window's table and shows the report it yields. showFor()
 * builds the modal dialog, and the first showEvent() queues run(), so the walk starts only after
 * the dialog is visible. run() prepares a FillState that neither prints nor prompts and freezes
 * the grid. It then hands the walk to PrintQueueFiller while a timer turns statistics_.LogSize
 * into a percentage, restores the grid, and either closes the dialog or fills the memo. reject()
 * during the walk only raises flags that run() acts on once the fill returns. saveReport() writes
 * report_ to a path from a replaceable chooser.
 */
#include "ui/logwindow/LogStatisticsDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/DataModule.h"
#include "dbase/Table.h"
#include "printqueue/ContinueDialog.h"
#include "printqueue/StatisticsReport.h"
#include "ui/widgets/HelpButton.h"
#include "ui/logwindow/LogWindowFillTarget.h"
#include "ui/widgets/QtText.h"
#include "ui/logwindow/LogWindow.h"

namespace kq::ui {

namespace {

// Period of the gauge timer that is started and stopped around the fill in run().
constexpr int kGaugeIntervalMs = 100;

// A statistics run writes no labels, so it never reaches a page check.
class NoContinueDialog : public printqueue::ContinueDialog {
  public:
    // Answers No to every page check and leaves the flag argument as it was.
    printqueue::ContinueChoice ask(const std::string&, bool&) override {
        return printqueue::ContinueChoice::No;
    }
};

// Courier when the system has it, else the system's fixed-pitch font: the
// table's columns only line up in a fixed pitch.
QFont reportFont() {
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    // QFontInfo describes the font actually matched, so a Courier request that resolved to a
    // proportional face fails this test.
    if (QFontInfo(courier).fixedPitch()) return courier;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fallback takes the Courier request's point size, so the memo's text size is the same
    // whichever font wins.
    fixed.setPointSize(courier.pointSize());
    return fixed;
}

QString chooseWithDialog(QWidget* parent, const QString& folder, const QString& proposed) {
    QFileDialog dialog(parent, QStringLiteral("Save as File"), folder,
                       QStringLiteral("Text File (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(proposed);
    // Returns an empty string when the dialog is cancelled or nothing was chosen; saveReport()
    // treats that as not saved.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

void LogStatisticsDialog::showFor(LogWindow& window, core::DataModule& dm, printqueue::PrintQueue& queue,
                                  std::function<void(const QString&)> showStatus,
                                  std::function<void(const QString&)> showHelp, QWidget* parent) {
    // The status text is set before the dialog exists and cleared only after the inner block has
    // destroyed it.
    if (showStatus) showStatus(QString::fromLatin1(kStatusText));
    {
        // The dialog lives on the stack in this block, so it is gone before the status is cleared.
        LogStatisticsDialog dialog(window, dm, queue, parent);
        if (showHelp)
            connect(&dialog, &LogStatisticsDialog::helpRequested, &dialog,
                    [showHelp](const QString& topic) { showHelp(topic); });
        // Blocks until the dialog closes; the run itself is started from showEvent().
        dialog.exec();
    }
    if (showStatus) showStatus(QString());
}

LogStatisticsDialog::LogStatisticsDialog(LogWindow& window, core::DataModule& dm,
                                         printqueue::PrintQueue& queue, QWidget* parent)
    : QDialog(parent), window_(window), dm_(dm), queue_(queue), chooseFile_(chooseWithDialog) {
    // Clears only the window-type bits and sets Tool, keeping every other flag already set.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    setWindowTitle(QStringLiteral("Log Statistics [") + fromCp1252(window.session().name()) +
                   QStringLiteral("]"));
    setSizeGripEnabled(true);

    memo_ = new QPlainTextEdit;
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(reportFont());
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    memo_->setPalette(palette);
    // Room for the head lines and a table of a few modes without scrolling.
    const QFontMetrics metrics(memo_->font());
    // Sixty digit widths plus 30 pixels for frame and scroll bar, and twelve text lines high.
    memo_->setMinimumSize(metrics.horizontalAdvance(QString(60, QLatin1Char('0'))) + 30,
                          metrics.lineSpacing() * 12);

    gauge_ = new QProgressBar;
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->hide();

    close_ = new QPushButton(QStringLiteral("&Cancel"));
    save_ = new QPushButton(QStringLiteral("&Save as File..."));
    // Keeps the Save button from becoming the default when focused, so Enter is not tied to
    // saving.
    save_->setAutoDefault(false);
    save_->hide();
    help_ = new HelpButton(QString::fromLatin1(kHelpTopic), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(gauge_, 1);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addLayout(buttons);

    gaugeTimer_ = new QTimer(this);
    gaugeTimer_->setInterval(kGaugeIntervalMs);
    connect(gaugeTimer_, &QTimer::timeout, this, &LogStatisticsDialog::updateGauge);
    connect(close_, &QPushButton::clicked, this, &LogStatisticsDialog::reject);
    // Focus returns to Close after saving, so the next Enter or Space acts on Close.
    connect(save_, &QPushButton::clicked, this, [this] {
        saveReport();
        close_->setFocus();
    });
    connect(help_, &HelpButton::helpRequested, this, &LogStatisticsDialog::helpRequested);
    // Takes the layout's size hint but never less than 560 by 420.
    resize(sizeHint().expandedTo(QSize(560, 420)));
}

LogStatisticsDialog::~LogStatisticsDialog() = default;

void LogStatisticsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run starts once the dialog is up, so that it can show its progress.
    if (started_) return;
    started_ = true;
    // Queued so showEvent() returns and the dialog paints before run() blocks in the fill.
    QMetaObject::invokeMethod(this, &LogStatisticsDialog::run, Qt::QueuedConnection);
}

void LogStatisticsDialog::reject() {
    if (running_) {
        // The walk notices at its next QSO; the dialog closes when it returns.
        state_.terminated = -1;
        // run() checks this after the fill returns and rejects even if the result was not Failed.
        closeRequested_ = true;
        return;
    }
    QDialog::reject();
}

void LogStatisticsDialog::run() {
    // If the dialog was closed before the queued call ran, nothing is walked.
    if (!isVisible()) return;  // closed before the run could start
    LogWindowFillTarget target(window_);
    statistics_.reset();
    report_.clear();
    finished_ = false;
    // Every run starts from a fresh state; printRun false makes it a statistics run and
    // askToContinue false keeps it from prompting.
    state_ = printqueue::FillState{};
    state_.printRun = false;
    state_.askToContinue = false;
    const printqueue::SearchState search{dm_.displayOrder, dm_.beginKey, dm_.endKey, dm_.exactMatch};
    NoContinueDialog noPages;
    printqueue::PrintQueueFiller filler(queue_, dm_.settings, dm_.ui(), noPages, state_, search,
                                        statistics_);
    printqueue::FillInput input;
    // Reading the log target can throw; the error is shown and the dialog closes before any walk
    // starts.
    try {
        input.log = &target.logTable();
        input.ownCall = target.ownCall();
        input.footerLines = target.footerLines();
        input.selectedRecords = target.selectedRecords();
        // No selected rows means the whole log is walked. The gauge total is then the selection
        // size, the physical record count when filtered, or the record count. A filtered log can
        // therefore leave the gauge short of 100: 200 matching records out of 1000 physical ones
        // stop it at 20.
        state_.scope = input.selectedRecords.empty() ? printqueue::FillScope::WholeLog
                                                      : printqueue::FillScope::SelectedRows;
        // Counting a filtered log would walk it once more just for the gauge.
        gaugeTotal_ = state_.scope == printqueue::FillScope::SelectedRows       ? static_cast<long>(input.selectedRecords.size())
                      : input.log->filtered() ? static_cast<long>(input.log->physicalRecordCount())
                                              : static_cast<long>(input.log->recordCount());
    } catch (const std::exception& e) {
        dm_.ui().error(e.what());
        QDialog::reject();
        return;
    }

    gauge_->setValue(0);
    gauge_->show();
    close_->setText(QStringLiteral("&Cancel"));
    running_ = true;
    closeRequested_ = false;
    // The display stays frozen for the whole walk; restoreLogDisplay() turns the grid's updates
    // back on.
    target.freezeDisplay(true);
    gaugeTimer_->start();
    // Blocks until the walk ends, is cancelled or fails.
    const printqueue::FillResult result = filler.fillPrintQueue(input);
    gaugeTimer_->stop();
    gauge_->hide();
    running_ = false;

    // Restoring runs on every outcome, before any reject, so a cancelled run also leaves the grid
    // usable.
    restoreLogDisplay(*input.log);

    // A failed run already showed its error; its counts are incomplete.
    if (closeRequested_ || state_.terminated == -1 ||
        result == printqueue::FillResult::Failed) {
        QDialog::reject();
        return;
    }
    showReport();
}

// The walk left the log's table wherever it stopped. It changed no data, so
// the grid keeps its rows and the user's selection; only the current QSO
// goes back to the first.
void LogStatisticsDialog::restoreLogDisplay(dbase::Table& log) {
    try {
        // A failure here is ignored because the grid is still placed on its first row below.
        log.first();
    } catch (const std::exception&) {
        // The grid below still puts the table on its first row.
    }
    QTableView* grid = window_.LogGrid;
    grid->setUpdatesEnabled(true);
    // An empty or missing model leaves the current index alone.
    if (grid->model() && grid->model()->rowCount() > 0) {
        // Keeps the current column; std::max turns the -1 of an invalid index into column 0.
        const QModelIndex first =
            grid->model()->index(0, std::max(0, grid->currentIndex().column()));
        // NoUpdate moves only the current index, so the user's selection survives.
        grid->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        grid->scrollTo(first);
    }
    grid->viewport()->update();
}

void LogStatisticsDialog::updateGauge() {
    // A total of zero or less would divide by zero, so an empty scope leaves the gauge at 0.
    if (gaugeTotal_ <= 0) return;
    // Example: 250 QSOs counted of 1000 gives 25; counts past the total are held at 100.
    const long percent = std::min<long>(100, statistics_.LogSize * 100 / gaugeTotal_);
    // The bar only moves forward, never back.
    if (percent > gauge_->value()) gauge_->setValue(static_cast<int>(percent));
}

void LogStatisticsDialog::showReport() {
    const logs::LogSession& session = window_.session();
    report_ = printqueue::StatisticsReport::lines(
        statistics_, session.name(), session.call(), dm_.settings.qsoLinesPerLabel,
        printqueue::StatisticsReport::layoutFileName(dm_.settings.lastLayoutFile));
    // The report lines are Cp1252 text and are converted for display.
    const QStringList text = fromCp1252(report_);
    memo_->setPlainText(text.join(QLatin1Char('\n')));
    // The memo opens at the top of the report rather than at its end.
    memo_->moveCursor(QTextCursor::Start);
    fitToReport(text);
    // Marks the report as complete; saveReport() refuses until this is set.
    finished_ = true;
    save_->show();
    close_->setText(QStringLiteral("&Close"));
    close_->setDefault(true);
    close_->setFocus();
}

// A log on many bands and modes makes a wide and long table: the dialog
// grows to show it whole, as far as the screen allows.
void LogStatisticsDialog::fitToReport(const QStringList& lines) {
    const QFontMetrics metrics(memo_->font());
    int widest = 0;
    // The widest report line in the memo's fixed-pitch font decides the wanted width.
    for (const auto& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const int frame =
        2 * memo_->frameWidth() + 2 * static_cast<int>(memo_->document()->documentMargin());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Height is one line more than the report needs. Example: 20 lines at a 15-pixel spacing give
    // 315 pixels plus frame and scroll bar.
    const QSize wanted(
        widest + frame + scrollBar + 4,
        metrics.lineSpacing() * (static_cast<int>(lines.size()) + 1) + frame + scrollBar);
    // Only the memo's shortfall is added to the dialog; negative differences are clamped to zero,
    // so no side shrinks here.
    QSize grown = size() + (wanted - memo_->size()).expandedTo(QSize(0, 0));
    if (const QScreen* s = screen())
        grown = grown.boundedTo(s->availableGeometry().size() * 9 / 10);
    // Resizes only when a side grows, and never below the current size, even if the screen cap is
    // smaller.
    if (grown.width() > width() || grown.height() > height()) resize(grown.expandedTo(size()));
}

bool LogStatisticsDialog::saveReport() {
    // Without a finished report there is nothing to write.
    if (!finished_) return false;
    const QString folder = QString::fromLocal8Bit(dm_.settings.tempFolder);
    const QString proposed = fromCp1252(window_.session().name()) + QStringLiteral(".txt");
    // An empty chooser counts as a cancelled choice.
    const QString chosen = chooseFile_ ? chooseFile_(this, folder, proposed) : QString();
    if (chosen.isEmpty()) return false;
    try {
        // encodeName gives the path in the platform's file-name encoding.
        printqueue::StatisticsReport::save(report_, QFile::encodeName(chosen).toStdString());
        return true;
    } catch (const std::exception& e) {
        // The exception text is read as local 8-bit and passed to the error dialog as Cp1252.
        dm_.ui().error(toCp1252(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

}  // namespace kq::ui
