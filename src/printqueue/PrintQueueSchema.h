#pragma once
// The print queue table KQPQTable: one record per label. All 234 fields are
// character fields; this header gives their names and widths in table order,
// the three index tags and helpers for the names of the QSO line groups,
// footer lines and extra fields, so that layouts bind to the same names the
// fill writes.

#include <string>
#include <string_view>
#include <vector>

namespace kq::printqueue {

struct PrintQueueField {
    std::string name;
    int width;
    bool required;
};

struct PrintQueueTag {
    std::string name;
    std::string expression;  // a field name, or fields joined with "+"
};

class PrintQueueSchema {
  public:
    static constexpr int kFieldCount = 234;
    static constexpr int kRecordDataLength = 3924;  // without the deletion flag
    static constexpr int kQsoLines = 18;
    static constexpr int kFooterLines = 9;
    static constexpr int kExtraFields = 3;
    static constexpr int kFieldsPerLine = 12;
    static constexpr int kKeyFieldWidth = 20;  // HISCALL, MANAGER, MYCALL in INDEXA
    // A QSO line whose _BAND holds this (or nothing) is not used.
    static constexpr std::string_view kDashBand = "--------";
    static constexpr std::string_view kPrintedMark = "printed";

    // The 234 fields in table order.
    static const std::vector<PrintQueueField>& fields();
    // INDEXB, INDEXD, INDEXA, in the order they are created.
    static const std::vector<PrintQueueTag>& tags();

    // Position of a field in table order (0-based), -1 when unknown.
    static int fieldIndex(std::string_view name);
    static int fieldWidth(std::string_view name);

    // The suffixes of a QSO line group, in order: "_DATE" ... "_XTRA".
    static const std::vector<PrintQueueField>& lineSuffixes();
    // Line letter of QSO line `line` (1..18): "A".."R".
    static char lineLetter(int line);
    // Field name of QSO line `line` (1..18) with suffix such as "_BAND":
    // lineField(1, "_BAND") == "A_BAND".
    static std::string lineField(int line, std::string_view suffix);
    // "FOOTER1".."FOOTER9" for line 1..9.
    static std::string footerField(int line);
    // "XTRA1".."XTRA3" for n 1..3.
    static std::string extraField(int n);
};

}  // namespace kq::printqueue
