#pragma once
// The "Slashed Zero" page: the character code standing for a slashed zero
// on labels, typed (digits only, up to three), picked from the presets or
// double-clicked in a table of the characters 32 to 255 in a chosen font.
// A code outside 32..255 falls back to the current setting.

#include "ui/config/ConfigurationPage.h"

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;

namespace kq::ui {

class SlashedZeroPage : public ConfigurationPage {
    Q_OBJECT
  public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 14;

    explicit SlashedZeroPage(QWidget* parent = nullptr);

    // The current setting, shown and used for codes out of range.
    void load(const core::Settings& settings) override;
    void apply(core::Settings& settings) const override;
    // The code the page holds (the current setting when the field is not
    // a code of 32..255).
    int code() const;

    QComboBox* CodeEdit = nullptr;  // editable, presets "216", "232", "248"
    QFontComboBox* FontBox = nullptr;
    QTableWidget* CharTable = nullptr;
    QLabel* Sample = nullptr;
    QLabel* CellSample = nullptr;
    QLabel* CellCode = nullptr;

  private:
    void codeTyped();
    void codeLeft();
    void fontChosen();
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void showCode(int code);
    void fillTable();

    int current_ = 216;
};

}  // namespace kq::ui
