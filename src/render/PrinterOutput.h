#pragma once
// Sends a print run to a QPrinter (a system printer, a PDF file or the
// print preview). The page is the layout's paper in full-page mode: the
// layout's margins alone place the labels, never the printer's own margins.

#include <QPainter>
#include <QPrinter>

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
};

}  // namespace kq::render
