#include "ui/config/ConfigurationDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/BandModeTables.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/DataModule.h"
#include "ui/config/AutoOpenLogsPage.h"
#include "ui/config/ChangedKeyWriter.h"
#include "ui/widgets/Cp1252ItemDelegate.h"
#include "ui/widgets/Cp1252Validator.h"
#include "ui/config/FoldersPage.h"
#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"
#include "ui/config/SlashedZeroPage.h"

namespace kq::ui {

namespace {

using core::BandModeTables;

const char* const kBandTexts[] = {
    "2190m     (136 kHz)",    "160m       (1.8 MHz)",   "80m         (3.5 MHz)",
    "60m       (5.25 MHz)",   "40m            (7 MHz)", "30m       (10.1 MHz)",
    "20m          (14 MHz)",  "17m          (18 MHz)",  "15m          (21 MHz)",
    "12m       (24.9 MHz)",   "10m          (28 MHz)",  "6m            (50 MHz)",
    "4m            (70 MHz)", "2m          (144 MHz)",  "1.25m     (220 MHz)",
    "70cm      (432 MHz)",    "35cm      (902 MHz)",    "23cm    (1300 MHz)",
    "13cm    (2300 MHz)",     "9cm      (3300 MHz)",    "6cm      (5660 MHz)",
    "3cm          (10 GHz)",  "1.25cm     (24 GHz)",    "6mm         (47 GHz)",
    "4mm         (75 GHz)",   "2.5mm    (120 GHz)",     "2mm       (142 GHz)",
    "1mm       (241 GHz)",    "SAT         (Satellite)"};

const char* const kModeTexts[] = {"SSB",
                                  "CW",
                                  "RTTY",
                                  "TOR (AMTOR)",
                                  "PKT (Packet Radio)",
                                  "AM",
                                  "FM",
                                  "SSTV",
                                  "ATV",
                                  "PAC (Pactor)",
                                  "CLO (Clover",
                                  "PAC2 (Pactor II)",
                                  "GTOR (Golay TOR)",
                                  "FSK31",
                                  "PSK31",
                                  "PSK63",
                                  "PSK125",
                                  "MT63",
                                  "MFSK8",
                                  "MFSK16",
                                  "HFSK",
                                  "MTTY (Mini RTTY)",
                                  "THRB (THROB)",
                                  "ASCI (ASCII)",
                                  "HELL (Hellschreiber)",
                                  "Q15 (Q15X25)",
                                  "PCW (Precision CW)",
                                  "WSJT",
                                  "FAX",
                                  "JT44",
                                  "JT6M",
                                  "FSK441"};

const QColor kGreen(0, 128, 0), kBlue(0, 0, 255), kTeal(0, 128, 128), kRed(255, 0, 0);

QColor bandColor(int n) { return n == 1 ? kGreen : n <= 11 ? kBlue : kTeal; }

QColor modeColor(int n) {
    const std::string_view m = BandModeTables::modeName(n);
    if (m == "CW") return kGreen;
    if (m == "SSB" || m == "AM" || m == "FM") return kBlue;
    if (m == "SSTV" || m == "ATV") return kRed;
    return kTeal;
}

QIcon square(const QColor& color) {
    QPixmap pm(10, 10);
    pm.fill(color);
    return QIcon(pm);
}

// Page title in bold over the page's controls.
QVBoxLayout* pageLayout(QWidget* page, const QString& title) {
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(12, 8, 12, 8);
    auto* t = new QLabel(title, page);
    QFont f = t->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    t->setFont(f);
    v->addWidget(t);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    return v;
}

QCheckBox* check(const char* caption, const char* name, QWidget* page, QVBoxLayout* v) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), page);
    box->setObjectName(QString::fromLatin1(name));
    v->addWidget(box);
    return box;
}

// A group box of radio buttons; the button ids are the choice indexes.
QButtonGroup* choices(const QString& title, const QStringList& captions, QWidget* page,
                      QVBoxLayout* v) {
    auto* box = new QGroupBox(title, page);
    auto* bl = new QVBoxLayout(box);
    auto* group = new QButtonGroup(page);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], box);
        group->addButton(r, i);
        bl->addWidget(r);
    }
    v->addWidget(box);
    return group;
}

