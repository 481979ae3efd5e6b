/*
 * Edits a picture element. Load picture opens a file chooser; loadPicture decodes the file into a
 * copy of the element and, only on success, replaces element_, the path and the preview.
 * showPreview decodes the picture data held in element_ rather than reading the file again. apply
 * stores only the stretch and centre flags, because the picture is already in element_ by then.
 */
#include "ui/designer/elements/ImageDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/UserInterface.h"
#include "labels/LabelsError.h"
#include "render/PictureDecoder.h"
#include "ui/widgets/QtText.h"

namespace kq::ui {

ImageDialog::ImageDialog(const labels::LayoutElement& e,
                                           core::UserInterface& ui, QWidget* parent)
    : ElementDialog(QStringLiteral("Image"), QStringLiteral("kqdes_elements"), e, parent), ui_(ui) {
    FileName = new QLineEdit(fromCp1252(e.Filename), this);
    // The path changes only through Load picture, which keeps it in step with the decoded picture.
    FileName->setReadOnly(true);
    FileName->setMinimumWidth(300);
    Browse = new QPushButton(QStringLiteral("&Load picture..."), this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Picture file:"), this));
    row->addWidget(FileName, 1);
    row->addWidget(Browse);
    body_->addLayout(row);
    Preview = new QLabel(this);
    Preview->setMinimumSize(200, 150);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::StyledPanel);
    body_->addWidget(Preview, 1);
    Stretch = new QCheckBox(QStringLiteral("&Stretch picture"), this);
    Stretch->setChecked(e.Stretch);
    Center = new QCheckBox(QStringLiteral("Center &picture"), this);
    Center->setChecked(e.Center);
    body_->addWidget(Stretch);
    body_->addWidget(Center);
    connect(Browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Load picture"), FileName->text(),
            QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.png);;All files (*.*)"));
        // An empty path means the chooser was cancelled, and the element stays as it was.
        if (!path.isEmpty()) loadPicture(path);
    });
    showPreview();
    addButtons();
}

bool ImageDialog::loadPicture(const QString& path) {
    // Decoding into a copy means a failing file leaves element_ and the preview unchanged.
    labels::LayoutElement candidate = element_;
    try {
        render::PictureDecoder::loadFile(toCp1252(path), candidate);
    } catch (const labels::LabelsError& err) {
        // Falls back to what() when the error carries no message for the user.
        ui_.error(err.userMessage().empty() ? std::string(err.what()) : err.userMessage());
        return false;
    }
    element_ = candidate;
    element_.Filename = toCp1252(path);
    FileName->setText(path);
    showPreview();
    return true;
}

void ImageDialog::showPreview() {
    const QImage img = render::PictureDecoder::decode(element_.PictureClass, element_.Picture);
    if (img.isNull()) {
        Preview->setText(QStringLiteral("(no picture)"));
        return;
    }
    Preview->setPixmap(QPixmap::fromImage(
        img.scaled(Preview->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool ImageDialog::apply() {
    element_.Stretch = Stretch->isChecked();
    element_.Center = Center->isChecked();
    return true;
}

}  // namespace kq::ui
