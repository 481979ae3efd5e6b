#pragma once
// "Printer Calibration": the four corrections of one printer, with a live
// picture of the corrected label outlines over the label sheet.

#include <QDialog>
#include <QWidget>

#include "core/PrinterCalibration.h"
#include "labels/PageSettings.h"

class QDoubleSpinBox;
class QPushButton;

namespace kq::ui {

// The sheet as it is (grey) and the outlines where the printer will put
// them with the corrections (red).
class CalibrationPreview : public QWidget {
    Q_OBJECT
  public:
    CalibrationPreview(const labels::PageSettings& page, QWidget* parent = nullptr);
    void setCalibration(const core::Calibration& c);
    const core::Calibration& calibration() const { return calibration_; }
    QSize sizeHint() const override { return QSize(300, 400); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    labels::PageSettings page_;
    core::Calibration calibration_;
};

class CalibrationDialog : public QDialog {
    Q_OBJECT
  public:
    CalibrationDialog(const QString& printerName, const labels::PageSettings& page,
                      const core::Calibration& current, QWidget* parent = nullptr);

    core::Calibration calibration() const;

    QDoubleSpinBox* offsetAcrossField() const { return offsetX_; }
    QDoubleSpinBox* offsetDownField() const { return offsetY_; }
    QDoubleSpinBox* scaleAcrossField() const { return scaleX_; }
    QDoubleSpinBox* scaleDownField() const { return scaleY_; }
    CalibrationPreview* preview() const { return preview_; }
    QPushButton* printSheetButton() const { return printSheet_; }

  signals:
    void helpRequested(const QString& topic);
    // Print the sheet with the corrections as they stand in the dialog.
    void printSheetRequested(const core::Calibration& c);

  private:
    QDoubleSpinBox* offsetX_ = nullptr;
    QDoubleSpinBox* offsetY_ = nullptr;
    QDoubleSpinBox* scaleX_ = nullptr;
    QDoubleSpinBox* scaleY_ = nullptr;
    CalibrationPreview* preview_ = nullptr;
    QPushButton* printSheet_ = nullptr;
};

}  // namespace kq::ui
