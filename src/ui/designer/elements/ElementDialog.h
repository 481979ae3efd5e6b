#pragma once
// The frame of every element's property dialog: the element being edited
// (a copy, handed back only on OK), the page's widgets, OK/Cancel and Help.

#include <QDialog>

#include "labels/LayoutElement.h"

class QVBoxLayout;

namespace kq::ui {

class HelpButton;
class TextPropertiesBox;

class ElementDialog : public QDialog {
    Q_OBJECT
  public:
    ElementDialog(const QString& caption, const QString& helpTopic,
                  labels::LayoutElement element, QWidget* parent);
    const labels::LayoutElement& element() const { return element_; }
    TextPropertiesBox* textProperties() const { return text_; }
    HelpButton* helpButton() const { return help_; }

    void accept() override;

  signals:
    void helpRequested(const QString& topic);

  protected:
    void addTextProperties(bool autoStretchOffered);
    // Adds OK, Cancel and Help; call last in the subclass constructor.
    void addButtons();
    // Stores the page's widgets into element_; false keeps the dialog open.
    virtual bool apply() { return true; }

    QVBoxLayout* body_;
    labels::LayoutElement element_;

  private:
    TextPropertiesBox* text_ = nullptr;
    QString helpTopic_;
    HelpButton* help_ = nullptr;
};

}  // namespace kq::ui
