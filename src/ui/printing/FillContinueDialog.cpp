/*
 * Asks the fill's continue question modally and turns the pressed button into a ContinueChoice:
 * Yes and Print Labels accept the dialog, while No and Cancel both reject it with No. ask()
 * prepares the text and the check box, runs exec(), then hands the box's state back through
 * dontShowAgain.
 */
#include "ui/printing/FillContinueDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/QtText.h"

namespace kq::ui {

using printqueue::ContinueChoice;

FillContinueDialog::FillContinueDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KQContinueDlg"));
    setWindowTitle(QStringLiteral("Confirm"));
    setModal(true);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    dontShow_ = new QCheckBox(QStringLiteral("Don't show this message"), this);
    yes_ = new QPushButton(QStringLiteral("&Yes"), this);
    print_ = new QPushButton(QStringLiteral("&Print Labels"), this);
    no_ = new QPushButton(QStringLiteral("&No"), this);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    yes_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {yes_, print_, no_, cancel_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(dontShow_);
    layout->addLayout(buttons);
    connect(yes_, &QPushButton::clicked, this, [this] { choose(ContinueChoice::Yes); });
    connect(print_, &QPushButton::clicked, this, [this] { choose(ContinueChoice::PrintLabels); });
    connect(no_, &QPushButton::clicked, this, [this] { choose(ContinueChoice::No); });
    // Cancel yields the same choice as No.
    connect(cancel_, &QPushButton::clicked, this, [this] { choose(ContinueChoice::No); });
}

void FillContinueDialog::prepare(const std::string& text, bool dontShowAgain) {
    text_->setText(messageText(text));
    dontShow_->setChecked(dontShowAgain);
    // Closing the window without a button stops the fill.
    choice_ = ContinueChoice::No;
    yes_->setFocus();
}

// No rejects and any other choice accepts, so the dialog's result code tells whether the fill goes
// on.
void FillContinueDialog::choose(ContinueChoice choice) {
    choice_ = choice;
    if (choice == ContinueChoice::No)
        reject();
    else
        accept();
}

ContinueChoice FillContinueDialog::ask(const std::string& text, bool& dontShowAgain) {
    prepare(text, dontShowAgain);
    exec();
    // The box is read after exec() whichever way the dialog closed, so a tick given together with
    // No is kept as well.
    dontShowAgain = dontShow_->isChecked();
    return choice_;
}

}  // namespace kq::ui
