/*
 * Fills a combo box with named colour entries, each drawn as a swatch and holding its int32 value
 * as item data, and reports the user's picks through colourChosen. setColour selects the entry
 * whose data equals a value, appending a Custom entry when none does.
 */
#include "ui/logwindow/gridsetup/GridColourBox.h"

#include <QPixmap>

#include "ui/logwindow/LogTableModel.h"

namespace kq::ui {

namespace {

// ORs the index into 0xFF000000, so system(5) gives 0xFF000005; the set high byte keeps these
// values apart from every plain entry in the table, whose high byte is zero.
constexpr std::int32_t system(int index) { return static_cast<std::int32_t>(0xFF000000u | index); }

}  // namespace

GridColourBox::GridColourBox(QWidget* parent) : QComboBox(parent) {
    const std::pair<const char*, std::int32_t> colours[] = {
        {"Black", 0x000000},         {"Maroon", 0x000080},
        {"Green", 0x008000},         {"Olive", 0x008080},
        {"Navy", 0x800000},          {"Purple", 0x800080},
        {"Teal", 0x808000},          {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},        {"Red", 0x0000FF},
        {"Lime", 0x00FF00},          {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},          {"Fuchsia", 0xFF00FF},
        {"Aqua", 0xFFFF00},          {"White", 0xFFFFFF},
        {"Window", system(5)},       {"Window Text", system(8)},
        {"Button Face", system(15)}, {"Button Text", system(18)},
        {"Info Text", system(23)},   {"Info Background", system(24)},
        {"Sky Blue", 0xF0CAA6},      {"Money Green", 0xC0DCC0},
        {"Cream", 0xF0FBFF},
    };
    for (const auto& [name, value] : colours) addColour(QString::fromLatin1(name), value);
    // Connected to activated, which only user choices emit, so the setCurrentIndex in setColour
    // reaches no listener.
    connect(this, &QComboBox::activated, this, [this] { emit colourChosen(colour()); });
}

void GridColourBox::addColour(const QString& name, std::int32_t value) {
    QPixmap swatch(16, 12);
    swatch.fill(LogTableModel::colour(value, Qt::transparent));
    addItem(QIcon(swatch), name, QVariant::fromValue<qint32>(value));
}

std::int32_t GridColourBox::colour() const { return currentData().value<qint32>(); }

void GridColourBox::setColour(std::int32_t value) {
    int index = findData(QVariant::fromValue<qint32>(value));
    // An unknown value gets a new Custom item at the end; asking for the same value again then
    // finds that item, while each different unknown value adds another.
    if (index < 0) {
        addColour(tr("Custom"), value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

}  // namespace kq::ui
