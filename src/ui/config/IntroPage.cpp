/*
 * A page that shows a fixed instruction label and has no settings to load or apply.
 */
#include "ui/config/IntroPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kq::ui {

IntroPage::IntroPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("KQ Program Configuration"), "config00", parent) {
    body()->addWidget(new QLabel(
        QStringLiteral("Click on the items and nodes in the pane to choose and set options."),
        this));
    body()->addStretch();
}

}  // namespace kq::ui
