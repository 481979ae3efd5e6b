/*
 * Frames every element property dialog around a copy of the element. Subclasses fill the vertical
 * body with their widgets, may add the shared text properties box, and add the button row last. On
 * OK, accept lets the subclass's apply write its widgets into the copy, then the text box's store,
 * and only then closes.
 */
#include "ui/designer/elements/ElementDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/widgets/HelpButton.h"
#include "ui/designer/elements/TextPropertiesBox.h"

namespace kq::ui {

ElementDialog::ElementDialog(const QString& caption, const QString& helpTopic,
                             labels::LayoutElement element, QWidget* parent)
    : QDialog(parent),
      body_(new QVBoxLayout(this)),
      element_(std::move(element)),
      helpTopic_(helpTopic) {
    setWindowTitle(caption);
}

void ElementDialog::addTextProperties(bool autoStretchOffered) {
    text_ = new TextPropertiesBox(element_, autoStretchOffered, this);
    body_->addWidget(text_);
}

void ElementDialog::addButtons() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help_ = new HelpButton(helpTopic_, this);
    buttons->addButton(help_, QDialogButtonBox::HelpRole);
    connect(help_, &HelpButton::helpRequested, this, &ElementDialog::helpRequested);
    body_->addWidget(buttons);
}

void ElementDialog::accept() {
    // A false apply keeps the dialog open, and the text properties are not stored yet.
    if (!apply()) return;
    if (text_) text_->store(element_);
    QDialog::accept();
}

}  // namespace kq::ui
