/*
 * Edits one log's footer lines in a fixed-pitch, non-wrapping text area, beside a read-only column
 * numbered 1 to 9, with indicators for the caret's line, column and line length. Lines go through
 * FooterLines to and from text, and the default buttons read or write the settings file. An event
 * filter passes each key press in the text area to filterKey, which may swallow it to hold the
 * line limit. edit runs the dialog modally.
 */
#include "ui/logwindow/FooterLinesDialog.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <exception>

#include "logs/FooterLines.h"
#include "ui/widgets/HelpButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

using logs::FooterLines;

FooterLinesDialog::FooterLinesDialog(const QString& logCaption,
                                       const std::vector<std::string>& lines, core::IniFile& ini,
                                       core::UserInterface& ui, QWidget* parent)
    : QDialog(parent), ini_(ini), ui_(ui) {
    setWindowTitle("Footer lines for log: [" + logCaption + "]");
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    memo_ = new QPlainTextEdit;
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(fixed);
    staticMemo_ = new QPlainTextEdit("1\n2\n3\n4\n5\n6\n7\n8\n9");
    staticMemo_->setReadOnly(true);
    staticMemo_->setFocusPolicy(Qt::NoFocus);
    staticMemo_->setFont(fixed);
    staticMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    staticMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    staticMemo_->setFixedWidth(QFontMetrics(fixed).horizontalAdvance("00") + 14);
    // Both areas are nine line spacings plus 14 pixels high, and the editor's maximum equals its
    // minimum, so the numbers 1 to 9 line up with the visible lines.
    const int nineLines = QFontMetrics(fixed).lineSpacing() * 9 + 14;
    memo_->setMinimumHeight(nineLines);
    staticMemo_->setFixedHeight(nineLines);
    memo_->setMaximumHeight(nineLines);
    memo_->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(64, 'x')) + 24);

    lineNumber_ = new QLineEdit;
    cursorPosition_ = new QLineEdit;
    lineLength_ = new QLineEdit;
    auto* indicators = new QHBoxLayout;
    for (auto [caption, e] :
         {std::pair{"Line number:", lineNumber_}, std::pair{"Cursor position:", cursorPosition_},
          std::pair{"Line length:", lineLength_}}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMaximumWidth(48);
        auto* form = new QFormLayout;
        form->addRow(caption, e);
        indicators->addLayout(form);
    }

    ok_ = new QPushButton("&OK");
    cancel_ = new QPushButton("&Cancel");
    clear_ = new QPushButton("Clear &all lines");
    saveDefault_ = new QPushButton("&Save as default");
    getDefault_ = new QPushButton("&Get default");
    auto* help = new HelpButton(QStringLiteral("footer_lines"), nullptr);
    help->setAutoDefault(true);  // Enter on the focused button asks for help
    connect(help, &HelpButton::helpRequested, this, &FooterLinesDialog::helpRequested);
    helpButton_ = help;
    ok_->setDefault(true);

    auto* text = new QHBoxLayout;
    text->setSpacing(0);
    text->addWidget(staticMemo_);
    text->addWidget(memo_);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {ok_, cancel_, clear_, saveDefault_, getDefault_, helpButton_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(indicators);
    layout->addLayout(buttons);

    memo_->installEventFilter(this);
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this,
            &FooterLinesDialog::updateIndicators);
    // Keep the number column beside the lines it numbers.
    connect(memo_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int) { staticMemo_->verticalScrollBar()->setValue(0); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        memo_->clear();
        memo_->setFocus();
    });
    connect(saveDefault_, &QPushButton::clicked, this, [this] {
        // A failed save is reported as an error message instead of leaving the slot; focus goes
        // back to OK either way.
        try {
            FooterLines::saveDefault(ini_, this->lines());
        } catch (const std::exception& e) {
            ui_.message(core::MessageKind::Error, e.what(), core::ButtonOk);
        }
        ok_->setFocus();
    });
    connect(getDefault_, &QPushButton::clicked, this, [this] {
        // Only replaces the shown text; the caller gets these lines only if OK follows.
        setLines(FooterLines::loadDefault(ini_));
        ok_->setFocus();
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setLines(lines);
    updateIndicators();
}

std::optional<std::vector<std::string>> FooterLinesDialog::edit(
    const QString& logCaption, const std::vector<std::string>& lines, core::IniFile& ini,
    core::UserInterface& ui, QWidget* parent) {
    FooterLinesDialog form(logCaption, lines, ini, ui, parent);
    // Cancel or closing the window yields no lines.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.lines();
}

std::vector<std::string> FooterLinesDialog::lines() const {
    return FooterLines::fromText(toCp1252(memo_->toPlainText()));
}

void FooterLinesDialog::setLines(const std::vector<std::string>& lines) {
    memo_->setPlainText(fromCp1252(FooterLines::toText(lines)));
    // Caret and scroll go back to the top, so the first line sits beside the number 1.
    memo_->moveCursor(QTextCursor::Start);
    memo_->verticalScrollBar()->setValue(0);
}

void FooterLinesDialog::updateIndicators() {
    const QTextCursor c = memo_->textCursor();
    // Block number and position count from 0, and block length includes the separator. With the
    // caret after "b" on a first line "abc", the indicators read 1, 3, 3.
    lineNumber_->setText(QString::number(c.blockNumber() + 1));
    cursorPosition_->setText(QString::number(c.positionInBlock() + 1));
    lineLength_->setText(QString::number(c.block().length() - 1));
}

bool FooterLinesDialog::filterKey(QKeyEvent* key) {
    const QTextCursor c = memo_->textCursor();
    const int line = c.blockNumber() + 1;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With more than eight lines, Enter would add at least a tenth, so the key is
            // swallowed after the warning. Only when the text already exceeds kMaxLines is it
            // rebuilt through lines(), and the caret is clamped. For example, position 120 in a
            // rebuilt text with a characterCount of 81 goes to 80, the end of the text.
            if (memo_->document()->blockCount() > 8) {
                ui_.message(core::MessageKind::Warning, FooterLines::kTooManyLines, core::ButtonOk);
                const auto kept = lines();
                if (memo_->document()->blockCount() > FooterLines::kMaxLines) {
                    const int pos = memo_->textCursor().position();
                    setLines(kept);
                    QTextCursor back = memo_->textCursor();
                    back.setPosition(std::min(pos, memo_->document()->characterCount() - 1));
                    memo_->setTextCursor(back);
                }
                return true;
            }
            return false;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        case Qt::Key_End:
            // Only Ctrl+End is swallowed; plain End still moves within the line.
            return (key->modifiers() & Qt::ControlModifier) != 0;
        case Qt::Key_Down:
            // From line kMaxLines onward, Down is blocked, and so is Right at the end of a line,
            // so the caret does not move further down.
            return line >= FooterLines::kMaxLines;
        case Qt::Key_Right:
            return line >= FooterLines::kMaxLines && c.atBlockEnd();
        default:
            return false;
    }
}

bool FooterLinesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_) {
        if (event->type() == QEvent::KeyPress) {
            // The indicators refresh even for swallowed keys, because a swallowed Enter may have
            // rebuilt the text.
            bool swallow = filterKey(static_cast<QKeyEvent*>(event));
            updateIndicators();
            if (swallow) return true;
        } else if (event->type() == QEvent::KeyRelease) {
            // The filter runs before the text area handles the press, so the release refresh shows
            // the caret after the key took effect.
            updateIndicators();
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kq::ui
