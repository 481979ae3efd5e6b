#pragma once
// "QSO Data field": binds a data field to a print-queue field chosen from
// the header section, a QSO line (letter A..R) or a footer line.

#include "ui/designer/elements/ElementDialog.h"

class QComboBox;
class QRadioButton;

namespace kq::ui {

class DataFieldDialog : public ElementDialog {
    Q_OBJECT
  public:
    DataFieldDialog(const labels::LayoutElement& element, QWidget* parent = nullptr);

    QRadioButton* HeaderSection;
    QRadioButton* QsoLineSection;
    QRadioButton* FooterSection;
    QComboBox* HeaderField;
    QComboBox* LineLetter;
    QComboBox* LineField;
    QComboBox* FooterLine;

  protected:
    bool apply() override;

  private:
    void sectionChanged();
};

}  // namespace kq::ui
