/*
 * Builds and runs the "New Log" dialog. The constructor lays out the file, name and call fields
 * and wires their signals. A file chosen with Browse is held in adifFile_, while a typed one is
 * resolved only on Start. The log name is rewritten into a path under the log folder.
 * startConversion runs one NewLogConversion to completion, feeding the progress bar from the
 * engine's counters, then swaps Start for Close and shows the outcome. Overwrite answers are kept
 * in overwriteAgreed_ and refused_, so the same name is not asked about twice.
 */
#include "ui/logwindow/NewLogDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "convert/NewLogConversion.h"
#include "ui/widgets/CallValidator.h"
#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Strips any folder part, everything after the last '/' or '\', and everything from the first dot:
// "C:\logs\dx.old.adi" gives "dx". Empty text, or text such as ".adi", gives an empty string.
QString bareName(const QString& typed) {
    QString file = typed;
    // Each lastIndexOf gives -1 when that separator is absent, so slash is -1 only when neither is
    // present.
    int slash = std::max(file.lastIndexOf('/'), file.lastIndexOf('\\'));
    if (slash >= 0) file = file.mid(slash + 1);
    // The first dot is used, not the last. A name prefilled as "a.b" by completeBaseName therefore
    // ends up as "a" once normaliseName runs.
    int dot = file.indexOf('.');
    return dot >= 0 ? file.left(dot) : file;
}

}  // namespace

// When presetAdif names an existing file, it counts as already chosen: Browse is disabled, the
// name is prefilled from it and focus goes to the callsign.
NewLogDialog::NewLogDialog(convert::ConversionEngine& engine, core::UserInterface& ui,
                             const QString& presetAdif, QWidget* parent)
    : QDialog(parent), engine_(engine), ui_(ui) {
    setWindowTitle("New Log");
    auto* grid = new QGridLayout;
    // The file is chosen with Browse or typed (checked on Start).
    adifEdit_ = new QLineEdit;
    browse_ = new QPushButton("&Browse...");
    nameEdit_ = new QLineEdit;
    callEdit_ = new QLineEdit;
    // Start also needs at least 3 characters here, which updateStartButton checks.
    callEdit_->setMaxLength(16);
    callEdit_->setValidator(new CallValidator(callEdit_));
    auto* adifLabel = new QLabel("&ADIF file:");
    adifLabel->setBuddy(adifEdit_);
    auto* nameLabel = new QLabel("&Save log as:");
    nameLabel->setBuddy(nameEdit_);
    auto* callLabel = new QLabel("Ca&llsign:");
    callLabel->setBuddy(callEdit_);
    grid->addWidget(adifLabel, 0, 0);
    grid->addWidget(adifEdit_, 0, 1);
    grid->addWidget(browse_, 0, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(nameEdit_, 1, 1, 1, 2);
    grid->addWidget(callLabel, 2, 0);
    grid->addWidget(callEdit_, 2, 1);

    progressLabel_ = new QLabel;
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progressLabel_->hide();
    progress_->hide();
    grid->addWidget(progressLabel_, 3, 0);
    grid->addWidget(progress_, 3, 1, 1, 2);
    resultLabel_ = new QLabel;
    resultLabel_->setWordWrap(true);
    resultLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultLabel_->hide();
    grid->addWidget(resultLabel_, 4, 0, 1, 3);

    start_ = new QPushButton("&Start Conversion");
    start_->setDefault(true);
    // Start stays disabled until updateStartButton sees a name and a long enough callsign.
    start_->setEnabled(false);
    cancel_ = new QPushButton("&Cancel");
    auto* help = new HelpButton(QStringLiteral("new_log"), nullptr);
    help->setAutoDefault(true);  // Enter on the focused button asks for help
    connect(help, &HelpButton::helpRequested, this, &NewLogDialog::helpRequested);
    help_button_ = help;
    close_ = new QPushButton("Cl&ose");
    // Close takes Start's place once a conversion has run.
    close_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {start_, close_, cancel_, help_button_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // kHeight is the idle height; kHeightConverting is used while the progress row is shown.
    resize(480, kHeight);

    // Polls the engine's counters into the progress bar while a conversion runs.
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &NewLogDialog::updateProgress);
    connect(browse_, &QPushButton::clicked, this, &NewLogDialog::browse);
    // A typed path replaces the file chosen before; a typed file names the
    // log as a chosen one does.
    connect(adifEdit_, &QLineEdit::textEdited, this, [this] { adifFile_.clear(); });
    // Fills only an empty name, so a name the user already typed is never replaced.
    connect(adifEdit_, &QLineEdit::editingFinished, this, [this] {
        if (nameEdit_->text().isEmpty() && !adifEdit_->text().trimmed().isEmpty())
            nameEdit_->setText(QFileInfo(adifEdit_->text().trimmed()).completeBaseName());
    });
    connect(nameEdit_, &QLineEdit::editingFinished, this, &NewLogDialog::nameEditingFinished);
    // The name and the call both decide whether Start is enabled.
    connect(nameEdit_, &QLineEdit::textChanged, this, &NewLogDialog::updateStartButton);
    // Typing in the name forgets an earlier refusal, so leaving the field with that name asks
    // again. An agreed name is not forgotten here.
    connect(nameEdit_, &QLineEdit::textEdited, this, [this] { refused_.clear(); });
    connect(callEdit_, &QLineEdit::textChanged, this, &NewLogDialog::updateStartButton);
    connect(start_, &QPushButton::clicked, this, &NewLogDialog::startConversion);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // While converting, Cancel only asks the engine to stop; startConversion rejects the dialog
    // after run returns.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (converting_) {
            engine_.cancelConversion();
        } else {
            reject();
        }
    });

    // A preset that no longer exists is ignored, and the dialog opens empty.
    if (!presetAdif.isEmpty() && QFileInfo::exists(presetAdif)) {
        adifFile_ = presetAdif;
        // Only the file name is shown while adifFile_ keeps the full path. setText does not emit
        // textEdited, so adifFile_ is not cleared by this.
        adifEdit_->setText(QFileInfo(presetAdif).fileName());
        browse_->setEnabled(false);
        nameEdit_->setText(QFileInfo(presetAdif).completeBaseName());
        callEdit_->setFocus();
    }
}

