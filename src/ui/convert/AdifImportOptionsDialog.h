#pragma once
// "ADIF Import Options": which further ADIF field fills the QSO comment on
// import. Choosing an entry takes effect at once; "&OK" also stores it in
// the settings file (section "Convert", key "AdifComment").

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>

class QComboBox;
class QPushButton;

namespace kq::ui {

class AdifImportOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    static const QStringList& entries();

    // adifCommentTag is the working value (DataModule's AdifCommentTag); save
    // writes it to the settings file.
    AdifImportOptionsDialog(std::string& adifCommentTag, std::function<void(const std::string&)> save,
                     QWidget* parent = nullptr);

    QComboBox* comboBox() const { return combo_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    void helpRequested(const QString& topic);

  private:
    std::string& tag_;
    std::function<void(const std::string&)> save_;
    QComboBox* combo_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace kq::ui
