/*
 * Builds and runs a four-page modal dialog that edits a layout's paper, label and line settings.
 * All the state lives in a labels::LayoutSettingsWizard object. The constructor creates every page
 * and widget, loads the document's layout into the wizard and copies its values into the widgets.
 * Each user action hands widget text to the wizard, calls one of its operations, then calls
 * refresh(), which copies the wizard's state back into every widget and redraws the three
 * previews. The refreshing_ flag stops signals caused by refresh() from feeding back into the
 * wizard, and Finish runs the wizard's finish step on the document before accepting.
 */
#include "ui/designer/LayoutWizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "labels/PaperTable.h"
#include "render/FontTextMeasure.h"
#include "render/SheetPreview.h"
#include "ui/widgets/CountSpinBox.h"
#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

// Q_INIT_RESOURCE must be used at global namespace scope, so it sits in this free function, which
// catalogue() calls before opening the embedded file.
static void initDesignerResources() { Q_INIT_RESOURCE(kqdesigner); }

namespace kq::ui {

using labels::SizeField;

namespace {

// Both arrays are indexed by Page, so they keep the enum's order: NewLayoutPage, LabelTypePage,
// PaperPage, FinishPage.
const char* const kPageTitles[] = {"New Layout", "Label Type", "Paper and Label Size", "Finish"};
const char* const kPageTopics[] = {"kqdes_settings", "kqdes_labeltype",
                                   "kqdes_paper_and_label_size", "kqdes_qso_lines"};

// Takes the first character of the locale's decimal point as Latin-1, falling back to '.' when the
// locale gives an empty string; the wizard and the size fields use it to format and normalise
// decimal numbers.
char decimalSeparator() {
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? '.' : s.at(0).toLatin1();
}

}  // namespace

// Parses the embedded catalogue text once, on the first call, into a function-local static that
// every later call returns; if the resource cannot be opened, the catalogue is built from empty
// text instead of failing.
const labels::LabelCatalogue& LayoutWizard::catalogue() {
    static const labels::LabelCatalogue cat = [] {
        initDesignerResources();
        QFile f(QStringLiteral(":/designer/labelformats.txt"));
        if (!f.open(QIODevice::ReadOnly)) return labels::LabelCatalogue(std::string());
        const QByteArray bytes = f.readAll();
        return labels::LabelCatalogue(std::string(bytes.constData(), bytes.size()));
    }();
    return cat;
}

// Only finish() calls accept(), so true means the settings were written into document, while
// Cancel or closing the window returns false.
bool LayoutWizard::editLayoutSettings(QWidget* parent, labels::LayoutDocument& document,
                                            bool newLayout, core::UserInterface& ui) {
    LayoutWizard form(document, newLayout, catalogue(), ui, parent);
    return form.exec() == QDialog::Accepted;
}

// makePaperPage() already reads wizard_.paperList, so wizard_ must be built in the initialiser
// list before any page. All pages must exist before refresh() runs, since it touches widgets on
// every page.
LayoutWizard::LayoutWizard(labels::LayoutDocument& document, bool newLayout,
                                       const labels::LabelCatalogue& catalogue,
                                       core::UserInterface& ui, QWidget* parent)
    : QDialog(parent),
      document_(document),
      newLayout_(newLayout),
      ui_(ui),
      wizard_(catalogue, decimalSeparator()) {
    setObjectName("LayoutWizard");
    setWindowTitle(newLayout ? QStringLiteral("New Layout Definition Wizard")
                             : QStringLiteral("Layout Settings"));
    auto* layout = new QVBoxLayout(this);
    pageTitle_ = new QLabel(this);
    QFont tf = pageTitle_->font();
    tf.setBold(true);
    // Page titles are bold at 1.3 times the dialog font size, e.g. 10 pt becomes 13 pt.
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    pageTitle_->setFont(tf);
    layout->addWidget(pageTitle_);
    pages_ = new QStackedWidget(this);
    // Insertion order must match the Page enum, because showPage() and currentPage() use the enum
    // values as stack indices.
    pages_->addWidget(makeNewLayoutPage());
    pages_->addWidget(makeLabelTypePage());
    pages_->addWidget(makePaperPage());
    pages_->addWidget(makeFinishPage());
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    BackButton = new QPushButton(QStringLiteral("<< &Back"), this);
    NextButton = new QPushButton(QStringLiteral("&Next >>"), this);
    FinishButton = new QPushButton(QStringLiteral("&Finish"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    // The help button asks for its topic at click time, so it follows the page currently shown.
    Help = new HelpButton([this] { return helpTopic(); }, this);
    connect(Help, &HelpButton::helpRequested, this, &LayoutWizard::helpRequested);
    buttons->addWidget(Help);
    buttons->addStretch(1);
    // Auto-default is off for every button so that Enter triggers only the default button chosen
    // in showPage(), not whichever button has focus.
    for (auto* b : {BackButton, NextButton, FinishButton, CancelButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(BackButton, &QPushButton::clicked, this, &LayoutWizard::back);
    connect(NextButton, &QPushButton::clicked, this, &LayoutWizard::next);
    connect(FinishButton, &QPushButton::clicked, this, &LayoutWizard::finish);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // open() loads the layout into the wizard. The finish-page widgets are then filled from its
    // strings, with the stored description lines joined by newlines.
    wizard_.open(document.layout);
    // Template creation is preselected only for a new layout.
    CreateTemplate->setChecked(newLayout);
    QsoLines->setCurrentText(QString::fromStdString(wizard_.qsoLines));
    FooterLines->setCurrentText(QString::fromStdString(wizard_.footerLines));
    QsoLineSpace->setText(QString::fromStdString(wizard_.qsoLineSpace));
    FooterLineSpace->setText(QString::fromStdString(wizard_.footerLineSpace));
    Description->setPlainText(fromCp1252(wizard_.description).join(QLatin1Char('\n')));
    // refresh() runs after all widgets hold their values. An existing layout opens on the paper
    // page when it uses a custom label type, otherwise on the label type page; a new layout always
    // starts at the layout type choice.
    refresh();
    if (newLayout)
        showPage(NewLayoutPage);
    else
        showPage(wizard_.fields.customType ? PaperPage : LabelTypePage);
}

// Keeps the label in Previews[i] so refresh() can update all three at once; the pages pass 0, 1
// and 2, giving the names Preview1 to Preview3.
QLabel* LayoutWizard::makePreview(int i) {
    Previews[i] = new QLabel(this);
    Previews[i]->setFixedSize(render::SheetPreview::kWidth, render::SheetPreview::kHeight);
    Previews[i]->setObjectName(QStringLiteral("Preview%1").arg(i + 1));
    return Previews[i];
}

QWidget* LayoutWizard::makeNewLayoutPage() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("Select layout type:"), page);
    auto* bv = new QVBoxLayout(box);
    PrintOnLabels = new QRadioButton(QStringLiteral("&Print on QSL labels"), box);
    PrintOnCards = new QRadioButton(QStringLiteral("Print on &QSL cards"), box);
    // Labels is the preselected choice; next() reads PrintOnCards to decide card mode.
    PrintOnLabels->setChecked(true);
    bv->addWidget(PrintOnLabels);
    bv->addWidget(PrintOnCards);
    v->addWidget(box);
    v->addWidget(
        new QLabel(QStringLiteral("Labels: sheets of self-adhesive labels, chosen from the label "
                                  "catalogue or measured by hand.\nCards: one QSL card per sheet, "
                                  "printed on its own paper size."),
                   page));
    v->addStretch(1);
    return page;
}

QWidget* LayoutWizard::makeLabelTypePage() {
    auto* page = new QWidget(this);
    auto* h = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* types = new QHBoxLayout;
    StandardType = new QRadioButton(QStringLiteral("&Standard Type"), page);
    CustomType = new QRadioButton(QStringLiteral("C&ustom Type"), page);
    auto* group = new QButtonGroup(page);
    group->addButton(StandardType);
    group->addButton(CustomType);
    types->addWidget(StandardType);
    types->addWidget(CustomType);
    types->addStretch(1);
    left->addLayout(types);
    auto* lists = new QHBoxLayout;
    auto* mv = new QVBoxLayout;
    auto* ml = new QLabel(QStringLiteral("&Label Manufacturer:"), page);
    Manufacturers = new QListWidget(page);
    ml->setBuddy(Manufacturers);
    mv->addWidget(ml);
    mv->addWidget(Manufacturers);
    auto* fv = new QVBoxLayout;
    auto* fl = new QLabel(QStringLiteral("&Type:"), page);
    Formats = new QListWidget(page);
    fl->setBuddy(Formats);
    fv->addWidget(fl);
    fv->addWidget(Formats);
    lists->addLayout(mv);
    lists->addLayout(fv, 1);
    left->addLayout(lists, 1);
    h->addLayout(left, 1);
    h->addWidget(makePreview(0), 0, Qt::AlignTop);
    Manufacturers->setMinimumWidth(170);
    Formats->setMinimumWidth(190);

    // Only StandardType is connected: any switch within the button group toggles it one way or the
    // other, so one handler covers both choices. The refreshing_ check drops toggles caused by
    // refresh() setting the buttons.
    connect(StandardType, &QRadioButton::toggled, this, [this](bool on) {
        if (refreshing_) return;
        wizard_.setCustomType(!on);
        refresh();
    });
    // An empty name arrives when the current item is cleared, e.g. when refresh() finds no
    // matching manufacturer. It is ignored, as are changes made during refresh().
    connect(Manufacturers, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (refreshing_ || name.isEmpty()) return;
        wizard_.selectManufacturer(toCp1252(name));
        refresh();
    });
    // Row -1 is reported while the list is cleared and rebuilt in refresh(); only real rows reach
    // selectFormat().
    connect(Formats, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        wizard_.selectFormat(row);
        refresh();
    });
    return page;
}

QWidget* LayoutWizard::makePaperPage() {
    auto* page = new QWidget(this);
    auto* h = new QHBoxLayout(page);
    auto* grid = new QGridLayout;
    int row = 0;
    PaperSize = new QComboBox(page);
    // The combo is filled once from the wizard's paper list; refresh() afterwards only selects an
    // entry by its text.
    for (const auto& p : wizard_.paperList) PaperSize->addItem(fromCp1252(p));
    auto* pl = new QLabel(QStringLiteral("&Paper size:"), page);
    pl->setBuddy(PaperSize);
    grid->addWidget(pl, row, 0);
    grid->addWidget(PaperSize, row, 1, 1, 5);
    ++row;

    // The locale separator as a one-character string, captured by value in each edit handler.
    const QString sep(QChar::fromLatin1(decimalSeparator()));
    // Columns and Rows are spin boxes whose inner line edits go into SizeFields, so fetchFields()
    // and refresh() read and compare all twelve entries in the same way.
    auto countField = [&](SizeField f) {
        auto* spin = new CountSpinBox(page);
        spin->setMaximumWidth(80);
        spin->setAlignment(Qt::AlignRight);
        SizeFields[static_cast<int>(f)] = spin->edit();
        UnitLabels[static_cast<int>(f)] = new QLabel(page);
        // The up-down buttons, or a typed number once the field is left.
        connect(spin, &QSpinBox::valueChanged, this, [this, f](int) { sizeFieldLeft(f); });
        return spin;
    };
    auto sizeField = [&](SizeField f) -> QWidget* {
        if (f == SizeField::Columns) return Columns = countField(f);
        if (f == SizeField::Rows) return Rows = countField(f);
        // The validator allows an optional minus, up to five digits, one '.' or ',' and up to four
        // decimals, e.g. -12345,6789. Partial input such as an empty text or a lone minus also
        // matches.
        auto* e = new QLineEdit(page);
        e->setMaximumWidth(80);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]{0,5}[.,]?[0-9]{0,4}")), e));
        SizeFields[static_cast<int>(f)] = e;
        auto* unit = new QLabel(page);
        UnitLabels[static_cast<int>(f)] = unit;
        // textEdited fires only for user typing, not for setText(), so refresh() writing a field
        // does not come back here.
        connect(e, &QLineEdit::textEdited, this, [this, e, f, sep](const QString& t) {
            // A typed "." or "," is the locale's decimal separator.
            QString fixed = t;
            fixed.replace(QLatin1Char('.'), sep).replace(QLatin1Char(','), sep);
            // Each replacement swaps one character for one, so the saved cursor position stays
            // valid after setText() moves the cursor to the end. With a ',' locale, typing 12.5
            // becomes 12,5.
            if (fixed != t) {
                const int pos = e->cursorPosition();
                e->setText(fixed);
                e->setCursorPosition(pos);
            }
            // Only Width and Length go to the wizard on each keystroke; the other fields wait
            // until editing finishes and go through sizeFieldLeft().
            if (f == SizeField::Width || f == SizeField::Length) {
                wizard_.fields[f] = toCp1252(fixed);
                wizard_.widthOrLengthTyped();
                refresh();
            }
        });
        connect(e, &QLineEdit::editingFinished, this, [this, f] { sizeFieldLeft(f); });
        return e;
    };
    // Each pair takes three grid columns (caption, field, unit), so c = 0 uses columns 0 to 2 and
    // c = 1 uses columns 3 to 5. That is why the paper combo spans five columns from column 1 and
    // the orientation row spans six.
    auto addPair = [&](const QString& caption, SizeField f, int r, int c,
                       QLabel** captionOut = nullptr) {
        auto* e = sizeField(f);
        auto* l = new QLabel(caption, page);
        l->setBuddy(e);
        if (captionOut) *captionOut = l;
        grid->addWidget(l, r, c * 3);
        grid->addWidget(e, r, c * 3 + 1);
        grid->addWidget(UnitLabels[static_cast<int>(f)], r, c * 3 + 2);
    };
    addPair(QStringLiteral("&Width:"), SizeField::Width, row, 0);
    addPair(QStringLiteral("&Length:"), SizeField::Length, row, 1);
    ++row;
    auto* orient = new QHBoxLayout;
    orient->addWidget(new QLabel(QStringLiteral("Paper orientation:"), page));
    Portrait = new QRadioButton(QStringLiteral("Portrait"), page);
    Landscape = new QRadioButton(QStringLiteral("Landscape"), page);
    orient->addWidget(Portrait);
    orient->addWidget(Landscape);
    orient->addStretch(1);
    grid->addLayout(orient, row++, 0, 1, 6);
    // The second call of each row uses row++, so each grid row holds two pairs. Together these
    // calls fill all twelve SizeFields and UnitLabels slots.
    addPair(QStringLiteral("&Top margin:"), SizeField::TopMargin, row, 0);
    addPair(QStringLiteral("Le&ft margin:"), SizeField::LeftMargin, row++, 1);
    addPair(QStringLiteral("Botto&m margin:"), SizeField::BottomMargin, row, 0);
    addPair(QStringLiteral("&Right margin:"), SizeField::RightMargin, row++, 1);
    addPair(QStringLiteral("Label wi&dth:"), SizeField::LabelWidth, row, 0, &LabelWidthCaption);
    addPair(QStringLiteral("Label &height:"), SizeField::LabelHeight, row++, 1,
            &LabelHeightCaption);
    addPair(QStringLiteral("C&olumns:"), SizeField::Columns, row, 0);
    addPair(QStringLiteral("Ro&ws:"), SizeField::Rows, row++, 1);
    addPair(QStringLiteral("Column &space:"), SizeField::ColumnSpace, row, 0);
    addPair(QStringLiteral("Row sp&ace:"), SizeField::RowSpace, row++, 1);
    grid->setRowStretch(row, 1);
    h->addLayout(grid, 1);
    h->addWidget(makePreview(1), 0, Qt::AlignTop);

