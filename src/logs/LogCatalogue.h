#pragma once
// The logs of the log folder for the "Open Log" dialog: every *.kq7 with its
// call, QSO count and date of the last change, read from the files without
// opening the logs. A descriptor that cannot be read shows as damaged, a
// table file that cannot be opened for writing as in use. A folder that
// cannot be read lists nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "logs/CatalogueEntry.h"

namespace kq::logs {

class LogCatalogue {
  public:
    static constexpr const char* kDamaged = "***damaged***";
    static constexpr const char* kInUse = "log in use";

    enum class Column { Name = 0, Call = 1, Qsos = 2, LastChanged = 3 };

    // In the order the file system lists them.
    static std::vector<CatalogueEntry> list(const std::string& logFolder);
    static CatalogueEntry entryFor(const std::string& logFolder, const std::string& descriptorName);

    // The dBase header's date of last update: the year byte is counted from
    // 1900, except that bytes below 51 mean 2000 and up (tables written by
    // tools that stored the year's last two digits) and bytes above 150 are
    // taken as they are. "" when the bytes make no valid date.
    static std::string headerDate(std::uint8_t year, std::uint8_t month, std::uint8_t day);

    // Names and calls as text ignoring case, QSOs as numbers ("?" below 0),
    // dates as text. Sorting by call, QSOs or date puts logs in use last in
    // either direction.
    static void sort(std::vector<CatalogueEntry>& entries, Column column, bool ascending);

    // " 3 Log(s) found", " 1 Log(s) selected", " Log File Path: " + folder.
    static std::string foundText(std::size_t count);
    static std::string selectedText(std::size_t count);
    static std::string folderText(const std::string& logFolder);
};

}  // namespace kq::logs
