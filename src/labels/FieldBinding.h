#pragma once
// The choices of the "QSO Data field" dialog and the queue field they bind:
// a header field, a field of QSO line A..R, or footer line 1..9.

#include <string>

namespace kq::labels {

struct FieldBinding {
    enum class Section { Header, QsoLine, Footer };
    Section section = Section::Header;
    std::string headerField = "HISCALL";  // HISCALL, MANAGER, MYCALL, NUMQSOS
    char line = 'A';                      // 'A'..'R'
    std::string lineKind = "_DATE";       // "_DATE" ... "_HRDC"
    int footer = 1;                       // 1..9

    // The dialog's selection for an element's current field: no field gives
    // HISCALL, a field that fits no section QSO line A's date.
    static FieldBinding fromDataField(const std::string& dataField);
    // The DataField (and Caption) chosen.
    std::string dataField() const;

    bool operator==(const FieldBinding&) const = default;
};

}  // namespace kq::labels
