#pragma once
// "Memo": several lines of fixed text.

#include "ui/ElementDialog.h"

class QPlainTextEdit;

namespace kq::ui {

class TQRDesignMemoDialog : public ElementDialog {
    Q_OBJECT
  public:
    TQRDesignMemoDialog(const labels::TQRDesignElement& element, QWidget* parent = nullptr);
    QPlainTextEdit* Lines;

  protected:
    bool apply() override;
};

}  // namespace kq::ui
