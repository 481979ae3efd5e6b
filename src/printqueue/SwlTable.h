#pragma once
// The SWL list SWLTable: kq7swl.dbf in the program's folder, no index, rows
// in the order they were added. It holds the QSOs a listener heard until
// they are turned into SWL labels. Opened only while SWL mode is on, for
// exclusive use, and packed at every opening; rows survive the mode and
// program restarts.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printqueue/SwlHeardQso.h"

namespace kq::dbase {
class Table;
}

namespace kq::printqueue {

struct SwlField {
    std::string name;
    int width;
    std::string title;
};

class SwlTable {
  public:
    static constexpr const char* kFileName = "kq7swl.dbf";
    // SUBM is 20 wide, but a label line holds 12 characters of it.
    static constexpr int kSubmodeWritten = 12;

    // HRDC, DATE, TIME, BAND, MODE, SUBM, MYCALL, COMM: all character fields.
    static const std::vector<SwlField>& fields();
    static int fieldWidth(std::string_view name);

    explicit SwlTable(const std::string& programFolder);
    ~SwlTable();
    SwlTable(const SwlTable&) = delete;
    SwlTable& operator=(const SwlTable&) = delete;

    // Opens the list for exclusive use, packing it, or creates it when the
    // file is missing. False when the engine failed or the file is not an
    // SWL list; lastError() says why. An open list stays as it is.
    bool openSWLTable();
    void closeSWLTable();
    // Deletes every row. Engine errors reach the caller.
    void clearSWLTable();

    bool isOpen() const;
    // Throws core::Error naming the file when the list is not open.
    dbase::Table& table();
    const dbase::Table& table() const;
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }

    // Rows of the list (0 while it is closed).
    std::uint32_t rowCount() const;
    // Record numbers of the rows in list order.
    std::vector<std::uint32_t> records() const;

    // Appends and posts a row for the heard QSO; the cursor stays on it.
    void addHeardQso(const SwlHeardQso& qso);

  private:
    std::string path_;
    std::unique_ptr<dbase::Table> table_;
    std::string lastError_;
};

}  // namespace kq::printqueue