    // activated is emitted only for user choices, not for setCurrentText() in refresh(), so this
    // handler needs no refreshing_ check.
    connect(PaperSize, &QComboBox::activated, this, [this](int) {
        wizard_.selectPaper(toCp1252(PaperSize->currentText()));
        refresh();
    });
    // fetchFields() first hands over values still being typed, so setLandscape() works on the
    // numbers shown. Portrait has no handler because the two buttons are exclusive, and any change
    // also toggles Landscape.
    connect(Landscape, &QRadioButton::toggled, this, [this](bool on) {
        if (refreshing_) return;
        fetchFields();
        wizard_.setLandscape(on);
        refresh();
    });
    return page;
}

QWidget* LayoutWizard::makeFinishPage() {
    auto* page = new QWidget(this);
    auto* h = new QHBoxLayout(page);
    auto* v = new QVBoxLayout;
    auto* grid = new QGridLayout;
    QsoLines = new QComboBox(page);
    // QSO lines range from 1 to 16 and footer lines from 0 to 3; the constructor selects the
    // wizard's values by their text.
    for (int i = 1; i <= 16; ++i) QsoLines->addItem(QString::number(i));
    FooterLines = new QComboBox(page);
    for (int i = 0; i <= 3; ++i) FooterLines->addItem(QString::number(i));
    QsoLineSpace = new QLineEdit(page);
    FooterLineSpace = new QLineEdit(page);
    for (auto* e : {QsoLineSpace, FooterLineSpace}) {
        e->setMaximumWidth(80);
        e->setAlignment(Qt::AlignRight);
    }
    // Adds a caption and widget. When unitIndex is not negative, it also adds a unit label named
    // LineSpaceUnit0 or LineSpaceUnit1, which refresh() finds by that name.
    auto row = [&](int r, const QString& caption, QWidget* w, int unitIndex) {
        auto* l = new QLabel(caption, page);
        l->setBuddy(w);
        grid->addWidget(l, r, 0);
        grid->addWidget(w, r, 1);
        if (unitIndex >= 0) {
            // The last two of the twelve unit captions belong to the spaces.
            auto* unit = new QLabel(page);
            unit->setObjectName(QStringLiteral("LineSpaceUnit%1").arg(unitIndex));
            grid->addWidget(unit, r, 2);
        }
    };
    row(0, QStringLiteral("Number of &QSO lines:"), QsoLines, -1);
    row(1, QStringLiteral("&Number of footer lines:"), FooterLines, -1);
    row(2, QStringLiteral("Space betw. Q&SO lines:"), QsoLineSpace, 0);
    row(3, QStringLiteral("Space betw. foo&ter lines:"), FooterLineSpace, 1);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);
    auto* dl = new QLabel(QStringLiteral("&Layout description and notes:"), page);
    Description = new QPlainTextEdit(page);
    dl->setBuddy(Description);
    v->addWidget(dl);
    v->addWidget(Description, 1);
    auto* actions = new QGroupBox(QStringLiteral("Actions after finish:"), page);
    auto* av = new QVBoxLayout(actions);
    CreateTemplate = new QCheckBox(QStringLiteral("Create layout te&mplate"), actions);
    AddMissing = new QCheckBox(QStringLiteral("&Add missing fields automatically"), actions);
    adjustLines = new QCheckBox(QStringLiteral("A&djust all QSO and footer lines"), actions);
    av->addWidget(CreateTemplate);
    av->addWidget(AddMissing);
    av->addWidget(adjustLines);
    v->addWidget(actions);
    h->addLayout(v, 1);
    h->addWidget(makePreview(2), 0, Qt::AlignTop);
    return page;
}

