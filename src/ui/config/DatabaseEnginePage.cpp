/*
 * Shows six facts about this session's table engine as a read-only two-column grid of labels. The
 * values are fixed when the page is built. Nothing is loaded or applied: the base's empty load and
 * apply are kept, and the page never signals a change.
 */
#include "ui/config/DatabaseEnginePage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/DataModule.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

namespace {

// Known levels get their names; any other level shows as its number, so 6 shows "6".
QString levelText(int level) {
    switch (level) {
        case 3:
            return QStringLiteral("dBASE dBASE III and dBASE III PLUS");
        case 4:
            return QStringLiteral("dBASE 4.0");
        case 5:
            return QStringLiteral("dBASE 5.0");
        case 7:
            return QStringLiteral("dBASE 7.0");
        case 25:
            return QStringLiteral("FoxPro");
        default:
            return QString::number(level);
    }
}

}  // namespace

DatabaseEnginePage::DatabaseEnginePage(const core::DataModule& dm, QWidget* parent)
    : ConfigurationPage(QStringLiteral("BDE settings (valid only for this KQ session)"), "config12",
                        parent) {
    const int version = dm.engineVersion;
    // The version splits as version/100 and version%100, the second padded to two digits: 502
    // gives "5.02" and 410 gives "4.10".
    const QString versionText =
        QStringLiteral("%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
    const std::pair<const char*, QString> rows[] = {
        {"BDE version:", versionText},
        {"Default driver:", fromCp1252(dm.defaultDriver)},
        {"dBase level:", levelText(dm.settings.dbaseLevel)},
        {"Language driver:", fromCp1252(dm.settings.languageDriver)},
        {"Description:", fromCp1252(dm.languageDriverDescription)},
        {"Code page:", QString::number(dm.codePage)}};
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        auto* field = new QLabel(value, this);
        // The object name is the caption without its trailing colon, for example "Code page".
        field->setObjectName(QString::fromLatin1(caption).chopped(1));
        // Selectable so the values can be copied.
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(field, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    body()->addLayout(grid);
    body()->addStretch();
}

}  // namespace kq::ui
