/*
 * Checks how FieldBinding splits a stored data-field name into a section, a QSO-line letter and
 * line kind, or a footer number, and how dataField joins them back. Names that are empty,
 * unparsable or not offered fall back: an empty field gives HISCALL, names in the QSO-line section
 * that do not parse give A_DATE, and lowercase names come back in capitals.
 */
#include <gtest/gtest.h>

#include "labels/FieldBinding.h"

using kq::labels::FieldBinding;
using Section = FieldBinding::Section;

namespace {

TEST(FieldBinding, DialogSelectionForTheCurrentField) {
    struct Case {
        const char* dataField;
        Section section;
        char line;
        const char* kind;
        int footer;
        const char* chosen;
    };
    const Case cases[] = {
        {"", Section::Header, 'A', "_DATE", 1, "HISCALL"},
        {"MANAGER", Section::Header, 'A', "_DATE", 1, "MANAGER"},
        {"numqsos", Section::Header, 'A', "_DATE", 1, "NUMQSOS"},
        {"C_BAND", Section::QsoLine, 'C', "_BAND", 1, "C_BAND"},
        {"R_HRDC", Section::QsoLine, 'R', "_HRDC", 1, "R_HRDC"},
        {"FOOTER9", Section::Footer, 'A', "_DATE", 9, "FOOTER9"},
        {"S_DATE", Section::QsoLine, 'A', "_DATE", 1, "A_DATE"},  // no line S
        {"B_XTRA", Section::QsoLine, 'A', "_DATE", 1, "A_DATE"},  // not offered
        {"XTRA3", Section::QsoLine, 'A', "_DATE", 1, "A_DATE"},
        {"FOOTER0", Section::QsoLine, 'A', "_DATE", 1, "A_DATE"},
    };
    for (const auto& c : cases) {
        const FieldBinding b = FieldBinding::fromDataField(c.dataField);
        EXPECT_EQ(b.section, c.section) << c.dataField;
        // line and lineKind are checked only for QSO-line cases, and footer only for footer cases,
        // because the table gives meaningful values only there.
        if (c.section == Section::QsoLine) {
            EXPECT_EQ(b.line, c.line) << c.dataField;
            EXPECT_EQ(b.lineKind, c.kind) << c.dataField;
        }
        if (c.section == Section::Footer) EXPECT_EQ(b.footer, c.footer) << c.dataField;
        EXPECT_EQ(b.dataField(), c.chosen) << c.dataField;
    }
    // A QSO-line binding with a kind but a zero line letter still yields a full field name.
    FieldBinding kindOnly;
    kindOnly.section = Section::QsoLine;
    kindOnly.line = 0;  // a kind chosen without a line letter uses line A
    kindOnly.lineKind = "_MODE";
    EXPECT_EQ(kindOnly.dataField(), "A_MODE");
}

}  // namespace
