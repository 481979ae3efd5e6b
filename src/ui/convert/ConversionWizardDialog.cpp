/*
 * Qt front end for a convert::ConversionWizard: seven stacked pages (choose, input, output,
 * fields, write mode, protocol, macros) beside one shared panel listing the input logs. Widgets
 * push each edit into the wizard, then read back its derived state (folder, file name, callsign,
 * whether Start is allowed), so the wizard holds the values and the widgets mirror them. Analysis
 * and conversion run as blocking wizard calls wrapped by a 100 ms progress timer and a wait
 * cursor; the wizard reports back through onProtocolLine and onWriting, which the destructor
 * clears. Closing goes through done(), which cancels a running conversion instead and calls the
 * wizard's close only once.
 */
#include "ui/convert/ConversionWizardDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>

#include "convert/FormatList.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "logs/LogFiles.h"
#include "ui/widgets/CallValidator.h"
#include "ui/convert/AdifImportOptionsDialog.h"
#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

using convert::FormatList;
using convert::LogFormat;

namespace {

// Indexed by Page value in showPage, so the order must match both the Page enum and the order in
// which the constructor adds pages to pages_.
const char* const kCaptions[] = {
    "KQ Tools Wizard",
    "KQ Tools Wizard - Choose Input Log(s)",
    "KQ Tools Wizard - Choose Output Log",
    "KQ Tools Wizard - Specify fields to be exported",
    "KQ Tools Wizard - Write Mode",
    "KQ Tools Wizard - Converting...",
    "KQ Tools Wizard - Log Macros",
};

// The combo boxes store convert::formatNumber() as item data, so the chosen format is that number
// cast back to LogFormat.
LogFormat formatOf(const QComboBox* box) {
    return static_cast<LogFormat>(box->currentData().toInt());
}

// A format with no matching item leaves the current selection unchanged.
void selectFormat(QComboBox* box, LogFormat f) {
    const int at = box->findData(convert::formatNumber(f));
    if (at >= 0) box->setCurrentIndex(at);
}

// Lists both cases of the extension so the file dialog matches either; a format named "Text" with
// extension "txt" gives "Text (*.txt *.TXT)".
QString nameFilter(const convert::FormatEntry& e) {
    const QString ext = QString::fromLatin1(e.extension.data(), int(e.extension.size()));
    return fromCp1252(e.name) + " (*." + ext.toLower() + " *." + ext.toUpper() + ")";
}

QString fileNameOnly(const std::string& path) { return QFileInfo(fromCp1252(path)).fileName(); }

}  // namespace

// The wizard is opened before any widget reads its state. Every page is built before the shared
// input panel, and both must exist before the signal hookups and the apply* calls at the end.
ConversionWizardDialog::ConversionWizardDialog(convert::ConversionWizard& wizard, QWidget* parent)
    : QDialog(parent), wizard_(wizard) {
    setModal(true);
    wizard_.open();

    pages_ = new QStackedWidget;
    pages_->addWidget(buildChoosePage());
    pages_->addWidget(buildInputPage());
    pages_->addWidget(buildOutputPage());
    pages_->addWidget(buildFieldsPage());
    pages_->addWidget(buildWriteModePage());
    pages_->addWidget(buildProtocolPage());
    pages_->addWidget(buildMacrosPage());
    inputPanel_ = buildInputPanel();

    // The topic is computed when help is asked for, so it always follows the page on screen.
    auto* help = new HelpButton([this] { return helpTopic(); }, nullptr);
    connect(help, &HelpButton::helpRequested, this, &ConversionWizardDialog::helpRequested);
    back_ = new QPushButton("<< &Back");
    next_ = new QPushButton("&Next >>");
    start_ = new QPushButton("&Start Conversion");
    finish_ = new QPushButton("&Finish");
    cancel_ = new QPushButton("&Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    for (auto* b : {back_, next_, start_, finish_, cancel_}) buttons->addWidget(b);

    auto* top = new QHBoxLayout;
    top->addWidget(pages_, 3);
    top->addWidget(inputPanel_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(900, 560);

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &ConversionWizardDialog::updateProgress);
    connect(back_, &QPushButton::clicked, this, &ConversionWizardDialog::back);
    connect(next_, &QPushButton::clicked, this, &ConversionWizardDialog::next);
    connect(start_, &QPushButton::clicked, this, &ConversionWizardDialog::startConversion);
    connect(finish_, &QPushButton::clicked, this, &QDialog::accept);
    // While a conversion runs, Cancel only asks the wizard to stop; runConversion then finishes
    // and decides which page to show.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (converting_)
            wizard_.cancel();
        else
            reject();
    });
    // These callbacks capture this, so the destructor must reset them before the dialog goes away.
    wizard_.onProtocolLine = [this](const std::string& line) {
        protocol_->addItem(fromCp1252(line));
        protocol_->scrollToBottom();
    };
    // Called when the wizard moves on to writing: the input summary is final and the input bar is
    // set to 100 before Cancel is hidden.
    wizard_.onWriting = [this] {
        inputSum_->setText(fromCp1252(wizard_.inputSum()));
        inputBar_->setValue(100);
        cancel_->hide();
    };

    // The format combos are already connected, so a selection that changes the index also feeds
    // the format back into the wizard. The explicit apply calls then cover the case where the
    // index did not change.
    selectFormat(inputFormat_, wizard_.inputFormat());
    selectFormat(outputFormat_, wizard_.outputFormat());
    applyOutputFormat();
    applyInputFormat();
    showPage(Choose);
}

// Unhooks the wizard callbacks that capture this dialog, since the wizard is held by reference and
// is not owned here.
ConversionWizardDialog::~ConversionWizardDialog() {
    wizard_.onProtocolLine = nullptr;
    wizard_.onWriting = nullptr;
}

// ---------------------------------------------------------------- pages

