#include "labels/LayoutTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "core/Cp1252Text.h"
#include "labels/QueueRecord.h"

namespace kq::labels {

namespace {

constexpr const char* kLineKinds[] = {"DATE", "TIME", "BAND", "MODE", "RSTS",
                                      "RSTR", "COMM", "FREQ", "PSEQ"};

bool isDataField(const LayoutElement& e) { return e.kind == ElementKind::DBText; }

// Line number 1..18 of a QSO line field ("A_DATE" is 1), else 0.
int qsoLineOf(const std::string& field) {
    if (field.size() < 2 || field[1] != '_') return 0;
    const char letter = core::asciiUpper(field[0]);
    if (letter < 'A' || letter > 'R') return 0;
    return letter - 'A' + 1;
}

// Footer number from the seventh character of "FOOTERn", else 0.
int footerOf(const std::string& field) {
    if (field.size() < 7 || field.compare(0, 6, "FOOTER") != 0) return 0;
    if (field[6] < '0' || field[6] > '9') return 0;
    return field[6] - '0';
}

std::string lineField(int line, const std::string& kind) {
    return std::string(1, static_cast<char>('A' + line - 1)) + "_" + kind;
}

void takeOver(LayoutElement& e, const LayoutElement& t, double zoom) {
    e.Alignment = t.Alignment;
    e.AlignToBand = t.AlignToBand;
    e.AutoSize = t.AutoSize;
    e.AutoStretch = t.AutoStretch;
    e.Color = t.Color;
    e.Font = t.Font;
    e.Mask = t.Mask;
    e.ParentFont = t.ParentFont;
    e.Transparent = t.Transparent;
    e.WordWrap = t.WordWrap;
    e.setBounds(t.Left, e.Top, t.Width, t.Height, zoom);
}

const LayoutElement* findField(const LabelBand& band, const std::string& field) {
    for (const auto& e : band.elements)
        if (isDataField(e) && e.DataField == field) return &e;
    return nullptr;
}

void addElement(LabelLayout& layout, LayoutElement e, int left, int top,
                const TextMeasure& measure) {
    const ReportFont& font = e.ParentFont ? layout.Font : e.Font;
    std::string text = e.kind == ElementKind::Expr ? e.Expression : e.Caption;
    const int w = std::max(1, measure.width(font, text, layout.Zoom));
    const int h = measure.height(font, layout.Zoom);
    e.setBounds(left, top, w, h, layout.Zoom);
    layout.labelBand()->elements.push_back(std::move(e));
}

LabelBand newLabelBand(const LabelLayout& layout) {
    LabelBand band;
    std::string name;
    for (int n = 1;; ++n) {
        name = "Detailband" + std::to_string(n);
        bool used = false;
        for (const auto& b : layout.bands) used = used || b.Name == name;
        if (!used) break;
    }
    band.Name = name;
    band.BandType = "rbDetail";
    band.BlockDelete = true;
    return band;
}

}  // namespace

void LayoutTools::newEmptyLayout(LabelLayout& layout) {
    layout.DataSetName = "KQPQTable";
    layout.Page.QSOLines = 6;
    layout.Page.FooterLines = 0;
    layout.bands.clear();
    layout.bands.push_back(newLabelBand(layout));
    layout.fitBandToLabel();
}

int LayoutTools::countQsoLines(const LabelLayout& layout) {
    int n = 0;
    if (const auto* band = layout.labelBand())
        for (const auto& e : band->elements)
            if (isDataField(e)) n = std::max(n, qsoLineOf(e.DataField));
    return n;
}

int LayoutTools::countFooterLines(const LabelLayout& layout) {
    int n = 0;
    if (const auto* band = layout.labelBand())
        for (const auto& e : band->elements)
            if (isDataField(e)) n = std::max(n, footerOf(e.DataField));
    return n;
}

LineCounts LayoutTools::adjustLines(LabelLayout& layout) {
    LabelBand* band = layout.labelBand();
    if (!band) return {};
    const double zoom = layout.Zoom;
    std::optional<int> t1, t2;
    int h1 = 0, h2 = 0;
    for (const auto& e : band->elements) {
        if (!isDataField(e)) continue;
        if (e.DataField.rfind("A_", 0) == 0) {
            t1 = std::min(t1.value_or(INT_MAX), e.Top);
            h1 = std::max(h1, e.Height);
        }
        if (e.DataField.rfind("FOOTER1", 0) == 0) {
            t2 = std::min(t2.value_or(INT_MAX), e.Top);
            h2 = std::max(h2, e.Height);
        }
    }
    const UnitContext unit = layout.unitContext();
    auto spaceInPixels = [&](double tenths) {
        const double v = unit.fromTenths(tenths);
        return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))) : 0;
    };
    const int s1 = spaceInPixels(layout.Page.QSOLineSpace);
    const int s2 = spaceInPixels(layout.Page.FooterLineSpace);

    std::optional<LayoutElement> templates[9];
    std::optional<LayoutElement> footerTemplate;
    for (int k = 0; k < 9; ++k)
        if (const auto* t = findField(*band, std::string("A_") + kLineKinds[k])) templates[k] = *t;
    if (const auto* t = findField(*band, "FOOTER1")) footerTemplate = *t;

    for (auto& e : band->elements) {
        if (!isDataField(e)) continue;
        const int line = qsoLineOf(e.DataField);
        if (line > 0) {
            for (int k = 0; k < 9; ++k) {
                if (e.DataField.substr(2) != kLineKinds[k] || !templates[k]) continue;
                takeOver(e, *templates[k], zoom);
                if (t1) e.setTop((line - 1) * (h1 + s1) + *t1, zoom);
            }
            continue;
        }
        const int footer = footerOf(e.DataField);
        if (e.DataField.rfind("FOOTER", 0) == 0 && footerTemplate) {
            takeOver(e, *footerTemplate, zoom);
            if (t2 && footer > 0) e.setTop((footer - 1) * (h2 + s2) + *t2, zoom);
        }
    }
    return counts(layout);
}

