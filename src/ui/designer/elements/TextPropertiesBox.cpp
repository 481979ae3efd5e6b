/*
 * Groups the text settings shared by text element dialogs. The constructor copies the element's
 * font and parent-font flag into private state and fills the widgets from the element. chooseFont
 * and the font colour button change that state, and store writes everything into an element when
 * the owning dialog accepts. Choosing a font or changing the font colour clears the parent-font
 * flag.
 */
#include "ui/designer/elements/TextPropertiesBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/ColorButton.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

TextPropertiesBox::TextPropertiesBox(const labels::LayoutElement& e, bool autoStretchOffered,
                                     QWidget* parent)
    : QGroupBox(QStringLiteral("Text properties"), parent),
      font_(e.Font),
      parentFont_(e.ParentFont) {
    auto* grid = new QGridLayout(this);
    fontButton_ = new QPushButton(QStringLiteral("&Font..."), this);
    fontName_ = new QLabel(this);
    fontColor_ = new ColorButton(QStringLiteral("Font c&olour..."), this);
    fontColor_->setColor(e.Font.color);
    background_ = new ColorButton(QStringLiteral("&Background..."), this);
    background_->setColor(e.Color);
    Alignment = new QComboBox(this);
    Alignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Centered")});
    // An alignment outside 0..2 shows as Left, and store then writes 0.
    Alignment->setCurrentIndex(e.Alignment >= 0 && e.Alignment <= 2 ? e.Alignment : 0);
    auto* alignLabel = new QLabel(QStringLiteral("A&lignment:"), this);
    alignLabel->setBuddy(Alignment);
    AutoSize = new QCheckBox(QStringLiteral("Autosize width"), this);
    AutoSize->setChecked(e.AutoSize);
    AutoStretch = new QCheckBox(QStringLiteral("Autostretch height"), this);
    // When autostretch is not offered, the box is unchecked and disabled.
    AutoStretch->setChecked(autoStretchOffered && e.AutoStretch);
    AutoStretch->setEnabled(autoStretchOffered);
    Transparent = new QCheckBox(QStringLiteral("T&ransparent"), this);
    Transparent->setChecked(e.Transparent);
    WordWrap = new QCheckBox(QStringLiteral("&Word wrap"), this);
    WordWrap->setChecked(e.WordWrap);
    grid->addWidget(fontButton_, 0, 0);
    grid->addWidget(fontName_, 0, 1, 1, 2);
    grid->addWidget(fontColor_, 1, 0);
    grid->addWidget(background_, 1, 1);
    grid->addWidget(alignLabel, 2, 0);
    grid->addWidget(Alignment, 2, 1);
    grid->addWidget(AutoSize, 3, 0);
    grid->addWidget(AutoStretch, 3, 1);
    grid->addWidget(Transparent, 4, 0);
    grid->addWidget(WordWrap, 4, 1);
    connect(fontButton_, &QPushButton::clicked, this, &TextPropertiesBox::chooseFont);
    connect(fontColor_, &ColorButton::colorChanged, this, [this] { parentFont_ = false; });
    showFont();
}

void TextPropertiesBox::showFont() {
    QString style;
    if (font_.style & labels::fsBold) style += QStringLiteral(" bold");
    if (font_.style & labels::fsItalic) style += QStringLiteral(" italic");
    // Example: Arial at 10 points, bold and italic, shows as "Arial, 10 pt bold italic"; underline
    // and strike-out are not listed.
    fontName_->setText(fromCp1252(font_.name) + QStringLiteral(", %1 pt").arg(font_.size) + style);
}

void TextPropertiesBox::chooseFont() {
    QFont f(fromCp1252(font_.name), font_.size);
    f.setBold(font_.style & labels::fsBold);
    f.setItalic(font_.style & labels::fsItalic);
    f.setUnderline(font_.style & labels::fsUnderline);
    f.setStrikeOut(font_.style & labels::fsStrikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f, this);
    if (!ok) return;
    font_.name = toCp1252(chosen.family());
    // pointSize is -1 for a pixel-sized font, and then the previous size is kept.
    font_.size = chosen.pointSize() > 0 ? chosen.pointSize() : font_.size;
    // Rebuilt from the four flags alone, so any other bits the style held are dropped.
    font_.style = (chosen.bold() ? labels::fsBold : 0) | (chosen.italic() ? labels::fsItalic : 0) |
                  (chosen.underline() ? labels::fsUnderline : 0) |
                  (chosen.strikeOut() ? labels::fsStrikeOut : 0);
    parentFont_ = false;
    showFont();
}

void TextPropertiesBox::store(labels::LayoutElement& e) const {
    e.Font = font_;
    // The colour comes from the button, because font_ still holds the colour read at construction.
    e.Font.color = fontColor_->color();
    e.ParentFont = parentFont_;
    e.Color = background_->color();
    e.Alignment = Alignment->currentIndex();
    e.AutoSize = AutoSize->isChecked();
    // Requiring isEnabled means a caller that checks the public box while autostretch is not
    // offered still stores false.
    e.AutoStretch = AutoStretch->isEnabled() && AutoStretch->isChecked();
    e.Transparent = Transparent->isChecked();
    e.WordWrap = WordWrap->isChecked();
}

}  // namespace kq::ui
