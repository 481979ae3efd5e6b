#pragma once
// A print run of the print queue with a layout onto a QPrinter: the labels
// generated, rendered and, for a real printout, marked in the queue.

#include <QPrinter>

#include "labels/PrintJob.h"
#include "labels/LabelLayout.h"

namespace kq::render {

class QueuePrinter {
  public:
    // toPrinter false renders a preview and marks nothing.
    static labels::PrintResult print(QPrinter& printer, printqueue::PrintQueue& queue,
                                     const labels::LabelLayout& layout,
                                     core::UserInterface& ui, bool toPrinter);
};

}  // namespace kq::render
