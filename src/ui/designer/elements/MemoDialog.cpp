/*
 * Edits a memo's lines as one plain-text block: joined with newlines when shown, and split at
 * newlines on OK.
 */
#include "ui/designer/elements/MemoDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/widgets/QtText.h"

namespace kq::ui {

MemoDialog::MemoDialog(const labels::LayoutElement& element, QWidget* parent)
    : ElementDialog(QStringLiteral("Memo"), QStringLiteral("kqdes_elements"), element, parent) {
    Lines = new QPlainTextEdit(fromCp1252(element.Lines).join(QLatin1Char('\n')), this);
    auto* label = new QLabel(QStringLiteral("&Lines:"), this);
    label->setBuddy(Lines);
    body_->addWidget(label);
    body_->addWidget(Lines);
    addTextProperties(false);
    addButtons();
}

bool MemoDialog::apply() {
    element_.Lines.clear();
    // split keeps empty parts, so a trailing newline adds a final empty line, and an empty edit
    // stores one empty line.
    for (const QString& l : Lines->toPlainText().split(QLatin1Char('\n')))
        element_.Lines.push_back(toCp1252(l));
    return true;
}

}  // namespace kq::ui