void checkGroup(QButtonGroup* g, int id) {
    if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

QWidget* legend(const std::vector<std::pair<QColor, QString>>& entries, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto& [color, text] : entries) {
        auto* icon = new QLabel(w);
        icon->setPixmap(square(color).pixmap(10, 10));
        h->addWidget(icon);
        h->addWidget(new QLabel(text, w));
        h->addSpacing(12);
    }
    h->addStretch();
    return w;
}

struct Node {
    const char* caption;
    int page;
    const char* topic;
    int level;
};

const Node kNodes[] = {{"Print Queue", ConfigurationDialog::IntroPage, "config00", 0},
                       {"Handling", ConfigurationDialog::HandlingPage, "config01", 1},
                       {"Confirm QSOs", ConfigurationDialog::ConfirmPage, "config02", 1},
                       {"Sorting", ConfigurationDialog::SortingPage, "config03", 1},
                       {"Empty", ConfigurationDialog::EmptyPage, "config04", 1},
                       {"Print Formats", ConfigurationDialog::IntroPage, "config00", 0},
                       {"Date", ConfigurationDialog::DatePage, "config05", 1},
                       {"Other", ConfigurationDialog::OtherPage, "config06", 1},
                       {"Bands/Frequencies", ConfigurationDialog::FrequencyPage, "config15", 1},
                       {"Slashed Zero", ConfigurationDialog::SlashedZeroPageIndex, "config07", 1},
                       {"Import/Export", ConfigurationDialog::ImportPage, "config13", 0},
                       {"Bands", ConfigurationDialog::BandsPage, "config08", 0},
                       {"Modes", ConfigurationDialog::ModesPage, "config09", 0},
                       {"Auto Open Logs", ConfigurationDialog::AutoOpenPage, "config10", 0},
                       {"Folders", ConfigurationDialog::FoldersPageIndex, "config11", 0},
                       {"BDE", ConfigurationDialog::BdePage, "config12", 0}};

constexpr int kTopicRole = Qt::UserRole + 1;

}  // namespace

bool ConfigurationDialog::edit(core::DataModule& dm, std::function<void(const QString&)> showHelp,
                         std::function<void()> applied, QWidget* parent) {
    ConfigurationDialog dlg(dm, parent);
    if (showHelp) connect(&dlg, &ConfigurationDialog::helpRequested, &dlg, showHelp);
    if (applied) connect(&dlg, &ConfigurationDialog::applied, &dlg, applied);
    dlg.exec();
    return dlg.wasApplied();
}

ConfigurationDialog::ConfigurationDialog(core::DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle(QStringLiteral("Configuration"));
    PageTree = new QTreeWidget(this);
    PageTree->setObjectName(QStringLiteral("PageTree"));
    PageTree->setHeaderHidden(true);
    PageTree->setRootIsDecorated(false);
    PageTree->setItemsExpandable(false);
    PageTree->setFixedWidth(150);
    Pages = new QStackedWidget(this);
    for (QWidget* page : {buildIntro(), buildHandling(), buildConfirm(), buildSorting(),
                          buildEmpty(), buildDate(), buildOther(), buildFrequencies()})
        Pages->addWidget(page);
    slashedZeroCode = new SlashedZeroPage;
    {
        auto* page = new QWidget;
        auto* v = pageLayout(page, QStringLiteral("Slashed Zero"));
        v->addWidget(slashedZeroCode, 1);
        Pages->addWidget(page);
    }
    Pages->addWidget(buildImport());
    Pages->addWidget(buildBands());
    Pages->addWidget(buildModes());
    AutoOpen = new AutoOpenLogsPage;
    {
        auto* page = new QWidget;
        auto* v = pageLayout(page, QStringLiteral("Auto Open Logs"));
        v->addWidget(AutoOpen, 1);
        Pages->addWidget(page);
    }
    Folders = new FoldersPage(dm_.ui());
    {
        auto* page = new QWidget;
        auto* v = pageLayout(page, QStringLiteral("Folders"));
        v->addWidget(Folders, 1);
        Pages->addWidget(page);
    }
    Pages->addWidget(buildBde());

    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    ApplyButton = new QPushButton(QStringLiteral("&Apply"), this);
    ApplyButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    Help = new HelpButton([this] { return currentTopic(); }, this);
    connect(Help, &HelpButton::helpRequested, this, &ConfigurationDialog::helpRequested);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (applyAndWrite()) accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, &ConfigurationDialog::apply);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {OkButton, CancelButton, ApplyButton, static_cast<QPushButton*>(Help)})
        buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(PageTree);
    top->addWidget(Pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    buildTree();
    load();
    watchChanges();
    ApplyButton->setEnabled(false);
    resize(720, 500);
}

