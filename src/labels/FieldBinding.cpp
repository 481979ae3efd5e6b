/*
 * Translates between an element's DataField text and the dialog's FieldBinding: fromDataField
 * trims and upper-cases the text, then tries header names, FOOTERn and a line letter plus kind in
 * that order, and dataField rebuilds the text from the chosen section.
 */
#include "labels/FieldBinding.h"

#include "labels/TextUtil.h"

namespace kq::labels {

namespace {
constexpr const char* kHeaderFields[] = {"HISCALL", "MANAGER", "MYCALL", "NUMQSOS"};
constexpr const char* kLineKinds[] = {"_DATE", "_TIME", "_BAND", "_MODE", "_SUBM", "_RSTS",
                                      "_RSTR", "_COMM", "_FREQ", "_PSEQ", "_HRDC"};
}  // namespace

FieldBinding FieldBinding::fromDataField(const std::string& raw) {
    FieldBinding b;
    const std::string f = toUpperAscii(trim(raw));
    if (f.empty()) return b;
    for (const char* h : kHeaderFields)
        if (f == h) {
            b.headerField = h;
            return b;
        }
    // Only FOOTER1 to FOOTER9 match; FOOTER0 or FOOTER10 fall through to the QSO line default.
    if (f.size() == 7 && f.compare(0, 6, "FOOTER") == 0 && f[6] >= '1' && f[6] <= '9') {
        b.section = Section::Footer;
        b.footer = f[6] - '0';
        return b;
    }
    b.section = Section::QsoLine;
    // A letter A..R then a five-character kind: "C_BAND" gives line C, kind _BAND.
    if (f.size() == 6 && f[0] >= 'A' && f[0] <= 'R')
        for (const char* k : kLineKinds)
            if (f.compare(1, 5, k) == 0) {
                b.line = f[0];
                b.lineKind = k;
                return b;
            }
    return b;  // fits no section: line A, QSO date
}

std::string FieldBinding::dataField() const {
    switch (section) {
        case Section::Header:
            return headerField;
        case Section::Footer:
            return "FOOTER" + std::to_string(footer);
        default:
            // A line letter outside A..R is written as A.
            return std::string(1, line >= 'A' && line <= 'R' ? line : 'A') + lineKind;
    }
}

}  // namespace kq::labels
