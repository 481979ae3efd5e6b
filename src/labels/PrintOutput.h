#pragma once
// Where a print run sends its pages: a printer, a PDF file, a preview or a
// test recorder. Any step may throw; the run then calls abort().

#include "labels/QueueRecord.h"
#include "labels/SheetPlacement.h"

namespace kq::labels {

class PrintOutput {
  public:
    virtual ~PrintOutput() = default;
    virtual void begin() = 0;
    // A new sheet; page is the print-run page number.
    virtual void startPage(int page) = 0;
    // The record is only valid during the call.
    virtual void label(const LabelPlacement& placement, const QueueRecord& record) = 0;
    // The last page is complete; the job goes to the device.
    virtual void finish() = 0;
    // Throws nothing: drops what was not sent yet.
    virtual void abort() noexcept = 0;
};

}  // namespace kq::labels
