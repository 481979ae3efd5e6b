/*
 * A page with one check box: load copies importDuplicates into the box, and apply copies the box
 * state back.
 */
#include "ui/config/ImportExportPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/Settings.h"

namespace kq::ui {

ImportExportPage::ImportExportPage(QWidget* parent)
    : ConfigurationPage(QStringLiteral("Import/Export"), "config13", parent) {
    // The & before d makes Alt+D the box's shortcut.
    ImportDupesBox = addCheck("Import &duplicate contacts", "ImportDupes");
    body()->addStretch();
}

void ImportExportPage::load(const core::Settings& s) {
    ImportDupesBox->setChecked(s.importDuplicates);
}

void ImportExportPage::apply(core::Settings& s) const {
    s.importDuplicates = ImportDupesBox->isChecked();
}

}  // namespace kq::ui
