#pragma once
// One log of the "Open Log" catalogue as its list item shows it.

#include <string>

namespace kq::logs {

struct CatalogueEntry {
    std::string name;         // caption: the file name up to its first "."
    std::string call;         // the descriptor's call, or "***damaged***"
    std::string qsos;         // record count, "?" for a short header, "" when in use
    std::string lastChanged;  // "yyyy.mm.dd", "" when no date, "log in use"

    bool inUse() const { return qsos.empty(); }
};

}  // namespace kq::logs
