#pragma once
// The frame of every element's property dialog: the element being edited
// (a copy, handed back only on OK), the page's widgets and OK/Cancel.

#include <QDialog>

#include "labels/TQRDesignElement.h"

class QVBoxLayout;

namespace kq::ui {

class TextPropertiesBox;

class ElementDialog : public QDialog {
    Q_OBJECT
  public:
    ElementDialog(const QString& caption, labels::TQRDesignElement element, QWidget* parent);
    const labels::TQRDesignElement& element() const { return element_; }
    TextPropertiesBox* textProperties() const { return text_; }

    void accept() override;

  protected:
    void addTextProperties(bool autoStretchOffered);
    // Adds OK and Cancel; call last in the subclass constructor.
    void addButtons();
    // Stores the page's widgets into element_; false keeps the dialog open.
    virtual bool apply() { return true; }

    QVBoxLayout* body_;
    labels::TQRDesignElement element_;

  private:
    TextPropertiesBox* text_ = nullptr;
};

}  // namespace kq::ui