void ConfigurationDialog::buildTree() {
    QTreeWidgetItem* parent = nullptr;
    for (const Node& n : kNodes) {
        QTreeWidgetItem* item;
        if (n.level == 0) {
            item = new QTreeWidgetItem(PageTree, QStringList(QString::fromLatin1(n.caption)));
            parent = item;
        } else {
            item = new QTreeWidgetItem(parent, QStringList(QString::fromLatin1(n.caption)));
        }
        item->setData(0, Qt::UserRole, n.page);
        item->setData(0, kTopicRole, QString::fromLatin1(n.topic));
        nodes_.push_back(item);
    }
    PageTree->expandAll();
    connect(PageTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) Pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
    });
    PageTree->setCurrentItem(nodes_.front());
}

QWidget* ConfigurationDialog::buildIntro() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("KQ Program Configuration"));
    v->addWidget(new QLabel(
        QStringLiteral("Click on the items and nodes in the pane to choose and set options."),
        page));
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildHandling() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Handling"));
    ConfirmF2Box = check("Confirmation prompt &before F2/F3", "ConfirmF2", page, v);
    auto* row = new QHBoxLayout;
    auto* label =
        new QLabel(QStringLiteral("Show a continue/discontinue prompt after # &pages:"), page);
    PageConfEdit = new QLineEdit(page);
    PageConfEdit->setObjectName(QStringLiteral("PageConf"));
    // Digits only; nine of them always fit the stored integer.
    PageConfEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), page));
    PageConfEdit->setMaxLength(9);
    PageConfEdit->setFixedWidth(70);
    label->setBuddy(PageConfEdit);
    row->addWidget(label);
    row->addWidget(PageConfEdit);
    row->addWidget(new QLabel(QStringLiteral("(or 0 for no prompt)"), page));
    row->addStretch();
    v->addLayout(row);
    ClearSearchFieldsBox = check("Clear search &fields after F2/F3", "ClearSearchFields", page, v);
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildConfirm() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Confirm QSOs"));
    CfmAgnQBox = check("Confirm QSOs again, if previously confirmed", "CfmAgnQ", page, v);
    CfmAllQBox = check("Confirm all QSOs, regardless of the 'QSL Sent' status", "CfmAllQ", page, v);
    CfmNewBBox = check("Confirm only new bands", "CfmNewB", page, v);
    CfmNewMBox = check("Confirm only new modes", "CfmNewM", page, v);
    PriFiFoBox =
        check("Print first QSO's first, if you had several QSOs with a station on the same band",
              "PriFiFo", page, v);
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildSorting() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Sorting"));
    SortTypGroup = choices(
        QStringLiteral(" If you have more than one &QSO to print on a label, sort them...  "),
        {QStringLiteral("by bands"), QStringLiteral("by modes"), QStringLiteral("chronological")},
        page, v);
    QueueOrderGroup =
        choices(QStringLiteral(" Sort order of the Print Queue "),
                {QStringLiteral("&First in, first out - recommended for incoming direct QSL cards"),
                 QStringLiteral("&Alphabetical - recommended for outgoing bureau QSL cards")},
                page, v);
    MergeLabelsBox = check("&Merge QSOs in print queue and/or from different logs into one label",
                           "MergeLabels", page, v);
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildEmpty() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Empty"));
    AutoDeleteBox =
        check("&Automatically delete Print Queue after printing?", "AutoDeleteKQPQ", page, v);
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildDate() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Date"));
    DatePresetBox = new QComboBox(page);
    DatePresetBox->setObjectName(QStringLiteral("DatePreset"));
    DatePresetBox->addItems({QStringLiteral("User defined"),
                             QStringLiteral("Windows Short Date Format"),
                             QStringLiteral("Default")});
    DateFormatEdit = new QLineEdit(page);
    DateFormatEdit->setObjectName(QStringLiteral("LabelDateFormat"));
    DateFormatEdit->setValidator(new Cp1252Validator(DateFormatEdit));
    DateSample = new QLabel(page);
    DateSample->setObjectName(QStringLiteral("DateSample"));
    DateSample->setFrameShape(QFrame::StyledPanel);
    DateSample->setFrameShadow(QFrame::Sunken);
    DateSample->setMinimumWidth(160);
    auto* row = new QHBoxLayout;
    row->addWidget(DatePresetBox);
    row->addWidget(DateFormatEdit, 1);
    row->addWidget(DateSample, 1);
    v->addLayout(row);
    const char* const letters[] = {
        "d: day as a number without a leading zero", "dd: with a leading zero (1-31)",
        "ddd: day as an abbreviation (Sun-Sat)",     "dddd: day with full name",
        "mm: month as a number with a leading zero", "mmm: as abbreviation (Jan-Dec)",
        "mmmm: month as a full name (January...)",   "yy: year with two digits (00-99)",
        "yyyy: as a four-digit number (0000-9999)",  "c: Windows system short date format"};
    for (const char* l : letters) v->addWidget(new QLabel(QString::fromLatin1(l), page));
    v->addSpacing(6);
    v->addWidget(new QLabel(QStringLiteral("yyyy-mm-dd,   mm.dd.yy,   yyyy mmm dd"), page));
    v->addStretch();
    connect(DatePresetBox, &QComboBox::activated, this, &ConfigurationDialog::datePresetChosen);
    connect(DateFormatEdit, &QLineEdit::textChanged, this, &ConfigurationDialog::updateDateSample);
    return page;
}

