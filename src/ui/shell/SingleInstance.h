#pragma once
// One running program per user: the first start listens on a local socket
// named "DU7 - ROZ Orovuz" in the user's runtime folder; a later start
// sends "activate" to it and ends without creating anything.

#include <QObject>
#include <QString>

class QLocalServer;

namespace kq::ui {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kName = "DU7 - ROZ Orovuz";

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's full path (per user).
    static QString serverName();

    // True when another instance answered and was asked to come to the front.
    static bool activateRunningInstance();
    // Takes the name for this process; false when that fails.
    bool listen();

  signals:
    void activationRequested();

  private:
    QLocalServer* server_;
};

}  // namespace kq::ui
