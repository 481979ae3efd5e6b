#pragma once
// A print run of the print queue with a layout onto a QPrinter: the labels
// generated, rendered and, for a real printout, marked in the queue.

#include <QPrinter>

#include "core/PrinterCalibration.h"
#include "labels/LabelLayout.h"
#include "labels/PrintJob.h"

namespace kq::render {

struct QueuePrintOptions {
    // The corrections of the printer the run goes to.
    core::Calibration calibration;
    // Preview only: label outlines, start position and page range.
    bool labelOutlines = false;
};

class QueuePrinter {
  public:
    using Options = QueuePrintOptions;

    // toPrinter false renders a preview and marks nothing.
    static labels::PrintResult print(QPrinter& printer, printqueue::PrintQueue& queue,
                                     const labels::LabelLayout& layout, core::UserInterface& ui,
                                     bool toPrinter, const Options& options = {});
};

}  // namespace kq::render