QWidget* ConfigurationDialog::buildOther() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Other"));
    TimeGroup = choices(QStringLiteral(" &Time "),
                        {QStringLiteral("Time with separator, for example 23:59"),
                         QStringLiteral("Time without separator, for example 2359")},
                        page, v);
    auto* grid = new QGridLayout;
    auto text = [&](const char* caption, const char* name, int maxLength, int row) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        edit->setValidator(new Cp1252Validator(edit));
        edit->setFixedWidth(150);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), page), row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    PseEdit = text("PSE QSL flag text", "PseText", 6, 0);
    TnxEdit = text("TNX QSL flag text", "TnxText", 6, 1);
    ManagerEdit = text("Manager text", "ManagerText", 16, 2);
    grid->setColumnStretch(2, 1);
    v->addLayout(grid);
    FillDashesBox = check("Fill empty QSO lines on the label with dashes", "FillDashes", page, v);
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildFrequencies() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Bands/Frequencies"));
    BandFormatGroup = choices(QStringLiteral(" Print Ba&nd or Frequency "),
                              {QStringLiteral("Band in m, for example 80m"),
                               QStringLiteral("Frequency in MHz, for example 3.5")},
                              page, v);
    v->addWidget(new QLabel(QStringLiteral("Frequencies:"), page));
    FrequencyTable = new QTableWidget(0, 2, page);
    FrequencyTable->setObjectName(QStringLiteral("FrequencyTable"));
    FrequencyTable->setHorizontalHeaderLabels(
        {QStringLiteral("Band"), QStringLiteral("Frequency")});
    FrequencyTable->verticalHeader()->hide();
    FrequencyTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    FrequencyTable->horizontalHeader()->setStretchLastSection(true);
    FrequencyTable->setColumnWidth(0, 90);
    FrequencyTable->setMaximumWidth(280);
    FrequencyTable->setItemDelegate(new Cp1252ItemDelegate(FrequencyTable));
    v->addWidget(FrequencyTable, 1);
    return page;
}

QWidget* ConfigurationDialog::buildImport() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Import/Export"));
    ImportDupesBox = check("Import &duplicate contacts", "ImportDupes", page, v);
    v->addStretch();
    return page;
}

