#include "render/QueuePrinter.h"

#include "render/LabelRenderer.h"
#include "render/PrinterOutput.h"

namespace kq::render {

labels::PrintResult QueuePrinter::print(QPrinter& printer, printqueue::PrintQueue& queue,
                                        const labels::LabelLayout& layout,
                                        core::UserInterface& ui, bool toPrinter) {
    const LabelRenderer renderer(layout);
    PrinterOutput output(printer, layout, renderer);
    labels::PrintJob job(queue, layout.Page, ui);
    return job.run(output, toPrinter);
}

}  // namespace kq::render
