#include "labels/LayoutTemplate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "labels/LayoutTools.h"

namespace kq::labels {

namespace {

constexpr const char* kHeadings[] = {"Date", "Time", "Band", "Mode", "RST"};
constexpr const char* kKinds[] = {"DATE", "TIME", "BAND", "MODE", "RSTS"};
// Column lefts at the natural size, in designer pixels at 100 %.
constexpr int kNaturalLefts[] = {10, 160, 240, 320, 400};
// About the widest values the columns print: an autosized field grows to
// its value, so a column keeps room for it before the next one starts.
constexpr const char* kSamples[] = {"30-Sep-2024", "23:59", "1.25cm", "PSK125", "599"};
constexpr const char* kCallSample = "VP8ABC/MM";
constexpr const char* kManagerSample = "via VP8ABC";
constexpr const char* kConfirms = "MYCALL+' confirms the following QSO(s):'";
constexpr const char* kThanks = "TNX for the QSOs";
constexpr int kNaturalCallSize = 14;
// Print below this size is hard to read; only labels too small for one
// QSO line in it go smaller.
constexpr int kSmallestReadable = 5;

std::string lineField(int line, const char* kind) {
    return std::string(1, static_cast<char>('A' + line - 1)) + "_" + kind;
}

// One way to lay the template out, and where its rows and columns fall.
struct Plan {
    int fontSize = 0;
    int qsoLines = 1, footerLines = 0;
    bool thanks = true;
    // The QSO partner's call on a row of its own, above the confirmation,
    // where the two do not fit side by side.
    bool stacked = false;

    ReportFont base, call;
    int margin = 0, callRight = 0;
    int row1 = 0, row2 = 0, confirms = 0, headings = 0, firstLine = 0, linePitch = 0;
    int footerTop = 0, footerPitch = 0, thanksTop = 0;
    int lefts[5] = {};
};

class Planner {
  public:
    Planner(const LabelLayout& layout, const TextMeasure& measure, int lineSpace, int footerSpace)
        : measure_(measure),
          zoom_(layout.Zoom),
          font_(layout.Font),
          natural_(layout.Font.size > 0 ? layout.Font.size : 10),
          bandWidth_(layout.labelBand()->Width),
          bandHeight_(layout.labelBand()->Height),
          lineSpace_(lineSpace),
          footerSpace_(footerSpace) {}

    int naturalSize() const { return natural_; }

    // Fills the plan's places; false when it does not fit the label.
    bool layOut(Plan& p) const {
        const double scale = static_cast<double>(p.fontSize) / natural_;
        auto px = [&](double natural) {
            return static_cast<int>(std::lround(natural * scale * zoom_ / 100.0));
        };
        p.base = font_;
        p.base.size = p.fontSize;
        p.call = p.base;
        p.call.style = fsBold;
        p.call.size =
            p.fontSize == natural_
                ? kNaturalCallSize
                : std::max(p.fontSize, static_cast<int>(std::lround(kNaturalCallSize * scale)));
        auto textWidth = [&](const ReportFont& f, const std::string& s) {
            return std::max(1, measure_.width(f, s, zoom_));
        };
        const int baseHeight = measure_.height(p.base, zoom_);
        const int callHeight = measure_.height(p.call, zoom_);
        const int rowHeight = std::max(baseHeight, callHeight);

        // The two top rows: a text at the left, a call at the right with
        // room for its value.
        p.margin = px(10);
        p.callRight = bandWidth_ - px(20);
        const int gap = px(10);
        auto rowFits = [&](const std::string& left, const char* field, const char* sample) {
            const int call = std::max(textWidth(p.call, field), textWidth(p.call, sample));
            const int leftWidth = left.empty() ? -gap : textWidth(p.base, left);
            return p.callRight - call >= p.margin + leftWidth + gap;
        };
        if (!rowFits("To Radio:", "MANAGER", kManagerSample)) return false;
        if (p.stacked ? !rowFits("", "HISCALL", kCallSample) ||
                            p.margin + textWidth(p.base, kConfirms) > bandWidth_ - p.margin
                      : !rowFits(kConfirms, "HISCALL", kCallSample))
            return false;

        // Columns at their natural places where those fit, else side by side.
        int widths[5];
        for (int i = 0; i < 5; ++i)
            widths[i] = std::max({textWidth(p.base, kHeadings[i]),
                                  textWidth(p.base, lineField(1, kKinds[i])),
                                  textWidth(p.base, kSamples[i])});
        const int columnGap = px(8);
        const int right = bandWidth_ - p.margin;
        for (bool natural : {true, false}) {
            for (int i = 0; i < 5; ++i) {
                const int packed = i == 0 ? p.margin : p.lefts[i - 1] + widths[i - 1] + columnGap;
                p.lefts[i] = natural ? std::max(px(kNaturalLefts[i]), packed) : packed;
            }
            if (p.lefts[4] + widths[4] <= right) break;
        }
        if (p.lefts[4] + widths[4] > right) return false;
        for (const char* text : {"FOOTER1", kThanks})
            if (p.margin + textWidth(p.base, text) > right) return false;

        // Rows from the top, each below the one before.
        p.row1 = px(10);
        p.row2 = std::max(px(36), p.row1 + rowHeight);
        p.confirms = p.stacked ? p.row2 + callHeight : p.row2;
        p.headings = std::max(px(60), p.stacked ? p.confirms + baseHeight : p.row2 + rowHeight);
        p.firstLine = std::max(px(80), p.headings + baseHeight);
        p.linePitch = baseHeight + lineSpace_;
        int bottom = p.firstLine + (p.qsoLines - 1) * p.linePitch + baseHeight;
        p.footerTop = bottom;
        p.footerPitch = baseHeight + footerSpace_;
        if (p.footerLines > 0)
            bottom = p.footerTop + (p.footerLines - 1) * p.footerPitch + baseHeight;
        p.thanksTop = bottom + px(10);
        if (p.thanks) bottom = p.thanksTop + baseHeight;
        return bottom <= bandHeight_;
    }