QWidget* ConversionWizardDialog::buildChoosePage() {
    auto* page = new QWidget;
    choice_ = new QListWidget;
    choice_->addItems({"Import/Export Logs", "Log Macros"});
    choice_->setCurrentRow(0);
    choice_->setMaximumHeight(60);
    choiceText_ = new QLabel;
    choiceText_->setWordWrap(true);
    // The row-change text is updated only by this handler; setCurrentRow(0) ran before the
    // connect, so the initial text is set by hand below.
    connect(choice_, &QListWidget::currentRowChanged, this, [this](int row) {
        choiceText_->setText(row == 1
                                 ? "Simplify frequently repeated log imports with KQ macros."
                                 : "Import your logs into KQ, export KQ logs into other formats.");
    });
    connect(choice_, &QListWidget::itemDoubleClicked, this, [this] { next(); });
    choiceText_->setText("Import your logs into KQ, export KQ logs into other formats.");
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel("What do you want to do?"));
    l->addWidget(choice_);
    l->addWidget(choiceText_);
    l->addStretch();
    return page;
}

QWidget* ConversionWizardDialog::buildInputPage() {
    auto* page = new QWidget;
    inputFormat_ = new QComboBox;
    for (const auto* e : FormatList::inputFormats())
        inputFormat_->addItem(fromCp1252(e->name), convert::formatNumber(e->format));
    addLog_ = new QPushButton("&Add Log...");
    adifOptions_ = new QPushButton("ADIF &Options...");
    specPanel_ = new QWidget;
    specName_ = new QLabel;
    auto* specButton = new QPushButton("&Specifications...");
    auto* specLayout = new QHBoxLayout(specPanel_);
    specLayout->setContentsMargins(0, 0, 0, 0);
    specLayout->addWidget(new QLabel("Spec. name:"));
    specLayout->addWidget(specName_, 1);
    specLayout->addWidget(specButton);
    explorerToggle_ = new QPushButton("&Explorer Window");
    explorerToggle_->setCheckable(true);

    explorer_ = new QWidget;
    // The model lists directories only, and the tree hides every column except the name, so it
    // acts as a plain folder picker feeding fillExplorerFiles().
    folderModel_ = new QFileSystemModel(this);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folderModel_->setRootPath(QDir::rootPath());
    folderTree_ = new QTreeView;
    folderTree_->setModel(folderModel_);
    for (int c = 1; c < folderModel_->columnCount(); ++c) folderTree_->hideColumn(c);
    folderTree_->setHeaderHidden(true);
    explorerFiles_ = new QListWidget;
    explorerFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    explorerFiles_->setDragEnabled(true);
    // eventFilter catches Return/Enter on this list so selected files can be added from the
    // keyboard.
    explorerFiles_->installEventFilter(this);
    auto* ex = new QHBoxLayout(explorer_);
    ex->setContentsMargins(0, 0, 0, 0);
    ex->addWidget(folderTree_, 1);
    ex->addWidget(explorerFiles_, 1);
    explorer_->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(addLog_);
    row->addWidget(adifOptions_);
    row->addWidget(explorerToggle_);
    row->addStretch();
    auto* form = new QFormLayout;
    form->addRow("Input &format:", inputFormat_);
    auto* l = new QVBoxLayout(page);
    l->addLayout(form);
    l->addWidget(specPanel_);
    l->addLayout(row);
    l->addWidget(explorer_, 1);
    l->addStretch();

    connect(inputFormat_, &QComboBox::currentIndexChanged, this, [this] {
        wizard_.setInputFormat(formatOf(inputFormat_));
        applyInputFormat();
    });
    connect(addLog_, &QPushButton::clicked, this, &ConversionWizardDialog::addLog);
    connect(adifOptions_, &QPushButton::clicked, this, [this] {
        // tag refers into the engine's settings, so the dialog's choice changes the live value at
        // once; the callback only writes it to the Convert/AdifComment key of the wizard's ini.
        auto& tag = wizard_.engine().settings().adifCommentTag;
        AdifImportOptionsDialog dialog(
            tag,
            [this](const std::string& value) {
                wizard_.ini().writeString("Convert", "AdifComment", value);
            },
            this);
        connect(&dialog, &AdifImportOptionsDialog::helpRequested, this,
                &ConversionWizardDialog::helpRequested);
        dialog.exec();
    });
    connect(specButton, &QPushButton::clicked, this, [this] {
        wizard_.ui().information("The import specifications come with a later version of KQ.");
    });
    connect(explorerToggle_, &QPushButton::toggled, explorer_, &QWidget::setVisible);
    // Moving the current folder in the tree refills the file list for that folder.
    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { fillExplorerFiles(); });
    connect(explorerFiles_, &QListWidget::itemDoubleClicked, this, [this] {
        QStringList files;
        for (auto* item : explorerFiles_->selectedItems())
            files << item->data(Qt::UserRole).toString();
        addFiles(files);
    });
    return page;
}