QWidget* ConfigurationDialog::buildBands() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Bands"));
    auto* label = new QLabel(QStringLiteral("Visible &Bands in the band dropdown box:"), page);
    BandList = new QListWidget(page);
    BandList->setObjectName(QStringLiteral("BandList"));
    label->setBuddy(BandList);
    for (int n = 1; n <= BandModeTables::maxBand; ++n) {
        auto* item = new QListWidgetItem(square(bandColor(n)),
                                         QString::fromLatin1(kBandTexts[n - 1]), BandList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    BandDefaultButton = new QPushButton(QStringLiteral("&Default"), page);
    BandDefaultButton->setAutoDefault(false);
    connect(BandDefaultButton, &QPushButton::clicked, this, [this] {
        for (int n = 1; n <= BandModeTables::maxBand; ++n)
            BandList->item(n - 1)->setCheckState(
                core::Settings::bandOfferedByDefault(n) ? Qt::Checked : Qt::Unchecked);
    });
    v->addWidget(label);
    auto* row = new QHBoxLayout;
    BandList->setMaximumWidth(260);
    row->addWidget(BandList, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(BandDefaultButton);
    side->addStretch();
    row->addLayout(side);
    row->addStretch();
    v->addLayout(row, 1);
    v->addWidget(legend({{kGreen, QStringLiteral("VLF")},
                         {kBlue, QStringLiteral("HF")},
                         {kTeal, QStringLiteral("VHF UHF SHF")}},
                        page));
    return page;
}

QWidget* ConfigurationDialog::buildModes() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("Modes"));
    ModeList = new QListWidget(page);
    ModeList->setObjectName(QStringLiteral("ModeList"));
    for (int n = 1; n <= BandModeTables::maxMode; ++n) {
        auto* item = new QListWidgetItem(square(modeColor(n)),
                                         QString::fromLatin1(kModeTexts[n - 1]), ModeList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ModeDefaultButton = new QPushButton(QStringLiteral("&Default"), page);
    ModeDefaultButton->setAutoDefault(false);
    connect(ModeDefaultButton, &QPushButton::clicked, this, [this] {
        for (int n = 1; n <= BandModeTables::maxMode; ++n)
            ModeList->item(n - 1)->setCheckState(
                core::Settings::modeOfferedByDefault(n) ? Qt::Checked : Qt::Unchecked);
    });
    v->addWidget(new QLabel(QStringLiteral("Visible Modes in the mode dropdown box"), page));
    auto* row = new QHBoxLayout;
    ModeList->setMaximumWidth(260);
    row->addWidget(ModeList, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(ModeDefaultButton);
    side->addStretch();
    row->addLayout(side);
    row->addStretch();
    v->addLayout(row, 1);
    v->addWidget(legend({{kGreen, QStringLiteral("CW")},
                         {kBlue, QStringLiteral("Voice Modes")},
                         {kRed, QStringLiteral("Picture Modes")},
                         {kTeal, QStringLiteral("Digital Modes")}},
                        page));
    return page;
}

QWidget* ConfigurationDialog::buildBde() {
    auto* page = new QWidget;
    auto* v = pageLayout(page, QStringLiteral("BDE settings (valid only for this KQ session)"));
    const int version = dm_.engineVersion;
    const QString versionText =
        QStringLiteral("%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
    QString level;
    switch (dm_.settings.dbaseLevel) {
        case 3:
            level = QStringLiteral("dBASE dBASE III and dBASE III PLUS");
            break;
        case 4:
            level = QStringLiteral("dBASE 4.0");
            break;
        case 5:
            level = QStringLiteral("dBASE 5.0");
            break;
        case 7:
            level = QStringLiteral("dBASE 7.0");
            break;
        case 25:
            level = QStringLiteral("FoxPro");
            break;
        default:
            level = QString::number(dm_.settings.dbaseLevel);
            break;
    }
    const std::pair<const char*, QString> rows[] = {
        {"BDE version:", versionText},
        {"Default driver:", fromCp1252(dm_.defaultDriver)},
        {"dBase level:", level},
        {"Language driver:", fromCp1252(dm_.settings.languageDriver)},
        {"Description:", fromCp1252(dm_.languageDriverDescription)},
        {"Code page:", QString::number(dm_.codePage)}};
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), page), r, 0);
        auto* field = new QLabel(value, page);
        field->setObjectName(QString::fromLatin1(caption).chopped(1));
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(field, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    v->addStretch();
    return page;
}

void ConfigurationDialog::load() {
    const core::Settings& s = dm_.settings;
    ConfirmF2Box->setChecked(s.confirmFillWithoutMatch);
    PageConfEdit->setText(QString::number(s.askEveryPages));
    ClearSearchFieldsBox->setChecked(s.clearSearchFieldsAfterFill);
    CfmAgnQBox->setChecked(s.confirmAgainIfConfirmed);
    CfmAllQBox->setChecked(s.confirmAllQsos);
    CfmNewBBox->setChecked(s.confirmOnlyNewBands);
    CfmNewMBox->setChecked(s.confirmOnlyNewModes);
    PriFiFoBox->setChecked(s.earliestQsoFirst);
    checkGroup(SortTypGroup, s.qsoOrderOnLabel - 1);
    checkGroup(QueueOrderGroup, s.printQueueOrder != 0 ? 1 : 0);
    MergeLabelsBox->setChecked(s.mergeLabels);
    AutoDeleteBox->setChecked(s.emptyQueueAfterPrint);
    DatePresetBox->setCurrentIndex(0);
    DateFormatEdit->setText(fromCp1252(s.labelDateFormat));
    updateDateSample();
    checkGroup(TimeGroup, s.labelTimeFormat);
    PseEdit->setText(fromCp1252(s.pseText));
    TnxEdit->setText(fromCp1252(s.tnxText));
    ManagerEdit->setText(fromCp1252(s.managerText));
    FillDashesBox->setChecked(s.fillEmptyLinesWithDashes);
    checkGroup(BandFormatGroup, s.labelBandFormat);
    FrequencyTable->setRowCount(static_cast<int>(s.frequencyList.size()));
    for (int r = 0; r < FrequencyTable->rowCount(); ++r) {
        const std::string& line = s.frequencyList[r];
        const auto eq = line.find('=');
        auto* band = new QTableWidgetItem(fromCp1252(line.substr(0, eq)));
        band->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FrequencyTable->setItem(r, 0, band);
        FrequencyTable->setItem(
            r, 1,
            new QTableWidgetItem(eq == std::string::npos ? QString()
                                                         : fromCp1252(line.substr(eq + 1))));
    }
    slashedZeroCode->load(s.slashedZeroCode);
    ImportDupesBox->setChecked(s.importDuplicates);

    // The lists come from the file. A missing key reads as at start-up, so
    // that the lists show what the pick lists offer.
    const core::IniFile& ini = dm_.ini();
    for (int n = 1; n <= BandModeTables::maxBand; ++n)
        BandList->item(n - 1)->setCheckState(ini.readBool("BandComboBox2", std::to_string(n),
                                                          core::Settings::bandOfferedByDefault(n))
                                                 ? Qt::Checked
                                                 : Qt::Unchecked);
    for (int n = 1; n <= BandModeTables::maxMode; ++n)
        ModeList->item(n - 1)->setCheckState(
            ini.readBool("ModeComboBox", std::to_string(n), core::Settings::modeOfferedByDefault(n))
                ? Qt::Checked
                : Qt::Unchecked);
    loadedOpenLogs_.clear();
    for (int i = 0; i < AutoOpenLogsPage::kMaxLogs; ++i) {
        const QString name = fromCp1252(ini.readString("OpenLogs", std::to_string(i), ""));
        if (!name.isEmpty()) loadedOpenLogs_ << QFileInfo(name).completeBaseName();
    }
    AutoOpen->load(availableLogs(), loadedOpenLogs_);
    Folders->load(s);
}

QStringList ConfigurationDialog::availableLogs() const {
    QStringList names;
    const QDir dir(fromCp1252(dm_.settings.logFolder));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.kq7")}, QDir::Files, QDir::Name))
        names << f.completeBaseName();
    return names;
}

void ConfigurationDialog::watchChanges() {
    auto mark = [this] { markChanged(); };
    for (QCheckBox* b : findChildren<QCheckBox*>()) connect(b, &QCheckBox::toggled, this, mark);
    for (QLineEdit* e : {PageConfEdit, DateFormatEdit, PseEdit, TnxEdit, ManagerEdit})
        connect(e, &QLineEdit::textChanged, this, mark);
    for (QButtonGroup* g : {SortTypGroup, QueueOrderGroup, TimeGroup, BandFormatGroup})
        connect(g, &QButtonGroup::idToggled, this, mark);
    connect(FrequencyTable, &QTableWidget::itemChanged, this, mark);
    connect(BandList, &QListWidget::itemChanged, this, mark);
    connect(ModeList, &QListWidget::itemChanged, this, mark);
    connect(slashedZeroCode, &SlashedZeroPage::changed, this, mark);
    connect(AutoOpen, &AutoOpenLogsPage::changed, this, mark);
    connect(Folders, &FoldersPage::changed, this, mark);
}

void ConfigurationDialog::markChanged() { ApplyButton->setEnabled(true); }

void ConfigurationDialog::datePresetChosen(int index) {
    if (index == 0)
        DateFormatEdit->setText(fromCp1252(dm_.settings.labelDateFormat));
    else if (index == 1)
        DateFormatEdit->setText(QStringLiteral("c"));
    else
        DateFormatEdit->setText(QStringLiteral("yyyy-mm-dd"));
}

void ConfigurationDialog::updateDateSample() {
    const std::string sample =
        core::formatDateTime(toCp1252(DateFormatEdit->text()), core::DateTime::today());
    DateSample->setText(QStringLiteral(" ") + fromCp1252(sample));
}

std::vector<bool> ConfigurationDialog::checks(const QListWidget* list) const {
    std::vector<bool> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->checkState() == Qt::Checked);
    return out;
}

void ConfigurationDialog::apply() {
    core::Settings& s = dm_.settings;
    s.confirmFillWithoutMatch = ConfirmF2Box->isChecked();
    s.askEveryPages = PageConfEdit->text().toInt();  // empty (or not a number) is 0
    s.clearSearchFieldsAfterFill = ClearSearchFieldsBox->isChecked();
    s.confirmAgainIfConfirmed = CfmAgnQBox->isChecked();
    s.confirmAllQsos = CfmAllQBox->isChecked();
    s.confirmOnlyNewBands = CfmNewBBox->isChecked();
    s.confirmOnlyNewModes = CfmNewMBox->isChecked();
    s.earliestQsoFirst = PriFiFoBox->isChecked();
    if (SortTypGroup->checkedId() >= 0) s.qsoOrderOnLabel = SortTypGroup->checkedId() + 1;
    if (QueueOrderGroup->checkedId() >= 0) s.printQueueOrder = QueueOrderGroup->checkedId();
    s.mergeLabels = MergeLabelsBox->isChecked();
    s.emptyQueueAfterPrint = AutoDeleteBox->isChecked();
    // An empty pattern would print no dates at all.
    if (!DateFormatEdit->text().trimmed().isEmpty())
        s.labelDateFormat = toCp1252(DateFormatEdit->text());
    if (TimeGroup->checkedId() >= 0) s.labelTimeFormat = TimeGroup->checkedId();
    s.pseText = toCp1252(PseEdit->text());
    s.tnxText = toCp1252(TnxEdit->text());
    s.managerText = toCp1252(ManagerEdit->text());
    s.fillEmptyLinesWithDashes = FillDashesBox->isChecked();
    s.slashedZeroCode = slashedZeroCode->code();
    s.bandPickList.assign(1, "");
    const auto bands = checks(BandList);
    for (int n = 1; n <= BandModeTables::maxBand; ++n)
        if (bands[n - 1]) s.bandPickList.emplace_back(BandModeTables::bandName(n));
    s.modePickList.assign(1, "");
    const auto modes = checks(ModeList);
    for (int n = 1; n <= BandModeTables::maxMode; ++n)
        if (modes[n - 1]) s.modePickList.emplace_back(BandModeTables::modeName(n));
    if (BandFormatGroup->checkedId() >= 0) s.labelBandFormat = BandFormatGroup->checkedId();
    s.frequencyList.clear();
    for (int r = 0; r < FrequencyTable->rowCount(); ++r) {
        const QTableWidgetItem* value = FrequencyTable->item(r, 1);
        s.frequencyList.push_back(toCp1252(FrequencyTable->item(r, 0)->text()) + "=" +
                                  (value ? toCp1252(value->text()) : std::string()));
    }
    s.importDuplicates = ImportDupesBox->isChecked();
    Folders->apply(s);
    ApplyButton->setEnabled(false);
    applied_ = true;
    emit applied();
}

bool ConfigurationDialog::applyAndWrite() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    apply();
    try {
        writeSettings();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        dm_.ui().message(core::MessageKind::Error, e.what(), core::ButtonOk);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void ConfigurationDialog::writeSettings() {
    const core::Settings& s = dm_.settings;
    const core::Settings d;  // the defaults
    ChangedKeyWriter w(dm_.ini());
    w.writeBool("System", "ClearSearchFields", s.clearSearchFieldsAfterFill, d.clearSearchFieldsAfterFill);
    w.writeBool("System", "ConfirmF2", s.confirmFillWithoutMatch, d.confirmFillWithoutMatch);
    w.writeBool("Sort", "AutoDeleteKQPQ", s.emptyQueueAfterPrint, d.emptyQueueAfterPrint);
    w.writeBool("Sort", "CfmAgnQ", s.confirmAgainIfConfirmed, d.confirmAgainIfConfirmed);
    w.writeBool("Sort", "CfmAllQ", s.confirmAllQsos, d.confirmAllQsos);
    w.writeBool("Sort", "CfmNewB", s.confirmOnlyNewBands, d.confirmOnlyNewBands);
    w.writeBool("Sort", "CfmNewM", s.confirmOnlyNewModes, d.confirmOnlyNewModes);
    w.writeBool("Sort", "PriFiFo", s.earliestQsoFirst, d.earliestQsoFirst);
    w.writeInteger("Sort", "SortTyp", s.qsoOrderOnLabel, d.qsoOrderOnLabel);
    w.writeInteger("Sort", "IndexOnKQPQ", s.printQueueOrder, d.printQueueOrder);
    w.writeInteger("Sort", "PageConf", s.askEveryPages, d.askEveryPages);
    w.writeBool("System", "MergeLabels", s.mergeLabels, d.mergeLabels);
    w.writeString("Print", "LabelDateFormat", s.labelDateFormat, d.labelDateFormat);
    w.writeInteger("Print", "LabelTimeFormat", s.labelTimeFormat, d.labelTimeFormat);
    w.writeInteger("Print", "LabelBandFormat", s.labelBandFormat, d.labelBandFormat);
    w.writeString("Print", "PseText", s.pseText, d.pseText);
    w.writeString("Print", "TnxText", s.tnxText, d.tnxText);
    w.writeString("Print", "ManagerText", s.managerText, d.managerText);
    w.writeBool("Print", "FillDashes", s.fillEmptyLinesWithDashes, d.fillEmptyLinesWithDashes);
    w.writeInteger("System", "SlashedZero", s.slashedZeroCode, d.slashedZeroCode);
    w.writeBool("Convert", "ImportDupes", s.importDuplicates, d.importDuplicates);
    const auto bands = checks(BandList);
    for (int n = 1; n <= BandModeTables::maxBand; ++n)
        w.writeBool("BandComboBox2", std::to_string(n), bands[n - 1],
                    core::Settings::bandOfferedByDefault(n));
    const auto modes = checks(ModeList);
    for (int n = 1; n <= BandModeTables::maxMode; ++n)
        w.writeBool("ModeComboBox", std::to_string(n), modes[n - 1],
                    core::Settings::modeOfferedByDefault(n));
    const QStringList logs = AutoOpen->logsToOpen();
    if (logs != loadedOpenLogs_) {
        std::vector<std::string> values;
        for (const QString& l : logs) values.push_back(toCp1252(l));
        w.replaceNumberedSection("OpenLogs", values);
        loadedOpenLogs_ = logs;
    }
    for (const std::string& line : s.frequencyList) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        w.writeString("FreqFormats", line.substr(0, eq), line.substr(eq + 1), std::string());
    }
}

int ConfigurationDialog::currentPage() const { return Pages->currentIndex(); }

QString ConfigurationDialog::currentTopic() const {
    const QTreeWidgetItem* item = PageTree->currentItem();
    return item ? item->data(0, kTopicRole).toString() : QStringLiteral("config00");
}

void ConfigurationDialog::showNode(const QString& caption) {
    for (QTreeWidgetItem* item : nodes_)
        if (item->text(0) == caption) PageTree->setCurrentItem(item);
}

QStringList ConfigurationDialog::nodeCaptions() const {
    QStringList out;
    for (const QTreeWidgetItem* item : nodes_) out << item->text(0);
    return out;
}

}  // namespace kq::ui
