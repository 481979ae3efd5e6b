/*
 * Edits the label band of a LabelLayout. It builds a new empty layout with one detail band, and
 * derives the QSO and footer line counts from the data fields on the band. It aligns every line
 * field on the look and row of its line-1 field, adds the line fields the page settings ask for
 * and removes those beyond them, and counts elements reaching past the band. Fields are found by
 * their DataField text, so these steps only touch DBText elements. addMissingFields ends with
 * adjustLines, which moves newly stacked fields to their rows.
 */
#include "labels/LayoutTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "core/Cp1252Text.h"
#include "labels/LayoutTemplate.h"
#include "labels/QueueRecord.h"

namespace kq::labels {

namespace {

// The nine field kinds a QSO line may carry; line n's field of a kind is the letter for n, an
// underscore and the kind, as lineField builds it.
constexpr const char* kLineKinds[] = {"DATE", "TIME", "BAND", "MODE", "RSTS",
                                      "RSTR", "COMM", "FREQ", "PSEQ"};

bool isDataField(const LayoutElement& e) { return e.kind == ElementKind::DBText; }

// Line number 1..18 of a QSO line field ("A_DATE" is 1), else 0.
int qsoLineOf(const std::string& field) {
    // Only the first two characters are read: 'C_MODE' gives 3, while 'S_DATE' (past 'R') and 'AB'
    // give 0.
    if (field.size() < 2 || field[1] != '_') return 0;
    const char letter = core::asciiUpper(field[0]);
    if (letter < 'A' || letter > 'R') return 0;
    return letter - 'A' + 1;
}

// Footer number from the seventh character of "FOOTERn", else 0.
int footerOf(const std::string& field) {
    // Only one digit is read, so 'FOOTER12' counts as footer 1 and 'FOOTER0' as no footer.
    if (field.size() < 7 || field.compare(0, 6, "FOOTER") != 0) return 0;
    if (field[6] < '0' || field[6] > '9') return 0;
    return field[6] - '0';
}

std::string lineField(int line, const std::string& kind) {
    return std::string(1, static_cast<char>('A' + line - 1)) + "_" + kind;
}

// Gives e the look and size of its template t but keeps e's own Top, so the caller decides the
// row.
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

// The pointer points into band.elements, so it is only good until that vector grows or shrinks.
const LayoutElement* findField(const LabelBand& band, const std::string& field) {
    for (const auto& e : band.elements)
        if (isDataField(e) && e.DataField == field) return &e;
    return nullptr;
}

}  // namespace

// Tries Detailband1, Detailband2 and so on against every band; with 1 and 2 taken the new band is
// Detailband3.
LabelBand LayoutTools::newLabelBand(const LabelLayout& layout) {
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

// The bands are cleared before newLabelBand runs, so the one new band is always Detailband1.
void LayoutTools::newEmptyLayout(LabelLayout& layout) {
    layout.DataSetName = "KQPQTable";
    layout.Page.QSOLines = 6;
    layout.Page.FooterLines = 0;
    layout.bands.clear();
    layout.bands.push_back(newLabelBand(layout));
    layout.fitBandToLabel();
}

// The highest line number found, not a count of fields: with only A_DATE and D_MODE the result is
// 4; no label band gives 0.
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

namespace {
// The page's line space as the whole number adjustLines counts in pixels.
int spaceInPixels(const LabelLayout& layout, double tenths) {
    // A non-finite value counts as 0, and the clamp keeps lround within int range.
    const double v = layout.unitContext().fromTenths(tenths);
    return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))) : 0;
}
}  // namespace

int LayoutTools::qsoLineSpacePixels(const LabelLayout& layout) {
    return spaceInPixels(layout, layout.Page.QSOLineSpace);
}

int LayoutTools::footerLineSpacePixels(const LabelLayout& layout) {
    return spaceInPixels(layout, layout.Page.FooterLineSpace);
}

LineCounts LayoutTools::adjustLines(LabelLayout& layout) {
    LabelBand* band = layout.labelBand();
    if (!band) return {};
    const double zoom = layout.Zoom;
    // t1 and t2 become the smallest Top among line-1 QSO fields and among footer-1 fields, h1 and
    // h2 their tallest Height; they stay empty when no such field exists, and then no row is
    // moved.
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
    const int s1 = qsoLineSpacePixels(layout);
    const int s2 = footerLineSpacePixels(layout);

    // The line-1 field of each kind and FOOTER1 are copied before the loop below changes the
    // elements, so every line copies the templates as they were.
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
        // Every FOOTER field takes FOOTER1's look; only those with a digit 1..9 also move to their
        // row.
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
    // Anything but OK leaves the layout untouched.
    if (ui.message(core::MessageKind::Confirmation,
                   "Overwrite existing layout and create new label layout template?",
                   core::ButtonOk | core::ButtonCancel) != core::Answer::Ok)
        return false;
    const std::string fewer =
        LayoutTemplate::fewerLinesMessage(buildLayoutTemplate(layout, measure));
    // The message is empty when every asked-for line fit, and then nothing is shown.
    if (!fewer.empty()) ui.information(fewer);
    return true;
}

LayoutTemplate::Result LayoutTools::buildLayoutTemplate(LabelLayout& layout,
                                                        const TextMeasure& measure) {
    return LayoutTemplate::build(layout, measure);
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
    // First every line field beyond the page's counts goes: with QSOLines 4 the E_ through R_
    // fields, with FooterLines 0 every FOOTER1..9 field.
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
        // A copy, because push_back below can move the elements the pointer points into.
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

    // The first of FOOTER1..3 that exists is the base; footer k goes k-first heights from it, and
    // only that one base is used.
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

    // No change means no message and no realignment.
    if (added == 0 && deleted == 0) return false;
    adjustLines(layout);
    std::string text;
    if (added > 0) text = std::to_string(added) + " field(s) added.";
    if (deleted > 0) {
        if (!text.empty()) text += "\r\n";
        text += std::to_string(deleted) + " field(s) deleted.";
    }
    ui.message(core::MessageKind::Confirmation, text, core::ButtonOk);
    // True only when something was added; a run that only deleted shows its message but returns
    // false.
    return added > 0;
}

int LayoutTools::analyzeLayout(const LabelLayout& layout, core::UserInterface& ui,
                               bool requestedByUser) {
    const LabelBand* band = layout.labelBand();
    int outside = 0;
    // The sums are taken in 64 bits so Left plus Width cannot overflow; only right and bottom
    // edges are checked, and a missing band gives 0.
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
