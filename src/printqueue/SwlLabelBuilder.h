#pragma once
// BuildSWLLabels: turns the rows of the SWL list into labels of the print
// queue addressed to the listener, one QSO line per heard QSO with the
// heard station's call in _HRDC. A label takes at most the layout's QSO
// lines and only rows of one own call. SWL labels are never merged, get no
// sequence number, footer, dashes or ADIF shadow record, and change no log.
// The rows of a label leave the list only after the label was posted, so
// an error leaves every row that is not on a label in the list.

#include <string>

namespace kq::core {
class Settings;
}

namespace kq::printqueue {

class PrintQueue;
class SwlTable;

class SwlLabelBuilder {
  public:
    SwlLabelBuilder(SwlTable& swl, PrintQueue& queue, const core::Settings& settings);

    // The labels written. Throws core::Error (or the engine's error) naming
    // the file when the call is empty, a row's date is no date, or a table
    // fails; the labels posted before stay, and so do the rows not on them.
    int buildSWLLabels(const std::string& listenerCall);

    // QSO lines per SWL label: PriRows, or all 18 lines of a label when the
    // layout has none (or more than a label holds).
    static int linesPerLabel(int priRows);

  private:
    SwlTable& swl_;
    PrintQueue& queue_;
    const core::Settings& settings_;
};

}  // namespace kq::printqueue
