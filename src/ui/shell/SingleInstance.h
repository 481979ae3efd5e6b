#pragma once
// One running program per program folder: the first start listens on a
// local socket named "DU7 - ROZ Orovuz" plus a short hash of its program
// folder, in the user's runtime folder; a later start on the same folder
// sends "activate" to it and ends without creating anything. A start on
// another program folder (--home) is a program of its own and runs beside it.

#include <QObject>
#include <QString>

class QLocalServer;

namespace kq::ui {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kName = "DU7 - ROZ Orovuz";

    explicit SingleInstance(QString programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's full path for a program folder (per user). Two spellings
    // of one folder (relative, with "..", through a link) give one name.
    static QString serverName(const QString& programFolder);

    // True when an instance on that folder answered and was asked to come
    // to the front.
    static bool activateRunningInstance(const QString& programFolder);
    // Takes the name for this process; false when that fails.
    bool listen();

  signals:
    void activationRequested();

  private:
    QLocalServer* server_;
    QString name_;
};

}  // namespace kq::ui