LayoutElement LayoutTools::newDataField(const LabelLayout& layout,
                                           const std::string& field) {
    LayoutElement e = makeElement(ElementKind::DBText);
    e.Name = layout.newComponentName("QRDBText");
    e.DataField = field;
    e.Caption = field;
    return e;
}

bool LayoutTools::createLayoutTemplate(LabelLayout& layout, core::UserInterface& ui,
                                       const TextMeasure& measure) {
    if (ui.message(core::MessageKind::Confirmation,
                   "Overwrite existing layout and create new label layout template?",
                   core::ButtonOk | core::ButtonCancel) != core::Answer::Ok)
        return false;
    buildLayoutTemplate(layout, measure);
    return true;
}

void LayoutTools::buildLayoutTemplate(LabelLayout& layout, const TextMeasure& measure) {
    layout.bands.erase(
        std::remove_if(layout.bands.begin(), layout.bands.end(),
                       [](const LabelBand& b) { return b.Name == "Detailband1"; }),
        layout.bands.end());
    layout.bands.insert(layout.bands.begin(), newLabelBand(layout));
    layout.fitBandToLabel();
    if (layout.Page.QSOLines == 0) layout.Page.QSOLines = 6;
    const int bandWidth = layout.labelBand()->Width;

    auto label = [&](const std::string& caption, int top, int left) {
        LayoutElement e = makeElement(ElementKind::Label);
        e.Name = layout.newComponentName("QRLabel");
        e.Caption = caption;
        addElement(layout, std::move(e), left, top, measure);
    };
    auto dataField = [&](const std::string& field, int top, int left) -> LayoutElement& {
        addElement(layout, newDataField(layout, field), left, top, measure);
        return layout.labelBand()->elements.back();
    };
    auto headerCall = [&](const std::string& field, int top, TColor color) {
        LayoutElement e = newDataField(layout, field);
        e.Alignment = taRightJustify;
        e.ParentFont = false;
        e.Font = layout.Font;
        e.Font.style = fsBold;
        e.Font.size = 14;
        e.Font.color = color;
        addElement(layout, std::move(e), bandWidth - 100, top, measure);
        auto& added = layout.labelBand()->elements.back();
        added.setLeft(bandWidth - 20 - added.Width, layout.Zoom);
    };

    label("To Radio:", 10, 10);
    headerCall("MANAGER", 10, clBlue);
    LayoutElement expr = makeElement(ElementKind::Expr);
    expr.Name = layout.newComponentName("QRExpr");
    expr.Expression = "MYCALL+' confirms the following QSO(s):'";
    addElement(layout, std::move(expr), 10, 36, measure);
    headerCall("HISCALL", 36, layout.Font.color);

    const char* captions[] = {"Date", "Time", "Band", "Mode", "RST"};
    const char* kinds[] = {"DATE", "TIME", "BAND", "MODE", "RSTS"};
    const int lefts[] = {10, 160, 240, 320, 400};
    for (int i = 0; i < 5; ++i) label(captions[i], 60, lefts[i]);
    int top = 80;
    for (int k = 1; k <= layout.Page.QSOLines; ++k) {
        int rstsHeight = 0;
        for (int i = 0; i < 5; ++i) {
            auto& e = dataField(lineField(k, kinds[i]), top, lefts[i]);
            if (i == 4) rstsHeight = e.Height;
        }
        top += rstsHeight;
    }
    for (int k = 1; k <= layout.Page.FooterLines; ++k) {
        auto& e = dataField("FOOTER" + std::to_string(k), top, 10);
        top += e.Height;
    }
    label("TNX for the QSOs", top + 10, 10);
    adjustLines(layout);
}

