/*
 * Implements a pick-list page driven by a Kind. The constructor adds one checkable item per entry
 * 1..count, each with a coloured square, then adds a Default button and a colour legend. Item row
 * n - 1 holds entry n. load reads each check from the Kind's kq7.ini section under key "n", using
 * offeredByDefault when the key is missing. apply rebuilds the chosen Settings vector from the
 * checked items. writeChanged hands every check, together with its default, to a ChangedKeyWriter.
 */
#include "ui/config/PickListPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "ui/config/ChangedKeyWriter.h"

namespace kq::ui {

namespace {

// A 10x10 pixmap filled with one colour, used both as the list icons and as the legend squares.
QIcon square(const QColor& color) {
    QPixmap pm(10, 10);
    pm.fill(color);
    return QIcon(pm);
}

QWidget* legend(const std::vector<std::pair<QColor, const char*>>& entries, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto& [color, text] : entries) {
        auto* icon = new QLabel(w);
        icon->setPixmap(square(color).pixmap(10, 10));
        h->addWidget(icon);
        h->addWidget(new QLabel(QString::fromLatin1(text), w));
        h->addSpacing(12);
    }
    h->addStretch();
    return w;
}

}  // namespace

PickListPage::PickListPage(const Kind& kind, const core::IniFile& ini, QWidget* parent)
    : ConfigurationPage(QString::fromLatin1(kind.title), kind.helpTopic, parent),
      kind_(kind),
      ini_(ini) {
    auto* label = new QLabel(QString::fromLatin1(kind.listCaption), this);
    List = new QListWidget(this);
    List->setObjectName(QString::fromLatin1(kind.listName));
    label->setBuddy(List);
    // Items are appended in entry order, so load, checked and checkDefaults can find entry n at
    // row n - 1.
    for (int n = 1; n <= kind.count; ++n) {
        auto* item = new QListWidgetItem(square(kind.color(n)),
                                         QString::fromLatin1(kind.texts[n - 1]), List);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    DefaultButton = new QPushButton(QStringLiteral("&Default"), this);
    // Turning off auto-default stops the Return key in the dialog from pressing this button.
    DefaultButton->setAutoDefault(false);
    connect(DefaultButton, &QPushButton::clicked, this, &PickListPage::checkDefaults);
    body()->addWidget(label);
    auto* row = new QHBoxLayout;
    List->setMaximumWidth(260);
    row->addWidget(List, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(DefaultButton);
    side->addStretch();
    row->addLayout(side);
    row->addStretch();
    body()->addLayout(row, 1);
    body()->addWidget(legend(kind.legend, this));
    // itemChanged also fires when load or checkDefaults sets a check state, so those calls report
    // changes as well.
    connect(List, &QListWidget::itemChanged, this, &PickListPage::changed);
}

void PickListPage::load(const core::Settings&) {
    for (int n = 1; n <= kind_.count; ++n)
        List->item(n - 1)->setCheckState(
            ini_.readBool(kind_.section, std::to_string(n), kind_.offeredByDefault(n))
                ? Qt::Checked
                : Qt::Unchecked);
}

void PickListPage::apply(core::Settings& s) const {
    // The member pointer selects which Settings vector this page rebuilds.
    std::vector<std::string>& list = s.*kind_.pickList;
    // The list starts with one empty entry. For example, with entries 2 and 5 checked it becomes
    // {"", name(2), name(5)}.
    list.assign(1, "");
    for (int n = 1; n <= kind_.count; ++n)
        if (checked(n)) list.emplace_back(kind_.name(n));
}

void PickListPage::writeChanged(ChangedKeyWriter& w) const {
    for (int n = 1; n <= kind_.count; ++n)
        w.writeBool(kind_.section, std::to_string(n), checked(n), kind_.offeredByDefault(n));
}

void PickListPage::checkDefaults() {
    for (int n = 1; n <= kind_.count; ++n)
        List->item(n - 1)->setCheckState(kind_.offeredByDefault(n) ? Qt::Checked : Qt::Unchecked);
}

// Only Qt::Checked counts, so a partially checked item reads as unchecked.
bool PickListPage::checked(int n) const { return List->item(n - 1)->checkState() == Qt::Checked; }

}  // namespace kq::ui
