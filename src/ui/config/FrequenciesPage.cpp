/*
 * Shows the band-or-frequency print choice as a radio group and the frequency list as a table of
 * bands and frequencies. load splits each "band=frequency" line at its first '=' into a read-only
 * band cell and an editable frequency cell. apply rebuilds the whole list from the table in row
 * order, so the count and order of lines carry over. Every cell edit emits changed.
 */
#include "ui/config/FrequenciesPage.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "ui/widgets/Cp1252ItemDelegate.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

FrequenciesPage::FrequenciesPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Bands/Frequencies"), "config15", parent) {
    BandFormatGroup = addChoices(QStringLiteral(" Print Ba&nd or Frequency "),
                                 {QStringLiteral("Band in m, for example 80m"),
                                  QStringLiteral("Frequency in MHz, for example 3.5")});
    body()->addWidget(new QLabel(QStringLiteral("Frequencies:"), this));
    FrequencyTable = new QTableWidget(0, 2, this);
    FrequencyTable->setObjectName(QStringLiteral("FrequencyTable"));
    FrequencyTable->setHorizontalHeaderLabels(
        {QStringLiteral("Band"), QStringLiteral("Frequency")});
    FrequencyTable->verticalHeader()->hide();
    // Rows are one text line plus 4 pixels high.
    FrequencyTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    FrequencyTable->horizontalHeader()->setStretchLastSection(true);
    FrequencyTable->setColumnWidth(0, 90);
    FrequencyTable->setMaximumWidth(280);
    FrequencyTable->setItemDelegate(new Cp1252ItemDelegate(FrequencyTable));
    body()->addWidget(FrequencyTable, 1);
    // Items set during load also emit itemChanged; the dialog connects to changed only after
    // loading.
    connect(FrequencyTable, &QTableWidget::itemChanged, this, &FrequenciesPage::changed);
}

// Each line is "band=frequency"; the band is fixed, the frequency is edited.
void FrequenciesPage::load(const core::Settings& s) {
    // Id 0 is the band, id 1 the frequency; any other stored value leaves neither checked.
    checkChoice(BandFormatGroup, s.labelBandFormat);
    FrequencyTable->setRowCount(static_cast<int>(s.frequencyList.size()));
    for (int r = 0; r < FrequencyTable->rowCount(); ++r) {
        const std::string& line = s.frequencyList[r];
        const auto eq = line.find('=');
        // Without '=', substr(0, npos) makes the whole line the band and the frequency empty:
        // "160m" gives band "160m" and an empty frequency.
        auto* band = new QTableWidgetItem(fromCp1252(line.substr(0, eq)));
        // Without ItemIsEditable the band cell cannot be edited.
        band->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FrequencyTable->setItem(r, 0, band);
        FrequencyTable->setItem(
            r, 1,
            new QTableWidgetItem(eq == std::string::npos ? QString()
                                                         : fromCp1252(line.substr(eq + 1))));
    }
}

void FrequenciesPage::apply(core::Settings& s) const {
    // checkedId is -1 when nothing is checked, and then the stored format is kept.
    if (BandFormatGroup->checkedId() >= 0) s.labelBandFormat = BandFormatGroup->checkedId();
    s.frequencyList.clear();
    for (int r = 0; r < FrequencyTable->rowCount(); ++r) {
        const QTableWidgetItem* value = FrequencyTable->item(r, 1);
        // load set a band item in every row, so column 0 is never null here. A loaded line "160m"
        // comes back as "160m=".
        s.frequencyList.push_back(toCp1252(FrequencyTable->item(r, 0)->text()) + "=" +
                                  (value ? toCp1252(value->text()) : std::string()));
    }
}

}  // namespace kq::ui
