#pragma once
// The column set of the log grids: the built-in set every grid starts with,
// and the column layout files kq70.obj, kq71.obj and kq7u.obj of the user
// folder (chosen by LogGridSetup 0, 1, 2).
//
// File encoding (ours): Windows-1252 text, lines ending in CR LF. The first
// line is "KQ7 column layout 1"; every further non-empty line is one column
// in display order, ten fields separated by TAB characters:
//   field  title  titleAlignment  titleColour  titleFont
//   dataAlignment  dataColour  dataFont  width  visible
// Alignments are 0 left, 1 right, 2 center; colours decimal colour values;
// width in pixels (0 = grid default); visible 1 or 0. Invisible columns
// stay in the file.

#include <string>
#include <vector>

#include "logs/GridColumn.h"

namespace kq::logs {

class ColumnLayout {
  public:
    static constexpr const char* kSignature = "KQ7 column layout 1";

    static const std::vector<GridColumn>& builtIn();
    // "kq70.obj", "kq71.obj" or "kq7u.obj" for LogGridSetup 0, 1, 2.
    static std::string fileName(int logGridSetup);
    // Throws kq::core::Error naming the file when it cannot be read or is
    // not a column layout.
    static std::vector<GridColumn> load(const std::string& path);
    static void save(const std::string& path, const std::vector<GridColumn>& columns);
    // The columns a grid shows: the file of the setup when it loads, else
    // the built-in set.
    static std::vector<GridColumn> forSetup(const std::string& userFolder, int logGridSetup);
};

}  // namespace kq::logs