// The settings keep the folder in CP1252; it is converted for QDir.
QString NewLogDialog::logFolder() const { return fromCp1252(engine_.settings().logPath); }

void NewLogDialog::updateStartButton() {
    // The name is trimmed but the call is not: "DL" keeps Start disabled, "DL1" enables it.
    start_->setEnabled(!converting_ && !nameEdit_->text().trimmed().isEmpty() &&
                       callEdit_->text().size() > 2);
}

void NewLogDialog::browse() {
    // chooseFile_, when set, stands in for the file dialog, which opens in the settings' tmp
    // folder and lists .adi files.
    QString file = chooseFile_ ? chooseFile_()
                               : QFileDialog::getOpenFileName(
                                     this, "ADIF file", fromCp1252(engine_.settings().tmpPath),
                                     "ADIF (*.adi)");
    // A cancelled choice keeps the earlier file and name.
    if (file.isEmpty()) return;
    adifFile_ = file;
    adifEdit_->setText(QFileInfo(file).fileName());
    if (nameEdit_->text().isEmpty()) nameEdit_->setText(QFileInfo(file).completeBaseName());
    nameEdit_->setFocus();
}

// Asks only when the name field names an existing log and no question is already open. asking_ is
// also checked by nameEditingFinished, so a focus change during the message cannot open a second
// one.
void NewLogDialog::askOverwrite() {
    const QString path = nameEdit_->text();
    if (asking_ ||
        !convert::NewLogConversion::logExists(engine_.settings().logPath, toCp1252(path)))
        return;
    asking_ = true;
    auto answer = ui_.message(core::MessageKind::Warning, "Log exists! Overwrite?",
                              core::ButtonYes | core::ButtonCancel);
    asking_ = false;
    // Yes records this exact path as agreed and drops any refusal. Any other answer withdraws
    // agreement, records the refusal and returns focus to the name.
    if (answer == core::Answer::Yes) {
        overwriteAgreed_ = path;
        refused_.clear();
    } else {
        overwriteAgreed_.clear();
        refused_ = path;
        nameEdit_->setFocus();
    }
}

// Turns the name into logFolder/bare name, for example "x/dx.adi" becomes "<log folder>/dx". An
// empty bare name leaves the text as typed.
void NewLogDialog::normaliseName() {
    const QString bare = bareName(nameEdit_->text());
    if (bare.isEmpty()) return;
    const QString path = QDir(logFolder()).filePath(bare);
    // An already normal name is left alone, so no change signal follows.
    if (path == nameEdit_->text()) return;
    // With the field's signals blocked, updateStartButton is called directly afterwards instead.
    const QSignalBlocker block(nameEdit_);
    nameEdit_->setText(path);
    updateStartButton();
}

void NewLogDialog::nameEditingFinished() {
    // The name is read-only while converting, and a question may already be open.
    if (converting_ || asking_) return;
    normaliseName();
    const QString path = nameEdit_->text();
    // Leaving the field again without a change does not repeat the question;
    // starting the conversion does.
    if (path == overwriteAgreed_ || path == refused_) return;
    askOverwrite();
}

void NewLogDialog::updateProgress() {
    if (reading_) {
        // Integer percent: 250 read of 1000 gives 25. A zero total leaves the bar unchanged rather
        // than dividing by zero.
        if (engine_.qsosToRead > 0) progress_->setValue(engine_.qsosRead * 100 / engine_.qsosToRead);
    } else if (engine_.qsosToWrite > 0) {
        progress_->setValue(engine_.qsosWritten * 100 / engine_.qsosToWrite);
    }
}

