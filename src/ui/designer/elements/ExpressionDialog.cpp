/*
 * Edits an expression element: the expression line, the print queue's field names (a double-click
 * appends one), a Validate button, and the rotation. Validate runs the expression evaluator
 * against the record copied in at construction. apply converts the text to CP1252, clears the mask
 * when the expression changed, and stores the rotation.
 */
#include "ui/designer/elements/ExpressionDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "labels/ExpressionEvaluator.h"
#include "printqueue/PrintQueueSchema.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

ExpressionDialog::ExpressionDialog(const labels::LayoutElement& element,
                                         labels::QueueRecord record, core::UserInterface& ui,
                                         QWidget* parent)
    : ElementDialog(QStringLiteral("Expressions (Data field plus text)"),
                    QStringLiteral("kqdes_elements"), element, parent),
      record_(std::move(record)),
      ui_(ui) {
    Expression = new QLineEdit(fromCp1252(element.Expression), this);
    Expression->setMinimumWidth(360);
    auto* exprLabel = new QLabel(QStringLiteral("&Expression:"), this);
    exprLabel->setBuddy(Expression);
    ValidateButton = new QPushButton(QStringLiteral("&Validate"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(Expression, 1);
    row->addWidget(ValidateButton);
    body_->addWidget(exprLabel);
    body_->addLayout(row);

    body_->addWidget(new QLabel(QStringLiteral("Print Queue Fieldname"), this));
    FieldNames = new QListWidget(this);
    for (const auto& f : printqueue::PrintQueueSchema::fields())
        FieldNames->addItem(QString::fromStdString(f.name));
    FieldNames->setMinimumHeight(120);
    body_->addWidget(FieldNames);

    auto* form = new QFormLayout;
    Rotation = new QSpinBox(this);
    Rotation->setRange(0, 360);
    Rotation->setSuffix(QStringLiteral(" degrees"));
    // Degree is kept in tenths, so 900 shows as 90; integer division turns 905 into 90 as well.
    Rotation->setValue(element.Degree / 10);
    form->addRow(QStringLiteral("R&otation:"), Rotation);
    body_->addLayout(form);

    connect(FieldNames, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { insertField(item->text()); });
    connect(ValidateButton, &QPushButton::clicked, this, [this] { validate(); });
    addTextProperties(false);
    addButtons();
}

void ExpressionDialog::insertField(const QString& name) {
    // A blank is always put in front, so an empty expression becomes " NAME" with a leading space.
    Expression->setText(Expression->text() + QLatin1Char(' ') + name);
}

bool ExpressionDialog::validate() {
    // The text is checked in the CP1252 form in which apply would store it.
    return labels::ExpressionEvaluator::validate(toCp1252(Expression->text()), record_, ui_);
}

bool ExpressionDialog::apply() {
    const std::string expression = toCp1252(Expression->text());
    // The mask is cleared only when the text differs from the stored expression, so reopening and
    // pressing OK keeps it.
    if (expression != element_.Expression) element_.Mask.clear();
    element_.Expression = expression;
    // Back to tenths: 45 degrees is stored as 450.
    element_.Degree = Rotation->value() * 10;
    return true;
}

}  // namespace kq::ui