QWidget* ConversionWizardDialog::buildInputPanel() {
    auto* panel = new QGroupBox("Input logs");
    inputList_ = new QListWidget;
    // Drops land on the viewport, which is why the event filter is installed there rather than on
    // the list itself.
    inputList_->setAcceptDrops(true);
    inputList_->viewport()->setAcceptDrops(true);
    inputList_->viewport()->installEventFilter(this);
    total_ = new QLabel("0 QSOs");
    analyzeBar_ = new QProgressBar;
    analyzeBar_->setRange(0, 100);
    analyzeBar_->hide();
    remove_ = new QPushButton("Remo&ve item");
    clear_ = new QPushButton("Clea&r list");
    analyze_ = new QPushButton("Anal&yze log");
    auto readOnly = [] {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        return e;
    };
    detailFile_ = readOnly();
    detailType_ = readOnly();
    detailSize_ = readOnly();
    detailCall_ = readOnly();
    detailSpec_ = readOnly();
    detailComment_ = new QLineEdit;
    detailComment_->setMaxLength(60);
    auto* details = new QFormLayout;
    details->addRow("File name:", detailFile_);
    details->addRow("Log type:", detailType_);
    details->addRow("Log size:", detailSize_);
    details->addRow("Callsign:", detailCall_);
    details->addRow("Spec. name:", detailSpec_);
    auto* commentLabel = new QLabel("Co&mment:");
    commentLabel->setBuddy(detailComment_);
    details->addRow(commentLabel, detailComment_);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {remove_, clear_, analyze_}) buttons->addWidget(b);
    auto* l = new QVBoxLayout(panel);
    l->addWidget(inputList_, 1);
    l->addWidget(total_);
    l->addWidget(analyzeBar_);
    l->addLayout(buttons);
    l->addLayout(details);

    connect(inputList_, &QListWidget::currentRowChanged, this, [this] { showDetails(); });
    // Only ticking a box triggers analysis; unticking is ignored. refreshInputList rebuilds the
    // list with signals blocked, so setting check states there does not start analyses.
    connect(inputList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Ticking an entry analyses it.
        if (item->checkState() != Qt::Checked) return;
        inputList_->setCurrentItem(item);
        analyze();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        // With no current row (-1), this removes the first input instead.
        wizard_.removeInput(static_cast<std::size_t>(std::max(0, inputList_->currentRow())));
        refreshInputList();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        wizard_.clearInputs();
        refreshInputList();
    });
    connect(analyze_, &QPushButton::clicked, this, &ConversionWizardDialog::analyze);
    connect(detailComment_, &QLineEdit::editingFinished, this, [this] {
        const int row = inputList_->currentRow();
        // The comment is stored only when editing ends and a row is selected.
        if (row >= 0) wizard_.setComment(std::size_t(row), toCp1252(detailComment_->text()));
    });
    return panel;
}

QWidget* ConversionWizardDialog::buildOutputPage() {
    auto* page = new QWidget;
    outputFormat_ = new QComboBox;
    for (const auto* e : FormatList::outputFormats())
        outputFormat_->addItem(fromCp1252(e->name), convert::formatNumber(e->format));
    folderEdit_ = new QLineEdit;
    browse_ = new QPushButton("Brows&e...");
    fileEdit_ = new QLineEdit;
    callEdit_ = new QLineEdit;
    callEdit_->setMaxLength(13);
    callEdit_->setValidator(new CallValidator(callEdit_));
    dateFrom_ = new QLineEdit;
    dateTo_ = new QLineEdit;
    for (auto* d : {dateFrom_, dateTo_}) {
        // The mask accepts digits in yyyy.mm.dd form, with '_' as the blank character; the tooltip
        // says an empty field sets no limit.
        d->setInputMask("9999.99.99;_");
        d->setToolTip("yyyy.mm.dd; empty: no limit");
    }
    option1_ = new QCheckBox("&Import only QSOs which have a \"QSL sent flag\" = \"No\"");
    option1_->setToolTip("Convert only those QSOs which have a \"QSL sent flag\" = \"No\"");
    option2_ = new QCheckBox("Remove contest e&xchanges from the reports");
    option3_ = new QCheckBox("Replace the reports by standard &reports (59/599)");
    saveMacro_ = new QPushButton("Save as &Macro...");

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit_, 1);
    folderRow->addWidget(browse_);
    auto* form = new QFormLayout;
    form->addRow("Output f&ormat:", outputFormat_);
    auto* folderLabel = new QLabel("&Folder:");
    folderLabel->setBuddy(folderEdit_);
    form->addRow(folderLabel, folderRow);
    form->addRow("File &name:", fileEdit_);
    form->addRow("Ca&llsign:", callEdit_);
    auto* options = new QGroupBox("Options");
    auto* dates = new QHBoxLayout;
    auto* fromLabel = new QLabel("&Date from:");
    fromLabel->setBuddy(dateFrom_);
    auto* toLabel = new QLabel("&to:");
    toLabel->setBuddy(dateTo_);
    dates->addWidget(fromLabel);
    dates->addWidget(dateFrom_);
    dates->addWidget(toLabel);
    dates->addWidget(dateTo_);
    dates->addStretch();
    auto* ol = new QVBoxLayout(options);
    ol->addLayout(dates);
    for (auto* c : {option1_, option2_, option3_}) ol->addWidget(c);
    auto* l = new QVBoxLayout(page);
    l->addLayout(form);
    l->addWidget(options);
    l->addWidget(saveMacro_, 0, Qt::AlignLeft);
    l->addStretch();

    connect(outputFormat_, &QComboBox::currentIndexChanged, this, [this] {
        wizard_.setOutputFormat(formatOf(outputFormat_));
        applyOutputFormat();
    });
    connect(folderEdit_, &QLineEdit::editingFinished, this, &ConversionWizardDialog::leaveFolder);
    connect(fileEdit_, &QLineEdit::editingFinished, this, &ConversionWizardDialog::leaveFileName);
    // textEdited fires only for user typing, not for setText, so the read-backs in leaveFileName
    // and applyOutputFormat do not loop back into the wizard. The callsign uses textChanged
    // instead, so programmatic updates are also pushed back.
    connect(fileEdit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        wizard_.setOutputFileName(toCp1252(t));
        updateStart();
    });
    connect(callEdit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        wizard_.setOutputCall(toCp1252(t));
        updateStart();
    });
    connect(browse_, &QPushButton::clicked, this, &ConversionWizardDialog::browseOutput);
    connect(saveMacro_, &QPushButton::clicked, this, &ConversionWizardDialog::saveMacro);
    return page;
}

