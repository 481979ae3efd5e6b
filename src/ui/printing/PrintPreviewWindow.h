#pragma once
// The print preview: the labels as they will come out, sheet by sheet, with
// zoom and page buttons. Its "&Print" button closes the preview and prints
// for real (through the printRequested signal).

#include <QDialog>
#include <functional>

class QCheckBox;
class QPrinter;
class QPrintPreviewWidget;

namespace kq::ui {

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
  public:
    // paint renders the run onto the preview's printer; false when it
    // failed, which closes the window.
    PrintPreviewWindow(QPrinter& printer, std::function<bool(QPrinter&)> paint,
                       QWidget* parent = nullptr);

    QPrintPreviewWidget* preview() const { return preview_; }
    bool failed() const { return failed_; }
    // "Show label outlines": outlines, start position and page range drawn
    // over the sheets; the preview only, never printed.
    QCheckBox* labelOutlinesBox() const { return outlines_; }
    bool showsLabelOutlines() const;
    void setShowLabelOutlines(bool on);

  signals:
    void printRequested();
    void labelOutlinesToggled(bool on);

  private:
    QPrintPreviewWidget* preview_ = nullptr;
    std::function<bool(QPrinter&)> paint_;
    bool failed_ = false;
    QCheckBox* outlines_ = nullptr;
};

}  // namespace kq::ui
