#pragma once
// A log window as the fill commands see it: its QSO table in the window's
// order, range and filter, its own call and footer lines, its grid.

#include <cstdint>
#include <string>
#include <vector>

namespace kq::dbase {
class Table;
}

namespace kq::printqueue {

class FillTarget {
  public:
    virtual ~FillTarget() = default;
    virtual dbase::Table& logTable() = 0;
    virtual std::string ownCall() const = 0;
    virtual std::vector<std::string> footerLines() const = 0;
    // Record numbers of the selected grid rows, in selection order.
    virtual std::vector<std::uint32_t> selectedRecords() const = 0;
    virtual void setGridEnabled(bool enabled) = 0;
    virtual void clearSelection() = 0;
    virtual void freezeDisplay(bool frozen) = 0;
    virtual void moveToNextQso() = 0;
};

}  // namespace kq::printqueue