QWidget* ConversionWizardDialog::buildFieldsPage() {
    auto* page = new QWidget;
    dateFormat_ = new QLabel;
    dateFormat_->setFrameShape(QFrame::Panel);
    dateFormat_->setFrameShadow(QFrame::Sunken);
    dateFormatButton_ = new QPushButton("D&ate format...");
    textOptions_ = new QWidget;
    delimited_ = new QRadioButton("Delimited");
    fixedWidth_ = new QRadioButton("Fixed width");
    delimiter_ = new QComboBox;
    // Item data is the character code that saveFieldsPage stores as the delimiter (tab, ';', ',',
    // or none as 0); the qualifier box below works the same way.
    delimiter_->addItem("Tab", 9);
    delimiter_->addItem("Semicolon", 59);
    delimiter_->addItem("Comma", 44);
    delimiter_->addItem("None", 0);
    qualifier_ = new QComboBox;
    qualifier_->addItem("None", 0);
    qualifier_->addItem("Double quote (\")", 34);
    qualifier_->addItem("Single quote (')", 39);
    header_ = new QCheckBox("Field names h&eader");
    auto* tl = new QFormLayout(textOptions_);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* types = new QHBoxLayout;
    types->addWidget(delimited_);
    types->addWidget(fixedWidth_);
    auto* typeGroup = new QButtonGroup(textOptions_);
    typeGroup->addButton(delimited_);
    typeGroup->addButton(fixedWidth_);
    tl->addRow(" Text type: ", types);
    tl->addRow(" &Field delimiter: ", delimiter_);
    tl->addRow(" &Text qualifier: ", qualifier_);
    tl->addRow(header_);
    bandInMetres_ = new QRadioButton("Band in m");
    freqInMhz_ = new QRadioButton("Freq in MHz");
    auto* bandGroup = new QButtonGroup(page);
    bandGroup->addButton(bandInMetres_);
    bandGroup->addButton(freqInMhz_);
    fields_ = new QListWidget;
    // InternalMove lets the user reorder fields by dragging; saveFieldsPage keeps the list's
    // visual order.
    fields_->setDragDropMode(QAbstractItemView::InternalMove);
    fields_->setDefaultDropAction(Qt::MoveAction);

    auto* dateRow = new QHBoxLayout;
    dateFormatLabel_ = new QLabel("Date format:");
    dateRow->addWidget(dateFormatLabel_);
    dateRow->addWidget(dateFormat_, 1);
    dateRow->addWidget(dateFormatButton_);
    auto* bandRow = new QHBoxLayout;
    bandRow->addWidget(new QLabel("Band information:"));
    bandRow->addWidget(bandInMetres_);
    bandRow->addWidget(freqInMhz_);
    bandRow->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(dateRow);
    left->addWidget(textOptions_);
    left->addLayout(bandRow);
    left->addStretch();
    auto* l = new QHBoxLayout(page);
    l->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Fields (drag to reorder):"));
    right->addWidget(fields_);
    l->addLayout(right, 1);

    connect(dateFormatButton_, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString f = QInputDialog::getText(
            this, "Date Format", "&Date format:", QLineEdit::Normal, dateFormat_->text(), &ok);
        // A cancelled dialog or blank input keeps the previous format; otherwise the trimmed text
        // is used.
        if (ok && !f.trimmed().isEmpty()) dateFormat_->setText(f.trimmed());
    });
    return page;
}

QWidget* ConversionWizardDialog::buildWriteModePage() {
    auto* page = new QWidget;
    writeMode_ = new QButtonGroup(page);
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel("The output log exists already. How shall it be written?"));
    const char* captions[] = {"&Append/Update log: update destination records.",
                              "Append/Update log: DO &NOT update destination records.",
                              "&Overwrite log"};
    // Each button's id equals its index, which startConversion casts directly to
    // convert::WriteMode and showPage uses to check the current mode.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i]);
        writeMode_->addButton(b, i);
        l->addWidget(b);
    }
    l->addStretch();
    return page;
}

