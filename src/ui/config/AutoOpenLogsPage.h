#pragma once
// The "Auto Open Logs" page of the configuration dialog: the logs of the log
// folder on the left, the logs opened at start-up on the right, moved with
// ">", ">>", "<", "<<" or by dragging from one list onto the other. The
// arrow buttons stop at 16 logs; dragging goes on up to the 32 the start-up
// reads, so that nothing the user sees in the list is left unwritten.

#include <QStringList>

#include "ui/config/ConfigurationPage.h"

class QListWidget;
class QPushButton;

namespace kq::core {
class IniFile;
}

namespace kq::ui {

class ChangedKeyWriter;

class AutoOpenLogsPage : public ConfigurationPage {
    Q_OBJECT
  public:
    static constexpr int kArrowLimit = 16;
    static constexpr int kMaxLogs = 32;

    // ini: kq7.ini, which keeps the list; the settings name the log folder.
    explicit AutoOpenLogsPage(const core::IniFile& ini, QWidget* parent = nullptr);

    // The logs of the settings' log folder and the list stored in kq7.ini.
    void load(const core::Settings& settings) override;
    // The list, when it differs from the one loaded or last written.
    void writeChanged(ChangedKeyWriter& writer);

    QStringList logsToOpen() const;
    QStringList availableLogs() const;

    void moveSelectedRight();
    void moveAllRight();
    void moveSelectedLeft();
    void moveAllLeft();
    // Dragging: entries of the other list only, up to 32 on the right.
    bool acceptsDrop(const QObject* source, const QListWidget* target) const;
    bool drop(const QObject* source, QListWidget* target);

    QListWidget* AvailableList = nullptr;
    QListWidget* OpenList = nullptr;
    QPushButton* RightButton = nullptr;
    QPushButton* AllRightButton = nullptr;
    QPushButton* LeftButton = nullptr;
    QPushButton* AllLeftButton = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // available: the logs of the log folder; toOpen: the stored list. Names
    // on the right are taken out of the left list.
    void showLogs(const QStringList& available, const QStringList& toOpen);
    // Moves the selected rows of from to the end of to, then selects in
    // from the row now standing where the first moved one stood.
    void moveSelected(QListWidget* from, QListWidget* to, int limit);
    void removeOpenFromAvailable();
    void updateButtons();

    const core::IniFile& ini_;
    QStringList storedLogs_;
};

}  // namespace kq::ui
