#pragma once
// "Image": a picture loaded from a file (JPEG, BMP, PNG) and kept inside
// the layout, stretched or centred.

#include "ui/designer/elements/ElementDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq::core {
class UserInterface;
}

namespace kq::ui {

class ImageDialog : public ElementDialog {
    Q_OBJECT
  public:
    ImageDialog(const labels::LayoutElement& element, core::UserInterface& ui,
                         QWidget* parent = nullptr);
    QLineEdit* FileName;
    QPushButton* Browse;
    QCheckBox* Stretch;
    QCheckBox* Center;
    QLabel* Preview;

    // Reads the picture; "Imagefile <path> not found!" when it is missing.
    bool loadPicture(const QString& path);

  protected:
    bool apply() override;

  private:
    void showPreview();
    core::UserInterface& ui_;
};

}  // namespace kq::ui
