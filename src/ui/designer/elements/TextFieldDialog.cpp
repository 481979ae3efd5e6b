/*
 * Edits a fixed-text element: an editable combo box that offers common captions but accepts any
 * text, and a rotation in whole degrees. The shared text properties follow, without autostretch.
 */
#include "ui/designer/elements/TextFieldDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/QtText.h"

namespace kq::ui {

TextFieldDialog::TextFieldDialog(const labels::LayoutElement& element, QWidget* parent)
    : ElementDialog(QStringLiteral("Text field"), QStringLiteral("kqdes_elements"), element,
                    parent) {
    auto* form = new QFormLayout;
    Caption = new QComboBox(this);
    Caption->setEditable(true);
    Caption->addItems({QStringLiteral("To Radio"), QStringLiteral("confirms the following QSO(s):"),
                       QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Band"),
                       QStringLiteral("MHz"), QStringLiteral("Mode"), QStringLiteral("2way"),
                       QStringLiteral("RST")});
    // On an editable box this shows the stored caption even when it is not one of the offered
    // items.
    Caption->setCurrentText(fromCp1252(element.Caption));
    Caption->setMinimumWidth(260);
    Rotation = new QSpinBox(this);
    Rotation->setRange(0, 360);
    Rotation->setSuffix(QStringLiteral(" degrees"));
    // Stored in tenths of a degree, so 1800 shows as 180; apply multiplies by 10 again.
    Rotation->setValue(element.Degree / 10);
    form->addRow(QStringLiteral("&Text:"), Caption);
    form->addRow(QStringLiteral("R&otation:"), Rotation);
    body_->addLayout(form);
    addTextProperties(false);
    addButtons();
}

bool TextFieldDialog::apply() {
    element_.Caption = toCp1252(Caption->currentText());
    element_.Degree = Rotation->value() * 10;
    return true;
}

}  // namespace kq::ui
