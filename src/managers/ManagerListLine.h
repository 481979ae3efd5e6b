#pragma once
// One line of a published QSL manager list, in the three text layouts:
//  - Semicolon "call;manager;valid-from;address;" (every field ended by ";"),
//  - Comma "call,dd/mm/yyyy,manager" (the date may be empty or a year),
//  - QslVia "CALL    QSL VIA MANAGER ... 1998" (columns padded with blanks).
// Texts are Windows-1252 bytes; the line comes without its line end.

#include <optional>
#include <string>
#include <string_view>

namespace kq::managers {

enum class ManagerListFormat { Semicolon, Comma, QslVia };

struct ManagerListEntry {
    std::string call;
    std::string manager;
    std::string dateFrom;  // "", "yyyy", "yyyymm" or "yyyymmdd"
    std::string address;
    bool operator==(const ManagerListEntry&) const = default;
};

class ManagerListLine {
  public:
    // The layout a file's first line announces; none when it holds neither
    // ";" nor "," nor three blanks in a row.
    static std::optional<ManagerListFormat> detect(std::string_view firstLine);

    enum class Outcome {
        Entry,    // call and manager found
        Skipped,  // no entry: a heading, "QSL VIA HOME", a blank line
        Broken,   // a comma line without its commas: the file is not one
    };
    // Parses a line; entry is filled for Outcome::Entry. A valid-from that is
    // no date is left out of the entry and given in unreadDate.
    static Outcome parse(ManagerListFormat format, std::string_view line, ManagerListEntry& entry,
                         std::string* unreadDate = nullptr);

    // The export line of an entry without line end (Semicolon or Comma).
    static std::string format(ManagerListFormat format, const ManagerListEntry& entry);
};

}  // namespace kq::managers
