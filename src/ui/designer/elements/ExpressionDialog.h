#pragma once
// "Expressions (Data field plus text)": the expression, the queue's field
// names to insert by double-click, "&Validate" on the current queue record,
// and the rotation.

#include "labels/QueueRecord.h"
#include "ui/designer/elements/ElementDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kq::core {
class UserInterface;
}

namespace kq::ui {

class ExpressionDialog : public ElementDialog {
    Q_OBJECT
  public:
    ExpressionDialog(const labels::LayoutElement& element, labels::QueueRecord record,
                        core::UserInterface& ui, QWidget* parent = nullptr);
    QLineEdit* Expression;
    QListWidget* FieldNames;
    QPushButton* ValidateButton;
    QSpinBox* Rotation;

    // Appends a blank and the field name to the expression.
    void insertField(const QString& name);
    bool validate();

  protected:
    bool apply() override;

  private:
    labels::QueueRecord record_;
    core::UserInterface& ui_;
};

}  // namespace kq::ui
