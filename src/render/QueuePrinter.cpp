/*
 * Runs one print of the queue: builds a renderer and a PrinterOutput for the layout, applies the
 * calibration, sets the outline count when requested, and lets a PrintJob drive the output.
 */
#include "render/QueuePrinter.h"

#include <exception>

#include "printqueue/PrintQueue.h"
#include "render/LabelRenderer.h"
#include "render/PrinterOutput.h"

namespace kq::render {

labels::PrintResult QueuePrinter::print(QPrinter& printer, printqueue::PrintQueue& queue,
                                        const labels::LabelLayout& layout, core::UserInterface& ui,
                                        bool toPrinter, const Options& options) {
    const LabelRenderer renderer(layout);
    PrinterOutput output(printer, layout, renderer);
    output.setCalibration(options.calibration);
    if (options.labelOutlines) {
        // The queue's stored count stays in use when countLabels throws.
        int records = queue.labelsInQueue();
        try {
            records = queue.countLabels();
        } catch (const std::exception&) {
            // The run itself meets the same error and reports it.
        }
        output.showLabelOutlines(records);
    }
    labels::PrintJob job(queue, layout.Page, ui);
    return job.run(output, toPrinter);
}

}  // namespace kq::render