QWidget* ConversionWizardDialog::buildProtocolPage() {
    auto* page = new QWidget;
    protocol_ = new QListWidget;
    inputBar_ = new QProgressBar;
    outputBar_ = new QProgressBar;
    for (auto* b : {inputBar_, outputBar_}) b->setRange(0, 100);
    inputSum_ = new QLabel;
    outputSum_ = new QLabel;
    errorLog_ = new QPushButton("View &Error Log");
    nextConversion_ = new QPushButton("&Next Conversion");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Input:"), 0, 0);
    grid->addWidget(inputBar_, 0, 1);
    grid->addWidget(inputSum_, 1, 1);
    grid->addWidget(new QLabel("Output:"), 2, 0);
    grid->addWidget(outputBar_, 2, 1);
    grid->addWidget(outputSum_, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(errorLog_);
    buttons->addWidget(nextConversion_);
    buttons->addStretch();
    auto* l = new QVBoxLayout(page);
    l->addWidget(protocol_, 1);
    l->addLayout(grid);
    l->addLayout(buttons);
    connect(errorLog_, &QPushButton::clicked, this, &ConversionWizardDialog::viewErrorLog);
    connect(nextConversion_, &QPushButton::clicked, this, &ConversionWizardDialog::nextConversion);
    return page;
}

QWidget* ConversionWizardDialog::buildMacrosPage() {
    auto* page = new QWidget;
    macros_ = new QListWidget;
    macroOutput_ = new QLabel;
    performMacro_ = new QPushButton("Perform &Macro");
    performMacro_->setEnabled(false);
    auto* l = new QVBoxLayout(page);
    l->addWidget(new QLabel("Log macros:"));
    l->addWidget(macros_, 1);
    l->addWidget(macroOutput_);
    l->addWidget(performMacro_, 0, Qt::AlignLeft);
    // Perform is enabled only while a macro is selected. The line below shows the output file name
    // and callsign read from the macro file's ExportLog section.
    connect(macros_, &QListWidget::currentRowChanged, this, [this](int row) {
        performMacro_->setEnabled(row >= 0);
        if (row < 0) {
            macroOutput_->clear();
            return;
        }
        const core::IniFile file(wizard_.macroPath(toCp1252(macros_->item(row)->text())));
        macroOutput_->setText(
            "Output: " + fileNameOnly(file.readString("ExportLog", "FileName", "")) +
            "    Callsign: " + fromCp1252(file.readString("ExportLog", "CallSign", "")));
    });
    connect(macros_, &QListWidget::itemDoubleClicked, this, [this] { performMacro(); });
    connect(performMacro_, &QPushButton::clicked, this, &ConversionWizardDialog::performMacro);
    return page;
}

// ---------------------------------------------------------------- navigation

ConversionWizardDialog::Page ConversionWizardDialog::page() const {
    // Page values match the stack indices set in the constructor.
    return static_cast<Page>(pages_->currentIndex());
}

QString ConversionWizardDialog::helpTopic() const {
    // The page index plus one, padded to two digits: the Output page (index 2) gives "tools03".
    return QStringLiteral("tools%1").arg(int(page()) + 1, 2, 10, QLatin1Char('0'));
}

QRadioButton* ConversionWizardDialog::writeModeButton(int mode) const {
    return static_cast<QRadioButton*>(writeMode_->button(mode));
}

// Sets the title, button visibility and button labels for page p. The side panel is shown on every
// page except Choose and Macros, and Back is hidden on Choose and Protocol.
void ConversionWizardDialog::showPage(Page p) {
    pages_->setCurrentIndex(int(p));
    setWindowTitle(kCaptions[int(p)]);
    inputPanel_->setVisible(p != Choose && p != Macros);
    for (auto* b : {remove_, clear_, analyze_}) b->setVisible(p != Protocol);
    back_->setVisible(p != Choose && p != Protocol);
    back_->setEnabled(true);
    next_->setVisible(p == Choose || p == Input);
    start_->setVisible(p == Output || p == Fields || p == WriteMode);
    finish_->setVisible(p == Protocol);
    cancel_->setVisible(true);
    if (p == Output) {
        // On the Output page the same button either starts the conversion or moves on, depending
        // on what the wizard says comes next.
        start_->setText(wizard_.startsConversion() ? "&Start Conversion" : "&Next >>");
        updateStart();
    } else if (p == Fields || p == WriteMode) {
        start_->setText("&Start Conversion");
        start_->setEnabled(true);
    }
    if (p == Input) {
        next_->setEnabled(!wizard_.inputs().empty());
        refreshInputList();
    }
    if (p == Choose) next_->setEnabled(true);
    if (p == WriteMode) {
        if (auto* b = writeModeButton(int(wizard_.writeMode))) b->setChecked(true);
    }
    if (p == Macros) refreshMacros();
}

// Next is only shown on Choose and Input. Choose remembers the branch in returnPage_ for
// nextConversion; Input moves on only when at least one input log exists.
void ConversionWizardDialog::next() {
    switch (page()) {
        case Choose:
            if (choice_->currentRow() == 1) {
                returnPage_ = Macros;
                showPage(Macros);
            } else {
                returnPage_ = Input;
                showPage(Input);
            }
            break;
        case Input:
            if (!wizard_.inputs().empty()) {
                showPage(Output);
                applyOutputFormat();
            }
            break;
        default:
            break;
    }
}

// Fields, WriteMode and Protocol all return to Output, because Output decides which of them comes
// next.
void ConversionWizardDialog::back() {
    switch (page()) {
        case Input:
        case Macros:
            showPage(Choose);
            break;
        case Output:
            showPage(Input);
            break;
        case Fields:
        case WriteMode:
        case Protocol:
            showPage(Output);
            break;
        default:
            break;
    }
}

// Every close path (accept, reject, Esc, window close) goes through here. During a conversion it
// only cancels and keeps the dialog open; closed_ ensures the wizard is closed just once.
void ConversionWizardDialog::done(int result) {
    if (converting_) {
        wizard_.cancel();
        return;
    }
    if (!closed_) {
        closed_ = true;
        wizard_.close();
    }
    QDialog::done(result);
}

// Handles drops on the input list and Return/Enter in the explorer list; every other event goes to
// the base class.
bool ConversionWizardDialog::eventFilter(QObject* watched, QEvent* event) {
    if (inputList_ && watched == inputList_->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            // Drags are accepted when they carry URLs or come from the explorer file list, whose
            // selected items hold the full path in Qt::UserRole.
            if (e->mimeData()->hasUrls() || e->source() == explorerFiles_) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            QStringList files;
            if (e->source() == explorerFiles_) {
                for (auto* item : explorerFiles_->selectedItems())
                    files << item->data(Qt::UserRole).toString();
            } else {
                for (const QUrl& url : e->mimeData()->urls())
                    if (url.isLocalFile()) files << url.toLocalFile();
            }
            e->acceptProposedAction();
            // Drops are always consumed, but files are added only while the Input page is showing.
            if (page() == Input) addFiles(files);
            return true;
        }
    } else if (watched == explorerFiles_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QStringList files;
            for (auto* item : explorerFiles_->selectedItems())
                files << item->data(Qt::UserRole).toString();
            addFiles(files);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- input

void ConversionWizardDialog::applyInputFormat() {
    // Refreshes the input-page controls for the wizard's input format: ADIF options only for ADIF,
    // and the spec panel only for formats that have a specification kind. The tree then jumps to
    // the wizard's input folder if it exists.
    const LogFormat f = wizard_.inputFormat();
    const convert::FormatEntry* e = FormatList::find(f);
    addLog_->setEnabled(true);
    adifOptions_->setVisible(f == LogFormat::Adif);
    specPanel_->setVisible(e && e->specification != convert::SpecificationKind::None);
    specName_->setText(fromCp1252(wizard_.specificationName()));
    const QString folder = fromCp1252(wizard_.inputFolder());
    if (QDir(folder).exists()) {
        const QModelIndex index = folderModel_->index(folder);
        folderTree_->setCurrentIndex(index);
        folderTree_->scrollTo(index);
    }
    // For OwnLog the folder comes from the wizard (see fillExplorerFiles), so the tree is
    // disabled.
    folderTree_->setEnabled(f != LogFormat::OwnLog);
    fillExplorerFiles();
}

// Lists files in the chosen folder whose extension matches the input format, in either case,
// sorted by name. Files already among the wizard's inputs are left out, so the list shows only
// candidates.
void ConversionWizardDialog::fillExplorerFiles() {
    explorerFiles_->clear();
    const QString folder = wizard_.inputFormat() == LogFormat::OwnLog
                               ? fromCp1252(wizard_.inputFolder())
                               : folderModel_->filePath(folderTree_->currentIndex());
    if (folder.isEmpty()) return;
    const convert::FormatEntry* e = FormatList::find(wizard_.inputFormat());
    if (!e) return;
    const QString ext = QString::fromLatin1(e->extension.data(), int(e->extension.size()));
    QDir dir(folder);
    const QStringList names =
        dir.entryList({"*." + ext.toLower(), "*." + ext.toUpper()}, QDir::Files, QDir::Name);
    QStringList listed;
    for (const auto& input : wizard_.inputs()) listed << fromCp1252(input.spec.fileName);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // Paths are compared without regard to case, so an already added file stays out even if
        // its stored name differs in case.
        if (listed.contains(path, Qt::CaseInsensitive)) continue;  // added files leave the list
        auto* item = new QListWidgetItem(name, explorerFiles_);
        item->setData(Qt::UserRole, path);
    }
}

void ConversionWizardDialog::addLog() {
    const convert::FormatEntry* e = FormatList::find(wizard_.inputFormat());
    if (!e) return;
    // chooseInputs_, when set, replaces the file dialog as the source of file names.
    const QStringList files =
        chooseInputs_
            ? chooseInputs_()
            : QFileDialog::getOpenFileNames(this, "Add Log", fromCp1252(wizard_.inputFolder()),
                                            nameFilter(*e) + ";;All files (*)");
    addFiles(files);
}

void ConversionWizardDialog::addFiles(const QStringList& files) {
    if (files.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& f : files) paths.push_back(toCp1252(f));
    // addChosenFiles runs synchronously, so the wait cursor covers the whole call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wizard_.addChosenFiles(paths);
    QApplication::restoreOverrideCursor();
    refreshInputList();
    // Selects the newest entry so its details show at once.
    if (inputList_->count() > 0) inputList_->setCurrentRow(inputList_->count() - 1);
    fillExplorerFiles();
    // Adding inputs can change the wizard's default output callsign and file name, so both are
    // read back.
    callEdit_->setText(fromCp1252(wizard_.outputCall()));
    fileEdit_->setText(fromCp1252(wizard_.outputFileName()));
    next_->setEnabled(!wizard_.inputs().empty());
}

void ConversionWizardDialog::refreshInputList() {
    // The row is saved before clearing. Signals are blocked during the rebuild, so showDetails is
    // called explicitly at the end.
    const int row = inputList_->currentRow();
    QSignalBlocker block(inputList_);
    inputList_->clear();
    for (const auto& input : wizard_.inputs()) {
        auto* item = new QListWidgetItem(fileNameOnly(input.spec.fileName), inputList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(input.ticked ? Qt::Checked : Qt::Unchecked);
        if (input.greyed) item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    if (inputList_->count() > 0)
        inputList_->setCurrentRow(std::clamp(row, 0, inputList_->count() - 1));
    total_->setText(fromCp1252(wizard_.totalText()));
    // Next is disabled only when the Input page is showing with no inputs.
    next_->setEnabled(page() != Input || !wizard_.inputs().empty());
    showDetails();
}

void ConversionWizardDialog::showDetails() {
    const int row = inputList_->currentRow();
    // An out-of-range row clears every detail field, including the editable comment.
    if (row < 0 || std::size_t(row) >= wizard_.inputs().size()) {
        for (auto* e :
             {detailFile_, detailType_, detailSize_, detailCall_, detailSpec_, detailComment_})
            e->clear();
        return;
    }
    const convert::LogSpec& s = wizard_.inputs()[std::size_t(row)].spec;
    const convert::FormatEntry* e = FormatList::find(s.format);
    detailFile_->setText(fromCp1252(s.fileName));
    // An unknown format is shown by its number.
    detailType_->setText(e ? fromCp1252(e->name)
                           : QString::number(convert::formatNumber(s.format)));
    detailSize_->setText(QString::number(s.qsoCount) + " ");
    detailCall_->setText(fromCp1252(s.callSign));
    detailSpec_->setText(s.specName.empty()
                             ? QString()
                             : fromCp1252(s.specName) +
                                   (s.specChecked ? " (confirmed)" : " (not confirmed)"));
    detailComment_->setText(fromCp1252(s.comment));
    // Scrolls long texts back to their start after setText.
    for (auto* e : {detailFile_, detailType_, detailSpec_}) e->setCursorPosition(0);
}

// Analyses the current input synchronously. The timer drives analyzeBar_ through updateProgress,
// which checks whether that bar is visible to decide which bar to update.
void ConversionWizardDialog::analyze() {
    const int row = inputList_->currentRow();
    if (row < 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    analyzeBar_->setValue(0);
    analyzeBar_->show();
    timer_->start();
    wizard_.analyze(std::size_t(row));
    timer_->stop();
    analyzeBar_->hide();
    QApplication::restoreOverrideCursor();
    refreshInputList();
}

// ---------------------------------------------------------------- output

void ConversionWizardDialog::applyOutputFormat() {
    const LogFormat f = wizard_.outputFormat();
    // The wizard decides whether the folder, file name and callsign apply to the current output
    // format, and the fields are enabled to match.
    folderEdit_->setText(fromCp1252(wizard_.outputFolder()));
    folderEdit_->setEnabled(!wizard_.outputFolderFixed());
    fileEdit_->setEnabled(wizard_.outputFileNameUsed());
    fileEdit_->setText(fromCp1252(wizard_.outputFileName()));
    callEdit_->setEnabled(wizard_.callUsed());
    callEdit_->setText(fromCp1252(wizard_.outputCall()));
    (void)f;
    if (page() == Output)
        start_->setText(wizard_.startsConversion() ? "&Start Conversion" : "&Next >>");
    updateStart();
}

void ConversionWizardDialog::updateStart() {
    // Start stays disabled while a conversion is running, whatever the wizard says.
    start_->setEnabled(!converting_ && wizard_.startEnabled());
}

void ConversionWizardDialog::leaveFolder() {
    // leaving_ guards against re-entry: the setText and setFocus calls below can fire
    // editingFinished again. The check only runs on the Output page.
    if (leaving_ || page() != Output) return;
    leaving_ = true;
    // The wizard may rewrite the folder, file name and callsign, so all three are read back. When
    // it refuses the folder, focus returns to the folder field.
    const bool ok = wizard_.leaveOutputFolder(toCp1252(folderEdit_->text()));
    folderEdit_->setText(fromCp1252(wizard_.outputFolder()));
    fileEdit_->setText(fromCp1252(wizard_.outputFileName()));
    callEdit_->setText(fromCp1252(wizard_.outputCall()));
    if (!ok) folderEdit_->setFocus();
    leaving_ = false;
}

// Pushes the typed file name, lets the wizard check it, then shows the name the wizard kept; a
// refusal returns focus to the field.
void ConversionWizardDialog::leaveFileName() {
    if (leaving_ || page() != Output) return;
    leaving_ = true;
    wizard_.setOutputFileName(toCp1252(fileEdit_->text()));
    const bool ok = wizard_.leaveOutputFileName();
    fileEdit_->setText(fromCp1252(wizard_.outputFileName()));
    if (!ok) fileEdit_->setFocus();
    leaving_ = false;
    updateStart();
}

void ConversionWizardDialog::browseOutput() {
    const convert::FormatEntry* e = FormatList::find(wizard_.outputFormat());
    if (!e) return;
    // This output format takes a folder rather than a file, so a directory picker is used and only
    // the folder is applied.
    if (wizard_.outputFormat() == LogFormat::LogSearchApplet) {
        const QString folder = QFileDialog::getExistingDirectory(
            this, "Output folder", fromCp1252(wizard_.outputFolder()));
        if (folder.isEmpty()) return;
        folderEdit_->setText(folder);
        leaveFolder();
        return;
    }
    const QString start = fromCp1252(wizard_.outputPath());
    const QString file = QFileDialog::getSaveFileName(this, "Output log", start, nameFilter(*e),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return;
    // A fixed output folder is kept, and only the file name part of the chosen path is used.
    if (!wizard_.outputFolderFixed()) {
        folderEdit_->setText(QFileInfo(file).absolutePath());
        leaveFolder();
    }
    fileEdit_->setText(QFileInfo(file).fileName());
    leaveFileName();
}

void ConversionWizardDialog::saveMacro() {
    // chooseMacro_, when set, replaces the save dialog; the default starts at macro.kqm in the
    // user folder.
    const QString start = fromCp1252(wizard_.settings().userFolder) + "/macro.kqm";
    QString file = chooseMacro_ ? chooseMacro_()
                                : QFileDialog::getSaveFileName(this, "Save as Macro", start,
                                                               "KQ Macros (*.kqm)");
    if (file.isEmpty()) return;
    // The extension is forced, so "daily" is saved as "daily.kqm".
    if (!file.endsWith(".kqm", Qt::CaseInsensitive)) file += ".kqm";
    wizard_.dateFrom = toCp1252(dateFrom_->text());
    wizard_.dateTo = toCp1252(dateTo_->text());
    // The date fields are copied into the wizard first, and any exception from saving is reported
    // through the wizard's ui.
    try {
        wizard_.saveMacroAs(toCp1252(file));
    } catch (const std::exception& e) {
        wizard_.ui().error(e.what());
    }
}

// Fills the Fields page from wizard_.exportOptions. The date format is hidden for Xml, and the
// text options are shown only for the two text formats.
void ConversionWizardDialog::loadFieldsPage() {
    const convert::ExportOptions& o = wizard_.exportOptions;
    const LogFormat f = wizard_.outputFormat();
    dateFormat_->setText(fromCp1252(o.dateFormat));
    dateFormatLabel_->setVisible(f != LogFormat::Xml);
    dateFormatButton_->setVisible(f != LogFormat::Xml);
    dateFormat_->setVisible(f != LogFormat::Xml);
    textOptions_->setVisible(f == LogFormat::TextByDate || f == LogFormat::TextByCall);
    (o.textType == 1 ? fixedWidth_ : delimited_)->setChecked(true);
    delimiter_->setCurrentIndex(
        std::max(0, delimiter_->findData(int(static_cast<unsigned char>(o.delimiter)))));
    qualifier_->setCurrentIndex(
        std::max(0, qualifier_->findData(int(static_cast<unsigned char>(o.qualifier)))));
    header_->setChecked(o.headerRows == 1);
    (o.bandOrMhz == 1 ? freqInMhz_ : bandInMetres_)->setChecked(true);
    fields_->clear();
    const auto& names = logs::LogFiles::fieldNames();
    const auto& titles = logs::LogFiles::fieldTitles();
    for (const auto& [code, on] : o.fields) {
        QString title = fromCp1252(code);
        // Shows the field's title when its code appears in LogFiles::fieldNames(), otherwise the
        // raw code; the code itself stays in Qt::UserRole.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == code) title = fromCp1252(titles[i]);
        auto* item = new QListWidgetItem(title, fields_);
        item->setData(Qt::UserRole, fromCp1252(code));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        // Items can be dragged but refuse to be drop targets themselves, so dropping only reorders
        // rows.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// The reverse of loadFieldsPage: fields are rebuilt in the list's current order with their tick
// states.
void ConversionWizardDialog::saveFieldsPage() {
    convert::ExportOptions& o = wizard_.exportOptions;
    o.dateFormat = toCp1252(dateFormat_->text());
    o.textType = fixedWidth_->isChecked() ? 1 : 0;
    o.delimiter = static_cast<char>(delimiter_->currentData().toInt());
    o.qualifier = static_cast<char>(qualifier_->currentData().toInt());
    o.headerRows = header_->isChecked() ? 1 : 0;
    o.bandOrMhz = freqInMhz_->isChecked() ? 1 : 0;
    o.fields.clear();
    for (int i = 0; i < fields_->count(); ++i) {
        const auto* item = fields_->item(i);
        o.fields.emplace_back(toCp1252(item->data(Qt::UserRole).toString()),
                              item->checkState() == Qt::Checked);
    }
}

// ---------------------------------------------------------------- conversion

void ConversionWizardDialog::startConversion() {
    // Start behaves differently per page. On Output it first copies every option into the wizard,
    // then checks the folder and file name, and lets startFromOutputPage pick the next step.
    switch (page()) {
        case Output: {
            wizard_.setOutputFileName(toCp1252(fileEdit_->text()));
            wizard_.setOutputCall(toCp1252(callEdit_->text()));
            wizard_.dateFrom = toCp1252(dateFrom_->text());
            wizard_.dateTo = toCp1252(dateTo_->text());
            wizard_.onlyUnsentQsos = option1_->isChecked();
            wizard_.removeContestExchanges = option2_->isChecked();
            wizard_.standardReports = option3_->isChecked();
            if (!wizard_.startEnabled()) return;
            // leaving_ stops editingFinished from focus changes re-running the folder and file
            // name checks while they are done here.
            leaving_ = true;
            bool ok = wizard_.leaveOutputFolder(toCp1252(folderEdit_->text()));
            if (ok)
                ok = wizard_.outputFormat() == LogFormat::OwnLog || wizard_.leaveOutputFileName();
            leaving_ = false;
            folderEdit_->setText(fromCp1252(wizard_.outputFolder()));
            fileEdit_->setText(fromCp1252(wizard_.outputFileName()));
            if (!ok) return;
            switch (wizard_.startFromOutputPage()) {
                case convert::ConversionWizard::StartStep::Fields:
                    loadFieldsPage();
                    showPage(Fields);
                    return;
                case convert::ConversionWizard::StartStep::WriteMode:
                    showPage(WriteMode);
                    return;
                case convert::ConversionWizard::StartStep::Stay:
                    return;
                case convert::ConversionWizard::StartStep::Protocol:
                    break;
            }
            runConversion(false);
            return;
        }
        case Fields:
            saveFieldsPage();
            runConversion(false);
            return;
        case WriteMode:
            wizard_.writeMode =
                static_cast<convert::WriteMode>(std::max(0, writeMode_->checkedId()));
            runConversion(false);
            return;
        default:
            return;
    }
}

void ConversionWizardDialog::performMacro() {
    const int row = macros_->currentRow();
    if (row < 0) return;
    runConversion(true, fromCp1252(wizard_.macroPath(toCp1252(macros_->item(row)->text()))));
}

// Runs a conversion, or a macro when macro is true, on the Protocol page, resetting the bars and
// summaries first. converting_ is set for the length of the blocking call, so Cancel and done()
// call wizard_.cancel instead of closing.
void ConversionWizardDialog::runConversion(bool macro, const QString& macroPath) {
    showPage(Protocol);
    protocol_->clear();
    inputSum_->clear();
    outputSum_->clear();
    inputBar_->setValue(0);
    outputBar_->setValue(0);
    errorLog_->hide();
    finish_->setEnabled(false);
    nextConversion_->setEnabled(false);
    cancel_->show();
    cancel_->setEnabled(true);
    converting_ = true;
    // The total is taken before the run and is used as the input bar's denominator in
    // updateProgress.
    runTotal_ = wizard_.totalQsos();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    timer_->start();
    const auto result = macro ? wizard_.performMacro(toCp1252(macroPath)) : wizard_.convert();
    timer_->stop();
    QApplication::restoreOverrideCursor();
    converting_ = false;
    // A cancelled run returns to the Input page.
    if (result.cancelled) {
        showPage(Input);
        return;
    }
    if (wizard_.protocol().empty()) {
        // Refused before reading (the wizard has said why): nothing ran.
        showPage(macro ? Macros : Output);
        return;
    }
    updateProgress();
    inputSum_->setText(fromCp1252(wizard_.inputSum()));
    outputSum_->setText(fromCp1252(wizard_.outputSum()));
    if (result.written) outputBar_->setValue(100);
    cancel_->hide();
    errorLog_->setVisible(wizard_.errorLogWritten());
    finish_->setEnabled(true);
    nextConversion_->setEnabled(true);
    back_->setVisible(!macro);
    // When the run wrote an OwnLog, its log name is kept in writtenLog_.
    const bool wroteOwnLog = result.written && wizard_.output().format == LogFormat::OwnLog;
    if (wroteOwnLog) writtenLog_ = logs::LogFiles::logName(wizard_.output().fileName);
    refreshInputList();
    finish_->setFocus();
}

// Percentages use 64-bit maths with a cap of 100: 250 read of 1000 gives 25. While analyzeBar_ is
// visible, only it is updated and the conversion bars are left alone.
void ConversionWizardDialog::updateProgress() {
    const auto& e = wizard_.engine();
    if (!analyzeBar_->isHidden()) {
        if (e.qsosToRead > 0)
            analyzeBar_->setValue(int(std::min<long long>(100, e.qsosRead * 100LL / e.qsosToRead)));
        return;
    }
    // runTotal_ takes priority, and the engine's qsosToRead is used only when it is not positive.
    const long long total = runTotal_ > 0 ? runTotal_ : e.qsosToRead;
    if (total > 0) inputBar_->setValue(int(std::min<long long>(100, e.qsosRead * 100LL / total)));
    inputSum_->setText(QString::number(e.qsosReadOk) + " QSOs read OK of " +
                       QString::number(total));
    if (e.qsosToWrite > 0)
        outputBar_->setValue(int(std::min<long long>(100, e.qsosWritten * 100LL / e.qsosToWrite)));
    if (e.qsosWritten > 0) outputSum_->setText(QString::number(e.qsosWritten) + " QSOs written");
}

// Clears the inputs and returns to the branch chosen on the Choose page: Input for conversion,
// Macros for macros.
void ConversionWizardDialog::nextConversion() {
    wizard_.clearInputs();
    refreshInputList();
    showPage(returnPage_);
}

void ConversionWizardDialog::viewErrorLog() {
    // Opens the error log with the system's default handler, then hides the button.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fromCp1252(wizard_.errorLogFileName())));
    errorLog_->hide();
}

// Reloads the macro names from the wizard. Nothing is selected afterwards, so Perform is disabled
// and the output line is cleared.
void ConversionWizardDialog::refreshMacros() {
    macros_->clear();
    for (const auto& name : wizard_.macroNames()) macros_->addItem(fromCp1252(name));
    performMacro_->setEnabled(false);
    macroOutput_->clear();
}

}  // namespace kq::ui