int LayoutWizard::currentPage() const { return pages_->currentIndex(); }

// The index of the shown page selects the entry in kPageTopics.
QString LayoutWizard::helpTopic() const {
    return QString::fromLatin1(kPageTopics[currentPage()]);
}

// Back is hidden on the first page of each flow: the layout type page for a new layout, and the
// label type page when editing. Next is the default button on every page but the last, where
// Finish takes over. Finish is disabled only on the layout type page.
void LayoutWizard::showPage(Page page) {
    pages_->setCurrentIndex(page);
    pageTitle_->setText(QString::fromLatin1(kPageTitles[page]));
    BackButton->setVisible(page != NewLayoutPage && !(page == LabelTypePage && !newLayout_));
    NextButton->setVisible(page != FinishPage);
    NextButton->setDefault(page != FinishPage);
    FinishButton->setEnabled(page != NewLayoutPage);
    FinishButton->setDefault(page == FinishPage);
}

// Card mode sets up a single custom-sized card: custom type, custom paper, one column and one row.
// Both spaces are set to zero in the locale format (e.g. 0,00 with a comma separator) and
// disabled. fetchFields() runs first so typed values are kept. Turning card mode off only restores
// the captions and the label type page; the wizard fields stay as they are.
void LayoutWizard::cardMode(bool cards) {
    cards_ = cards;
    if (cards) {
        fetchFields();
        wizard_.setCustomType(true);
        wizard_.selectPaper(labels::paperSize(labels::kPaperCustom).displayText);
        wizard_.fields[SizeField::Columns] = "1";
        wizard_.fields[SizeField::Rows] = "1";
        const std::string zero = std::string("0") + decimalSeparator() + "00";
        wizard_.fields[SizeField::ColumnSpace] = zero;
        wizard_.fields[SizeField::RowSpace] = zero;
        wizard_.fields.columnSpaceEnabled = wizard_.fields.rowSpaceEnabled = false;
    }
    LabelWidthCaption->setText(cards ? QStringLiteral("Printable width:")
                                     : QStringLiteral("Label wi&dth:"));
    LabelHeightCaption->setText(cards ? QStringLiteral("Printable height:")
                                      : QStringLiteral("Label &height:"));
    pages_->widget(LabelTypePage)->setEnabled(!cards);
    refresh();
}

