#pragma once
// The text report of a statistics run: header lines, the band-by-mode
// table, labels needed and how many stations were worked on k bands; the
// report saved as a text file.

#include <string>
#include <vector>

#include "printqueue/FillStatistics.h"

namespace kq::printqueue {

class StatisticsReport {
  public:
    // priRows: QSO lines per label (PriRows), shown as the fill used it;
    // layoutFile: the file name of the layout, without folder.
    static std::vector<std::string> lines(const FillStatistics& stats, const std::string& logName,
                                          const std::string& ownCall, int priRows,
                                          const std::string& layoutFile);

    // The file name of a layout path (LastKQD), without its folder; either
    // separator counts, since stored paths may come from Windows.
    static std::string layoutFileName(const std::string& layoutPath);

    // Writes the lines, each ending in CR LF, under a temporary name beside
    // the file and renames it over the file, so that a failed save leaves an
    // older report whole. Throws kq::core::Error naming the file.
    static void save(const std::vector<std::string>& lines, const std::string& path);
};

}  // namespace kq::printqueue