  private:
    const TextMeasure& measure_;
    double zoom_;
    ReportFont font_;
    int natural_;
    int bandWidth_, bandHeight_;
    int lineSpace_, footerSpace_;
};

// The largest print, from `from` down to `smallest`, at which the plan
// fits: the calls beside their texts where they can be, else stacked.
std::optional<Plan> largestFitting(const Planner& planner, Plan p, int from, int smallest) {
    for (bool stacked : {false, true}) {
        p.stacked = stacked;
        for (p.fontSize = from; p.fontSize >= smallest; --p.fontSize)
            if (planner.layOut(p)) return p;
    }
    return std::nullopt;
}

// The plan to build: the asked lines with the largest print that fits,
// the call beside the confirmation, else on a row of its own; where even
// the smallest readable print is too large, first the thanks, then footer
// lines, then QSO lines give way. Only a label too small for one line in
// readable print gets smaller print, point by point, with as many lines as
// fit in it.
Plan choose(const Planner& planner, int qsoLines, int footerLines, bool& fits) {
    const int natural = planner.naturalSize();
    const int readable = std::min(natural, kSmallestReadable);
    fits = true;
    auto cascade = [&](int from, int smallest) -> std::optional<Plan> {
        Plan p;
        p.qsoLines = qsoLines;
        p.footerLines = footerLines;
        for (bool thanks : {true, false}) {
            p.thanks = thanks;
            if (auto found = largestFitting(planner, p, from, smallest)) return found;
        }
        for (p.footerLines = footerLines - 1; p.footerLines >= 0; --p.footerLines)
            if (auto found = largestFitting(planner, p, from, smallest)) return found;
        p.footerLines = 0;
        for (p.qsoLines = qsoLines - 1; p.qsoLines >= 1; --p.qsoLines)
            if (auto found = largestFitting(planner, p, from, smallest)) return found;
        return std::nullopt;
    };
    if (auto found = cascade(natural, readable)) return *found;
    for (int size = readable - 1; size >= 1; --size)
        if (auto found = cascade(size, size)) return *found;
    // A label below every size: the smallest template, partly outside.
    fits = false;
    Plan p;
    p.fontSize = 1;
    p.thanks = false;
    p.stacked = true;
    planner.layOut(p);
    return p;
}

void addElement(LabelLayout& layout, LayoutElement e, int left, int top,
                const TextMeasure& measure) {
    const ReportFont& font = e.ParentFont ? layout.Font : e.Font;
    const std::string& text = e.kind == ElementKind::Expr ? e.Expression : e.Caption;
    const int w = std::max(1, measure.width(font, text, layout.Zoom));
    const int h = measure.height(font, layout.Zoom);
    e.setBounds(left, top, w, h, layout.Zoom);
    layout.labelBand()->elements.push_back(std::move(e));
}

}  // namespace

LayoutTemplate::Result LayoutTemplate::build(LabelLayout& layout, const TextMeasure& measure) {
    layout.bands.erase(std::remove_if(layout.bands.begin(), layout.bands.end(),
                                      [](const LabelBand& b) { return b.Name == "Detailband1"; }),
                       layout.bands.end());
    layout.bands.insert(layout.bands.begin(), LayoutTools::newLabelBand(layout));
    layout.fitBandToLabel();
    if (layout.Page.QSOLines == 0) layout.Page.QSOLines = 6;

    Result result;
    result.qsoLinesAsked = std::clamp<int>(layout.Page.QSOLines, 1, 18);
    result.footerLinesAsked = std::clamp<int>(layout.Page.FooterLines, 0, 9);
    const Planner planner(layout, measure, LayoutTools::qsoLineSpacePixels(layout),
                          LayoutTools::footerLineSpacePixels(layout));
    const Plan p = choose(planner, result.qsoLinesAsked, result.footerLinesAsked, result.fits);
    result.qsoLines = p.qsoLines;
    result.footerLines = p.footerLines;
    result.fontSize = p.fontSize;
    layout.Font.size = p.fontSize;
    layout.Page.QSOLines = static_cast<std::uint16_t>(p.qsoLines);
    layout.Page.FooterLines = static_cast<std::uint16_t>(p.footerLines);

    auto label = [&](const std::string& caption, int top, int left) {
        LayoutElement e = makeElement(ElementKind::Label);
        e.Name = layout.newComponentName("QRLabel");
        e.Caption = caption;
        addElement(layout, std::move(e), left, top, measure);
    };
    auto dataField = [&](const std::string& field, int top, int left) {
        addElement(layout, LayoutTools::newDataField(layout, field), left, top, measure);
    };
    auto headerCall = [&](const std::string& field, int top, TColor color) {
        LayoutElement e = LayoutTools::newDataField(layout, field);
        e.Alignment = taRightJustify;
        e.ParentFont = false;
        e.Font = p.call;
        e.Font.color = color;
        addElement(layout, std::move(e), 0, top, measure);
        auto& added = layout.labelBand()->elements.back();
        added.setLeft(p.callRight - added.Width, layout.Zoom);
    };

    label("To Radio:", p.row1, p.margin);
    headerCall("MANAGER", p.row1, clBlue);
    LayoutElement expr = makeElement(ElementKind::Expr);
    expr.Name = layout.newComponentName("QRExpr");
    expr.Expression = kConfirms;
    addElement(layout, std::move(expr), p.margin, p.confirms, measure);
    headerCall("HISCALL", p.row2, layout.Font.color);
    for (int i = 0; i < 5; ++i) label(kHeadings[i], p.headings, p.lefts[i]);
    for (int k = 1; k <= p.qsoLines; ++k)
        for (int i = 0; i < 5; ++i)
            dataField(lineField(k, kKinds[i]), p.firstLine + (k - 1) * p.linePitch, p.lefts[i]);
    for (int k = 1; k <= p.footerLines; ++k)
        dataField("FOOTER" + std::to_string(k), p.footerTop + (k - 1) * p.footerPitch, p.margin);
    if (p.thanks) label(kThanks, p.thanksTop, p.margin);
    LayoutTools::adjustLines(layout);
    return result;
}

std::string LayoutTemplate::fewerLinesMessage(const Result& r) {
    std::string text;
    auto add = [&](int made, int asked, const char* what) {
        if (made >= asked) return;
        if (!text.empty()) text += "\r\n";
        text += "Only " + std::to_string(made) + " of the " + std::to_string(asked) + " " + what +
                " fit on this label; the template has " + std::to_string(made) + ".";
    };
    add(r.qsoLines, r.qsoLinesAsked, "QSO lines");
    add(r.footerLines, r.footerLinesAsked, "footer lines");
    return text;
}

}  // namespace kq::labels
