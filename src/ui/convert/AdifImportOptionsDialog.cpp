/*
 * Builds the dialog that picks which ADIF field fills the 60-character QSO comment on import. The
 * combo box is filled from the static entries() list, and the row whose text contains the current
 * tag is preselected. Activating a row writes only the bracketed tag, such as "<NAME>", straight
 * into the referenced tag string, so a pick takes effect even if the dialog is later cancelled. OK
 * passes that tag to the save callback and accepts; Cancel only rejects.
 */
#include "ui/convert/AdifImportOptionsDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

// Built once, on the first call, as a function-local static. Every entry begins with its bracketed
// tag, and the activated handler cuts that tag back out of the display text.
const QStringList& AdifImportOptionsDialog::entries() {
    static const QStringList list = {
        "<COMMENT> Comment field for QSO",
        "<ADDRESS> As it will appear on the mailing label",
        "<ARRL_SECT> ARRL section",
        "<CNTY> US County (STATE,COUNTY)",
        "<CONT> Continent: NA, SA, EU, AF, OC, AS",
        "<CONTEST_ID> Contest Identifier -- CQWW, ARRLDX, etc.",
        "<CQZ> CQ Zone",
        "<DXCC> Numeric identifiers from ARRL",
        "<GRIDSQUARE>",
        "<IOTA> Example: NA-001",
        "<ITUZ> ITU Zone",
        "<NAME> Name",
        "<NOTES> Long text",
        "<OPERATOR> Callsign of person logging the QSO",
        "<PFX> WPX prefix",
        "<QSLMSG> Personal short message to appear on QSL card",
        "<QSLRDATE> QSL Rcvd Date",
        "<QSLSDATE> QSL Sent Date",
        "<QSL_VIA> via QSL Manager",
        "<QTH>",
        "<SAT_MODE> Satellite Mode",
        "<SAT_NAME> Name of satellite",
        "<SRX> Received serial number for a contest QSO",
        "<STATE> US state",
        "<STX> Transmitted serial number for a contest QSO",
        "<TEN_TEN> TenTen Number",
        "<VE_PROV> 2-letter abbreviations: AB, BC...",
    };
    return list;
}

AdifImportOptionsDialog::AdifImportOptionsDialog(std::string& adifCommentTag,
                                   std::function<void(const std::string&)> save, QWidget* parent)
    : QDialog(parent), tag_(adifCommentTag), save_(std::move(save)) {
    setWindowTitle("ADIF Import Options");
    auto* text = new QLabel(
        "KQ has a field (log column) for QSO comments (60 characters). This comment field can "
        "optionally be filled with an ADIF field (from your ADIF import file) that you select in "
        "the drop down list below.");
    text->setWordWrap(true);
    combo_ = new QComboBox;
    combo_->setObjectName("AdifComboBox");
    combo_->addItems(entries());
    // Starts with no row selected, so an empty or unmatched stored tag shows a blank box rather
    // than the first entry.
    combo_->setCurrentIndex(-1);
    const QString current = fromCp1252(tag_);
    // The first entry containing the stored tag wins; for example, "<QTH>" selects the "<QTH>"
    // row. An empty tag skips the search and leaves the box blank.
    for (int i = 0; i < entries().size() && !current.isEmpty(); ++i) {
        if (entries()[i].contains(current)) {
            combo_->setCurrentIndex(i);
            break;
        }
    }
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        const QString entry = entries().value(index);
        // Keeps the text up to and including the first '>': for "<CQZ> CQ Zone" the '>' is at
        // index 4, so left(5) gives "<CQZ>". An out-of-range index yields an empty entry, indexOf
        // returns -1, and left(0) stores an empty tag.
        tag_ = toCp1252(entry.left(entry.indexOf('>') + 1));
    });
    ok_ = new QPushButton("&OK");
    ok_->setDefault(true);
    cancel_ = new QPushButton("&Cancel");
    auto* help = new HelpButton(QStringLiteral("tools33"), nullptr);
    help->setAutoDefault(true);  // Enter on the focused button asks for help
    connect(ok_, &QPushButton::clicked, this, [this] {
        // save_ may be an empty std::function, so it is tested before the call; the dialog accepts
        // either way.
        if (save_) save_(tag_);
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &HelpButton::helpRequested, this, &AdifImportOptionsDialog::helpRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(combo_);
    layout->addLayout(buttons);
}

}  // namespace kq::ui
