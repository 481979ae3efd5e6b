#pragma once
// "Memo": several lines of fixed text.

#include "ui/designer/elements/ElementDialog.h"

class QPlainTextEdit;

namespace kq::ui {

class MemoDialog : public ElementDialog {
    Q_OBJECT
  public:
    MemoDialog(const labels::LayoutElement& element, QWidget* parent = nullptr);
    QPlainTextEdit* Lines;

  protected:
    bool apply() override;
};

}  // namespace kq::ui