// Mirrors next(): a new layout in card mode skipped the label type page, so Back from the paper
// page returns to the layout type page. When editing, Back does nothing on the label type page,
// where it is also hidden.
void LayoutWizard::back() {
    switch (currentPage()) {
        case LabelTypePage:
            if (newLayout_) showPage(NewLayoutPage);
            break;
        case PaperPage:
            showPage(newLayout_ && cards_ ? NewLayoutPage : LabelTypePage);
            break;
        case FinishPage:
            showPage(PaperPage);
            break;
        default:
            break;
    }
}

void LayoutWizard::next() {
    switch (currentPage()) {
        case NewLayoutPage:
            // Card mode is applied each time this page is left, so switching from cards back to
            // labels restores the captions and re-enables the label type page before it is shown.
            cardMode(PrintOnCards->isChecked());
            showPage(cards_ ? PaperPage : LabelTypePage);
            break;
        case LabelTypePage:
            wizard_.fields.recalcLock = false;
            showPage(PaperPage);
            break;
        case PaperPage:
            showPage(FinishPage);
            break;
        default:
            break;
    }
}

// Widget values are copied into the wizard before its finish() runs. An empty description gives no
// lines, where split() would give one empty line. accept() makes editLayoutSettings() return true.
void LayoutWizard::finish() {
    fetchFields();
    wizard_.qsoLines = QsoLines->currentText().toStdString();
    wizard_.footerLines = FooterLines->currentText().toStdString();
    wizard_.qsoLineSpace = toCp1252(QsoLineSpace->text());
    wizard_.footerLineSpace = toCp1252(FooterLineSpace->text());
    wizard_.description.clear();
    const QString text = Description->toPlainText();
    if (!text.isEmpty())
        for (const QString& l : text.split(QLatin1Char('\n')))
            wizard_.description.push_back(toCp1252(l));
    labels::LayoutSettingsWizard::FinishActions actions;
    actions.createTemplate = CreateTemplate->isChecked();
    actions.addMissingFields = AddMissing->isChecked();
    actions.adjustLines = adjustLines->isChecked();
    wizard_.finish(document_, actions, ui_, render::FontTextMeasure());
    accept();
}

