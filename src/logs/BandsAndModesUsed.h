#pragma once
// The bands and modes a log uses, as entries of the band and mode tables
// (a band or mode of no table is left out): what the band and mode lists
// would have to show for the log to be searched by them.

#include <set>
#include <string>

namespace kq::logs {

struct BandsAndModesUsed {
    std::set<int> bands;  // indexes of the band table, 1..29
    std::set<int> modes;  // indexes of the mode table, 1..32

    // Reads the log's table in physical order, shared and read-only, so an
    // open log window is not disturbed. Throws dbase::Error when it cannot.
    static BandsAndModesUsed read(const std::string& logFolder, const std::string& name);
};

}  // namespace kq::logs