QString NewLogDialog::checkedAdifFile() {
    // A file chosen with Browse or the preset is returned without a new check.
    if (!adifFile_.isEmpty()) return adifFile_;
    const QString typed = adifEdit_->text().trimmed();
    if (typed.isEmpty()) {
        ui_.error(kNoAdifFile);
        adifEdit_->setFocus();
        return {};
    }
    // A bare name is looked for where Browse starts.
    const QString path = QFileInfo(typed).isAbsolute()
                             ? typed
                             : QDir(fromCp1252(engine_.settings().tmpPath)).filePath(typed);
    // isFile rejects both missing paths and folders.
    if (!QFileInfo(path).isFile()) {
        ui_.error(toCp1252(path) + ": there is no such ADIF file.");
        adifEdit_->setFocus();
        return {};
    }
    return path;
}

void NewLogDialog::startConversion() {
    // Guards against a second start while events are processed during a run.
    if (converting_) return;
    const QString adifFile = checkedAdifFile();
    if (adifFile.isEmpty()) return;
    // Normalised here as well, so the path checked and written is the folder path however Start
    // was reached.
    normaliseName();
    const QString path = nameEdit_->text();
    const std::string typed = toCp1252(path);
    // An existing log is replaced only with the user's Yes for this very name.
    if (convert::NewLogConversion::logExists(engine_.settings().logPath, typed) &&
        overwriteAgreed_ != path) {
        // askOverwrite does not look at refused_, so Start asks even for a name refused before.
        // Only a Yes for this path lets the conversion go on.
        askOverwrite();
        if (overwriteAgreed_ != path) return;
    }
    converting_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    start_->setEnabled(false);
    browse_->setEnabled(false);
    // Read-only rather than disabled, so the values stay readable.
    nameEdit_->setReadOnly(true);
    callEdit_->setReadOnly(true);
    resize(width(), kHeightConverting);
    progress_->setValue(0);
    progress_->show();
    progressLabel_->setText("Reading...");
    progressLabel_->show();
    resultLabel_->hide();
    timer_->start();

    // run blocks until the conversion ends or is cancelled. The dialog's progress changes only
    // while events are processed.
    convert::NewLogConversion conversion(engine_);
    const std::string logPath =
        convert::NewLogConversion::logPathFor(engine_.settings().logPath, typed);
    // Selects the read counters in updateProgress until the Writing phase is reported.
    reading_ = true;
    result_ = conversion.run(toCp1252(adifFile), logPath, toCp1252(callEdit_->text()),
                             [this](convert::NewLogConversion::Phase phase) {
                                 // Every phase but Writing is ignored.
                                 if (phase != convert::NewLogConversion::Phase::Writing) return;
                                 reading_ = false;
                                 progressLabel_->setText("Writing...");
                                 progress_->setValue(0);
                                 // Cancel is refused from the Writing phase on, so only reading
                                 // can be cancelled.
                                 cancel_->setEnabled(false);
                                 // Lets the new label and the reset bar repaint and pending events
                                 // run during the blocking call.
                                 QApplication::processEvents();
                             });
    // Read right after run, before any later event can change it.
    const bool cancelled = engine_.cancelRequested();

    timer_->stop();
    progress_->hide();
    progressLabel_->clear();
    progressLabel_->hide();
    if (!cancelled) showOutcome(conversion);
    // From here Close accepts and Cancel, enabled again, rejects. So after a run only Close can
    // return the new log.
    start_->hide();
    close_->show();
    close_->setFocus();
    cancel_->setEnabled(true);
    // The result text wraps over as many lines as it needs.
    int height = kHeight;
    // The wrapping result label reports height-for-width, so the height is taken for the current
    // width, never below kHeight.
    if (!resultLabel_->isHidden() && layout()->hasHeightForWidth())
        height = std::max(height, layout()->totalHeightForWidth(width()));
    resize(width(), height);
    converting_ = false;
    // Pairs with the override cursor set when the run started.
    QApplication::restoreOverrideCursor();
    if (cancelled) reject();  // a cancel while reading leaves without a log
}

// What became of the file's QSOs, in the line under the fields: how many
// were read, written, refused and left out as duplicates, and where the
// error log is; or why no log came of it, instead of closing on an empty
// result.
void NewLogDialog::showOutcome(const convert::NewLogConversion& conversion) {
    const auto& outcome = conversion.outcome();
    std::string text;
    // An empty result_ means no log was written; the engine's error, or a default reason, is shown
    // with the counts.
    if (result_.empty()) {
        std::string why = conversion.lastError();
        if (why.empty()) why = "the file holds no valid QSO";
        text = "No log was made: " + why + " (" + outcome.counts() + ")";
    } else if (!outcome.readToEnd) {
        text = "Log made, but the file was not read to its end: " + conversion.lastError() + " (" +
               outcome.counts() + ")";
    } else {
        text = "Log made: " + outcome.counts();
    }
    // The text is built in CP1252 and converted once for the label.
    resultLabel_->setText(fromCp1252(text));
    resultLabel_->show();
}

std::string NewLogDialog::newLogFromAdif(convert::ConversionEngine& engine,
                                          core::UserInterface& ui, const std::string& presetAdif,
                                          QWidget* parent) {
    NewLogDialog form(engine, ui, fromCp1252(presetAdif), parent);
    // Escape and Cancel give an empty string. Close after a failed run is also Accepted, but
    // result_ is empty then.
    if (form.exec() != QDialog::Accepted) return {};
    return form.result();
}

}  // namespace kq::ui