// Called before the size calculation, the orientation change, card mode and finish, so the wizard
// sees text that is still being typed.
void LayoutWizard::fetchFields() {
    for (int i = 0; i < 12; ++i) wizard_.fields.text[i] = toCp1252(SizeFields[i]->text());
}

// Ignored while refresh() writes the fields, because setValue() on Columns or Rows emits
// valueChanged there. Otherwise the field that was left tells calculateSizes() what to
// recalculate, and refresh() shows the results.
void LayoutWizard::sizeFieldLeft(SizeField f) {
    if (refreshing_) return;
    fetchFields();
    wizard_.calculateSizes(f, ui_);
    refresh();
}

// Copies the whole wizard state into the widgets with refreshing_ set, so the handlers drop the
// signals these setters emit.
void LayoutWizard::refresh() {
    refreshing_ = true;
    const bool custom = wizard_.fields.customType;
    StandardType->setChecked(!custom);
    CustomType->setChecked(custom);
    // Manufacturers are added once, on the first refresh. The selection follows the wizard's name
    // by exact match and is cleared when none matches.
    if (Manufacturers->count() == 0)
        for (const auto& m : wizard_.manufacturers) Manufacturers->addItem(fromCp1252(m));
    const auto found = Manufacturers->findItems(fromCp1252(wizard_.manufacturer), Qt::MatchExactly);
    Manufacturers->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    Manufacturers->setEnabled(wizard_.manufacturerEnabled);
    QStringList formats;
    for (const auto& f : wizard_.formats) formats << fromCp1252(f.display);
    QStringList shown;
    for (int i = 0; i < Formats->count(); ++i) shown << Formats->item(i)->text();
    // The format list is rebuilt only when its texts differ, so an unchanged list keeps its items
    // and scroll position.
    if (shown != formats) {
        Formats->clear();
        Formats->addItems(formats);
    }
    Formats->setCurrentRow(wizard_.formatIndex);
    Formats->setEnabled(!custom);

    PaperSize->setCurrentText(
        QString::fromLatin1(labels::paperSize(wizard_.paperSize).displayText));
    PaperSize->setEnabled(!cards_);
    Portrait->setChecked(!wizard_.landscape);
    Landscape->setChecked(wizard_.landscape);
    // A field is written only when its text differs, so a field being typed in keeps its cursor.
    // Columns and Rows are set through their spin boxes, and text that is not a number becomes 0
    // through toInt().
    for (int i = 0; i < 12; ++i) {
        const QString t = fromCp1252(wizard_.fields.text[i]);
        if (SizeFields[i]->text() != t) {
            if (i == static_cast<int>(SizeField::Columns))
                Columns->setValue(t.toInt());
            else if (i == static_cast<int>(SizeField::Rows))
                Rows->setValue(t.toInt());
            else
                SizeFields[i]->setText(t);
        }
        // Only the first ten unit labels get the wizard's unit caption.
        if (UnitLabels[i] && i < 10) UnitLabels[i]->setText(fromCp1252(wizard_.unitCaption));
    }
    for (auto* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^LineSpaceUnit"))))
        l->setText(fromCp1252(wizard_.unitCaption));
    field(SizeField::Width)->setEnabled(wizard_.widthLengthEnabled);
    field(SizeField::Length)->setEnabled(wizard_.widthLengthEnabled);
    Columns->setEnabled(!cards_);
    Rows->setEnabled(!cards_);
    field(SizeField::ColumnSpace)->setEnabled(wizard_.fields.columnSpaceEnabled && !cards_);
    field(SizeField::RowSpace)->setEnabled(wizard_.fields.rowSpaceEnabled && !cards_);

    // One preview image is drawn from the wizard's geometry and set on all three pages' labels.
    const QPixmap preview =
        QPixmap::fromImage(render::SheetPreview::draw(wizard_.previewGeometry()));
    for (auto* p : Previews) p->setPixmap(preview);
    refreshing_ = false;
}

// Calls the base handler first, then tells the wizard each time this window becomes active.
void LayoutWizard::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) wizard_.activate();
}

}  // namespace kq::ui
