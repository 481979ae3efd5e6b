/*
 * Declares the Qt dialog that drives a convert::ConversionWizard through a stack of page widgets,
 * a side panel for the input list, and a row of buttons. The dialog holds the wizard by reference,
 * so the wizard must outlive it. Tests can drive it without clicks: they call the public step
 * methods, read widgets through the accessors, and replace the file dialogs with std::function
 * hooks. The signal helpRequested carries a topic string of the same type that helpTopic returns.
 */
#pragma once
// "KQ Tools Wizard": the window over convert::ConversionWizard. Seven pages
// (Choose, Input, Output, Fields, Write Mode, Protocol, Log Macros), the
// input list beside them from the Input page on, and the buttons below.
// The window shows state and forwards; every rule lives in the wizard.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "convert/ConversionWizard.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QTreeView;
class QFileSystemModel;
class QWidget;

namespace kq::ui {

class ConversionWizardDialog : public QDialog {
    Q_OBJECT
  public:
    // Names the pages one-to-one with the list in the header comment; page() reports the current
    // one and showPage switches to one.
    enum Page { Choose, Input, Output, Fields, WriteMode, Protocol, Macros };

    // Only the reference is stored, so passing a temporary wizard would leave wizard_ dangling
    // once the constructor returns.
    ConversionWizardDialog(convert::ConversionWizard& wizard, QWidget* parent = nullptr);
    ~ConversionWizardDialog() override;

    // The own log written by the last conversion ("" when none).
    const std::string& writtenLog() const { return writtenLog_; }

    // Replace the file dialogs (tests): chosen input files, a save name.
    void setInputChooser(std::function<QStringList()> f) { chooseInputs_ = std::move(f); }
    void setMacroChooser(std::function<QString()> f) { chooseMacro_ = std::move(f); }

    Page page() const;
    QString helpTopic() const;

    // Steps, also for tests.
    void next();
    void back();
    void addLog();
    void addFiles(const QStringList& files);
    void startConversion();
    void nextConversion();
    void saveMacro();
    void performMacro();
    void viewErrorLog();

    QListWidget* choiceList() const { return choice_; }
    QComboBox* inputFormatBox() const { return inputFormat_; }
    QComboBox* outputFormatBox() const { return outputFormat_; }
    QListWidget* inputList() const { return inputList_; }
    QLineEdit* folderEdit() const { return folderEdit_; }
    QLineEdit* fileNameEdit() const { return fileEdit_; }
    QLineEdit* callEdit() const { return callEdit_; }
    QLineEdit* dateFromEdit() const { return dateFrom_; }
    QLineEdit* dateToEdit() const { return dateTo_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* finishButton() const { return finish_; }
    QPushButton* errorLogButton() const { return errorLog_; }
    QPushButton* nextConversionButton() const { return nextConversion_; }
    QListWidget* protocolList() const { return protocol_; }
    QListWidget* macroList() const { return macros_; }
    QListWidget* fieldList() const { return fields_; }
    // Takes a write-mode number and hands back the matching radio button from the Write Mode page,
    // so tests can check or read one mode.
    QRadioButton* writeModeButton(int mode) const;
    QLabel* inputSumLabel() const { return inputSum_; }
    QLabel* outputSumLabel() const { return outputSum_; }

  signals:
    void helpRequested(const QString& topic);

  public slots:
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildChoosePage();
    QWidget* buildInputPage();
    QWidget* buildOutputPage();
    QWidget* buildFieldsPage();
    QWidget* buildWriteModePage();
    QWidget* buildProtocolPage();
    QWidget* buildMacrosPage();
    QWidget* buildInputPanel();

    void showPage(Page page);
    void applyInputFormat();
    void applyOutputFormat();
    void refreshInputList();
    void showDetails();
    void updateStart();
    void updateProgress();
    void leaveFolder();
    void leaveFileName();
    void browseOutput();
    void analyze();
    void fillExplorerFiles();
    void loadFieldsPage();
    void saveFieldsPage();
    void refreshMacros();
    // The macro path defaults to an empty QString, so callers that are not running a macro can
    // leave it out.
    void runConversion(bool macro, const QString& macroPath = {});

    convert::ConversionWizard& wizard_;
    // Backs writtenLog() and starts as an empty string, which is what writtenLog() reports when no
    // log has been written.
    std::string writtenLog_;
    // These three flags start false and are changed only by the dialog's own methods, since no
    // accessor exposes them.
    bool converting_ = false;
    bool leaving_ = false;
    bool closed_ = false;
    // Declared as long long, so a running count for a run has a 64-bit range rather than an int's.
    long long runTotal_ = 0;
    // Starts at the Input page until the dialog's code sets another page.
    Page returnPage_ = Input;
    // The chooser hooks start empty; they hold whatever the two public setters last stored.
    std::function<QStringList()> chooseInputs_;
    std::function<QString()> chooseMacro_;

    QStackedWidget* pages_;
    QWidget* inputPanel_;
    QListWidget* choice_;
    QLabel* choiceText_;
    // Input page
    QComboBox* inputFormat_;
    QPushButton* addLog_;
    QPushButton* adifOptions_;
    QWidget* specPanel_;
    QLabel* specName_;
    QPushButton* explorerToggle_;
    QWidget* explorer_;
    QFileSystemModel* folderModel_;
    QTreeView* folderTree_;
    // Only this pointer and inputList_ get an nullptr initializer, so they read as null until the
    // widgets are built; the other widget pointers have no value until the constructor assigns
    // them.
    QListWidget* explorerFiles_ = nullptr;
    // input panel
    QListWidget* inputList_ = nullptr;
    QLabel* total_;
    QProgressBar* analyzeBar_;
    QPushButton* remove_;
    QPushButton* clear_;
    QPushButton* analyze_;
    QLineEdit* detailFile_;
    QLineEdit* detailType_;
    QLineEdit* detailSize_;
    QLineEdit* detailCall_;
    QLineEdit* detailSpec_;
    QLineEdit* detailComment_;
    // Output page
    QComboBox* outputFormat_;
    QLineEdit* folderEdit_;
    QPushButton* browse_;
    QLineEdit* fileEdit_;
    QLineEdit* callEdit_;
    QLineEdit* dateFrom_;
    QLineEdit* dateTo_;
    QCheckBox* option1_;
    QCheckBox* option2_;
    QCheckBox* option3_;
    QPushButton* saveMacro_;
    // Fields page
    QLabel* dateFormatLabel_;
    QLabel* dateFormat_;
    QPushButton* dateFormatButton_;
    QWidget* textOptions_;
    QRadioButton* delimited_;
    QRadioButton* fixedWidth_;
    QComboBox* delimiter_;
    QComboBox* qualifier_;
    QCheckBox* header_;
    QRadioButton* bandInMetres_;
    QRadioButton* freqInMhz_;
    QListWidget* fields_;
    // Write Mode page
    QButtonGroup* writeMode_;
    // Protocol page
    QListWidget* protocol_;
    QProgressBar* inputBar_;
    QProgressBar* outputBar_;
    QLabel* inputSum_;
    QLabel* outputSum_;
    QPushButton* errorLog_;
    QPushButton* nextConversion_;
    // Log Macros page
    QListWidget* macros_;
    QLabel* macroOutput_;
    QPushButton* performMacro_;
    // buttons
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* start_;
    QPushButton* finish_;
    QPushButton* cancel_;
    QTimer* timer_;
};

}  // namespace kq::ui
