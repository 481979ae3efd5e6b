/*
 * Base class for the configuration pages. The constructor lays down a bold title enlarged by a
 * fifth over a sunken rule, and the helpers append check boxes and radio groups below it in call
 * order. Each helper wires its control's toggles to the changed signal. The default load and apply
 * do nothing, so a page that only displays data need not override them.
 */
#include "ui/config/ConfigurationPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kq::ui {

ConfigurationPage::ConfigurationPage(const QString& title, const char* helpTopic, QWidget* parent)
    : QWidget(parent), helpTopic_(QString::fromLatin1(helpTopic)) {
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(12, 8, 12, 8);
    auto* t = new QLabel(title, this);
    QFont f = t->font();
    f.setBold(true);
    // For example, a 9 pt font becomes 10.8 pt.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    t->setFont(f);
    body_->addWidget(t);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    body_->addWidget(line);
}

void ConfigurationPage::load(const core::Settings&) {}

void ConfigurationPage::apply(core::Settings&) const {}

QCheckBox* ConfigurationPage::addCheck(const char* caption, const char* name) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    // The object name gives tests and lookups a fixed handle independent of the caption text.
    box->setObjectName(QString::fromLatin1(name));
    body_->addWidget(box);
    // toggled also fires on programmatic setChecked when the state flips, so loading a page emits
    // changed too.
    connect(box, &QCheckBox::toggled, this, &ConfigurationPage::changed);
    return box;
}

// Button ids equal the caption indexes, starting at 0. The group belongs to the page and the
// buttons to the group box.
QButtonGroup* ConfigurationPage::addChoices(const QString& title, const QStringList& captions) {
    auto* box = new QGroupBox(title, this);
    auto* bl = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], box);
        group->addButton(r, i);
        bl->addWidget(r);
    }
    body_->addWidget(box);
    // idToggled fires for the button turning off and for the one turning on, so one click can emit
    // changed twice.
    connect(group, &QButtonGroup::idToggled, this, &ConfigurationPage::changed);
    return group;
}

void ConfigurationPage::checkChoice(QButtonGroup* group, int id) {
    // An id without a button, such as an out-of-range stored value, leaves the current check as it
    // is.
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

}  // namespace kq::ui