bool LayoutTools::addMissingFields(LabelLayout& layout, core::UserInterface& ui) {
    LabelBand* band = layout.labelBand();
    if (!band) return false;
    const int n = layout.Page.QSOLines;
    const int f = layout.Page.FooterLines;
    const double zoom = layout.Zoom;
    int deleted = 0, added = 0;

    auto& els = band->elements;
    const auto before = els.size();
    els.erase(std::remove_if(els.begin(), els.end(),
                             [&](const LayoutElement& e) {
                                 return isDataField(e) &&
                                        (qsoLineOf(e.DataField) > n || footerOf(e.DataField) > f);
                             }),
              els.end());
    deleted = static_cast<int>(before - els.size());

    for (const char* kind : kLineKinds) {
        const LayoutElement* a = findField(*band, std::string("A_") + kind);
        if (!a) continue;
        const LayoutElement base = *a;
        for (int k = 2; k <= n; ++k) {
            const std::string name = lineField(k, kind);
            if (findField(*band, name)) continue;
            LayoutElement e = newDataField(layout, name);
            e.setBounds(base.Left, base.Top + base.Height, base.Width, base.Height, zoom);
            band->elements.push_back(std::move(e));
            ++added;
        }
    }

    for (int first = 1; first <= 3; ++first) {
        const LayoutElement* b = findField(*band, "FOOTER" + std::to_string(first));
        if (!b) continue;
        const LayoutElement base = *b;
        for (int k = 2; k <= f; ++k) {
            const std::string name = "FOOTER" + std::to_string(k);
            if (findField(*band, name)) continue;
            LayoutElement e = newDataField(layout, name);
            e.setBounds(base.Left, base.Top + (k - first) * base.Height, base.Width, base.Height,
                        zoom);
            band->elements.push_back(std::move(e));
            ++added;
        }
        break;
    }

    if (added == 0 && deleted == 0) return false;
    adjustLines(layout);
    std::string text;
    if (added > 0) text = std::to_string(added) + " field(s) added.";
    if (deleted > 0) {
        if (!text.empty()) text += "\r\n";
        text += std::to_string(deleted) + " field(s) deleted.";
    }
    ui.message(core::MessageKind::Confirmation, text, core::ButtonOk);
    return added > 0;
}

int LayoutTools::analyzeLayout(const LabelLayout& layout, core::UserInterface& ui,
                               bool requestedByUser) {
    const LabelBand* band = layout.labelBand();
    int outside = 0;
    if (band)
        for (const auto& e : band->elements)
            if (std::int64_t{e.Left} + e.Width > band->Width ||
                std::int64_t{e.Top} + e.Height > band->Height)
                ++outside;
    if (outside > 0) {
        ui.message(core::MessageKind::Warning,
                   "KQ Police Warning: \r\n\r\n" + std::to_string(outside) + " element(s) " +
                       "are not visible and outside of" + "\r\n" + "the printable area!" +
                       "\r\n\r\n" + "Increase the label size temporarily (Ctrl-Y)," + "\r\n" +
                       "move the hidden elements into the visible" + "\r\n" +
                       "area and then set the label size back to" + "\r\n" + "the original value.",
                   core::ButtonOk);
    } else if (requestedByUser) {
        ui.information("Layout Analyzer: No problems found.");
    }
    return outside;
}

}  // namespace kq::labels
