#pragma once
// Layouts the tests build with the engine's own tools.

#include "core/ScriptedUserInterface.h"
#include "labels/LayoutTools.h"
#include "labels/LabelLayout.h"

namespace kq::labels::test {

// A 3 x 8 A4 sheet of 70 x 37.125 mm labels.
inline LabelLayout sheetLayout() {
    LabelLayout r;
    r.Page.LeftMargin = r.Page.RightMargin = r.Page.TopMargin = r.Page.BottomMargin = 0;
    r.Page.setColumns(3);
    r.Page.setRows(8);
    r.Page.LabelName = "Zweckform";
    r.Page.LabelType = "3474 (70 x 37)";
    LayoutTools::newEmptyLayout(r);
    return r;
}

// The standard template on a large label, so that nothing lies outside.
inline LabelLayout templateLayout(int qsoLines = 6, int footerLines = 0) {
    LabelLayout r;
    r.Page.LeftMargin = r.Page.RightMargin = 50;
    r.Page.TopMargin = r.Page.BottomMargin = 50;
    r.Page.setRows(2);
    r.Zoom = 100;
    LayoutTools::newEmptyLayout(r);
    r.Page.QSOLines = static_cast<std::uint16_t>(qsoLines);
    r.Page.FooterLines = static_cast<std::uint16_t>(footerLines);
    LayoutTools::buildLayoutTemplate(r);
    return r;
}

inline int countField(const LabelLayout& r, const std::string& field) {
    int n = 0;
    for (const auto& e : r.labelBand()->elements)
        if (e.kind == ElementKind::DBText && e.DataField == field) ++n;
    return n;
}

inline const LayoutElement* field(const LabelLayout& r, const std::string& name) {
    for (const auto& e : r.labelBand()->elements)
        if (e.kind == ElementKind::DBText && e.DataField == name) return &e;
    return nullptr;
}

}  // namespace kq::labels::test
