#pragma once
// The text report of a statistics run: header lines, the band-by-mode
// table, labels needed and how many stations were worked on k bands.

#include <string>
#include <vector>

#include "printqueue/FillStatistics.h"

namespace kq::printqueue {

class StatisticsReport {
  public:
    // layoutFile: the file name of the layout, without folder.
    static std::vector<std::string> lines(const FillStatistics& stats, const std::string& logName,
                                          const std::string& ownCall, int priRows,
                                          const std::string& layoutFile);
};

}  // namespace kq::printqueue
