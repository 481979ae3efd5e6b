#pragma once
// "Log Statistics [log]": runs the fill of a log window as a statistics run
// (same walk and choices, nothing written) as soon as the dialog is shown,
// with a gauge, "&Cancel" and Escape to stop it, then shows the report in a
// fixed-pitch memo and offers "&Save as File...". The log display stays
// frozen while the walk moves the log's table and comes back on the first
// QSO afterwards.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "printqueue/FillStatistics.h"
#include "printqueue/PrintQueueFiller.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kq::core {
class DataModule;
}
namespace kq::dbase {
class Table;
}
namespace kq::printqueue {
class PrintQueue;
}

namespace kq::ui {

class HelpButton;
class LogWindow;

class LogStatisticsDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* kHelpTopic = "log_statistics";
    static constexpr const char* kStatusText = " Statistics Run...";

    // The main window's "Log &statistics..." for the log window: the status
    // message, the modal dialog with its run, then the log display restored.
    static void showFor(LogWindow& window, core::DataModule& dm, printqueue::PrintQueue& queue,
                        std::function<void(const QString&)> showStatus,
                        std::function<void(const QString&)> showHelp, QWidget* parent);

    LogStatisticsDialog(LogWindow& window, core::DataModule& dm, printqueue::PrintQueue& queue,
                        QWidget* parent = nullptr);
    ~LogStatisticsDialog() override;

    // Asks where "&Save as File..." writes: the folder and proposed name in,
    // the chosen path out (empty: not saved). Default: the save file dialog.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& folder, const QString& proposed)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    bool running() const { return running_; }
    // A run came to its end and its report is shown.
    bool finished() const { return finished_; }
    const printqueue::FillStatistics& statistics() const { return statistics_; }
    const std::vector<std::string>& reportLines() const { return report_; }

    // "&Save as File...": true when the report was written.
    bool saveReport();

    QPlainTextEdit* memo() const { return memo_; }
    QProgressBar* gauge() const { return gauge_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* saveButton() const { return save_; }
    HelpButton* helpButton() const { return help_; }

  signals:
    void helpRequested(const QString& topic);

  public slots:
    // "&Cancel", "&Close" and Escape: a running walk is told to stop and the
    // dialog closes once it has; otherwise it closes at once.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void run();
    void updateGauge();
    void showReport();
    void fitToReport(const QStringList& lines);
    void restoreLogDisplay(dbase::Table& log);

    LogWindow& window_;
    core::DataModule& dm_;
    printqueue::PrintQueue& queue_;
    printqueue::FillState state_;
    printqueue::FillStatistics statistics_;
    std::vector<std::string> report_;
    FileChooser chooseFile_;
    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    QPushButton* close_;
    QPushButton* save_;
    HelpButton* help_;
    QTimer* gaugeTimer_;
    long gaugeTotal_ = 0;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
    bool closeRequested_ = false;
};

}  // namespace kq::ui
