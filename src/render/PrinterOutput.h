#pragma once
// Sends a print run to a QPrinter (a system printer, a PDF file or the
// print preview). The page is the layout's paper in full-page mode: the
// layout's margins alone place the labels, never the printer's own margins.

#include <QPainter>
#include <QPrinter>

#include "core/PrinterCalibration.h"
#include "labels/PrintOutput.h"
#include "labels/LabelLayout.h"
#include "render/LabelRenderer.h"

namespace kq::render {

class PrinterOutput : public labels::PrintOutput {
  public:
    PrinterOutput(QPrinter& printer, const labels::LabelLayout& layout,
                  const LabelRenderer& renderer);

    // Sets the layout's paper, orientation and full-page mode on a printer.
    static void preparePrinter(QPrinter& printer, const labels::PageSettings& page);

    // The printer's corrections, applied over the whole page.
    void setCalibration(const core::Calibration& c) { calibration_ = c; }
    // For the preview: each page also shows the label outlines, the empty
    // positions before the start and the printed range of a run of
    // recordCount labels.
    void showLabelOutlines(int recordCount) { outlineRecords_ = recordCount; }

    void begin() override;
    void startPage(int page) override;
    void label(const labels::LabelPlacement& placement, const labels::QueueRecord& record) override;
    void finish() override;
    void abort() noexcept override;

  private:
    std::string deviceName() const;

    QPrinter& printer_;
    const labels::LabelLayout& layout_;
    const LabelRenderer& renderer_;
    QPainter painter_;
    double unitsPerMm_ = 1;
    bool firstPage_ = true;
    core::Calibration calibration_;
    int outlineRecords_ = -1;  // no outlines
};

}  // namespace kq::render
