/*
 * Reads a text catalogue of label formats: a non-blank line without ';' names a manufacturer, and
 * the lines with ';' after it are that manufacturer's formats, ten fields each. manufacturers
 * lists the names behind "Custom"; formats finds the manufacturer's line and lists the parsable
 * format lines that follow it; parseFormatLine turns centimetre fields with decimal comma into the
 * caller's unit and maps the paper code; applyFormat turns a record into sheet geometry, working
 * out the bottom and right margins and the gaps between labels.
 */
#include "labels/LabelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "labels/LabelsError.h"
#include "labels/PaperTable.h"
#include "labels/TextUtil.h"

namespace kq::labels {

namespace {

// Numbers of the catalogue use the decimal comma; a point does not convert.
std::optional<double> parseCommaReal(const std::string& s) {
    // "2,54" gives 2.54, "5," gives 5 and "-,5" gives -0.5; "2.54", "," or "" give no value.
    if (s.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    double v = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, digits = true)
        v = v * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == ',') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10, digits = true)
            v += (s[i] - '0') * scale;
    }
    if (!digits || i != s.size()) return std::nullopt;
    return negative ? -v : v;
}

std::optional<std::int32_t> parseInteger(const std::string& s) {
    // At most 10 characters keeps the value below 10^10, inside long long; "-2147483648" is 11
    // long and is rejected.
    if (s.empty() || s.size() > 10) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    // Values above INT32_MAX are rejected.
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -v : v);
}

// The custom sizes in millimetres are used only for kPaperCustom.
struct PaperCode {
    const char* code;
    int paper;
    double customWidthMm, customLengthMm;
};

// Matched after the code is upper-cased and a trailing landscape 'Q' removed.
constexpr PaperCode kCodes[] = {
    {"A4", kPaperA4, 0, 0},     {"L", kPaperLetter, 0, 0}, {"P", kPaperCustom, 100, 148},
    {"B5", kPaperB5, 0, 0},     {"A5", kPaperA5, 0, 0},    {"M", kPaperCustom, 104.8, 127},
    {"B4 JIS", kPaperB4, 0, 0},
};

}  // namespace

// Two decimals with trailing zeros dropped: 10.50 gives "10.5" and 3.00 gives "3", then the point
// becomes decimalSeparator.
std::string formatShortNumber(double v, char decimalSeparator) {
    std::string s = formatFixed(v, 2, '.');
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    for (auto& c : s)
        if (c == '.') c = decimalSeparator;
    return s;
}

LabelCatalogue::LabelCatalogue(std::string text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            // Accepts both LF and CRLF; blank lines are kept as empty entries.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without a newline is kept as well.
    if (!line.empty()) lines_.push_back(line);
}

LabelCatalogue LabelCatalogue::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LabelsError(path + ": cannot open the label formats catalogue");
    std::ostringstream s;
    s << in.rdbuf();
    return LabelCatalogue(s.str());
}

std::vector<std::string> LabelCatalogue::manufacturers() const {
    std::vector<std::string> names;
    for (const auto& l : lines_)
        if (l.find(';') == std::string::npos && !trim(l).empty()) names.push_back(l);
    // Sorted ignoring case; the stable sort keeps file order for names that differ only in case.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return toUpperAscii(a) < toUpperAscii(b);
    });
    // "Custom" is always first, whether or not the catalogue names it.
    names.insert(names.begin(), "Custom");
    return names;
}

std::vector<LabelCatalogue::FormatEntry> LabelCatalogue::formats(const std::string& manufacturer,
                                                                 const UnitContext& unit,
                                                                 char decimalSeparator) const {
    std::vector<FormatEntry> out;
    // The whole line must match exactly, case included; the first match is used, and "Custom" or
    // an unknown name gives an empty list.
    auto it = std::find(lines_.begin(), lines_.end(), manufacturer);
    if (it == lines_.end()) return out;
    // The format list ends at the first line without ';', which is a blank line or the next
    // manufacturer.
    for (++it; it != lines_.end() && it->find(';') != std::string::npos; ++it) {
        auto rec = parseFormatLine(*it, unit);
        // Lines that do not parse are left out without an error.
        if (!rec) continue;
        // The list text shows name, width and height in the caller's unit, e.g. "name (63,5 x
        // 38,1)"; the raw line is kept for applyFormat.
        out.push_back({rec->name + " (" + formatShortNumber(rec->labelWidth, decimalSeparator) +
                           " x " + formatShortNumber(rec->labelHeight, decimalSeparator) + ")",
                       *it});
    }
    return out;
}

std::optional<LabelFormatRec> LabelCatalogue::parseFormatLine(const std::string& line,
                                                              const UnitContext& unit) {
    std::vector<std::string> f;
    size_t start = 0;
    // Always ten fields: missing or empty ones become "0", and anything after a tenth ';' is
    // ignored.
    for (int i = 0; i < 10; ++i) {
        const size_t semi = line.find(';', start);
        std::string field =
            trim(line.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        f.push_back(field.empty() ? "0" : field);
        start = semi == std::string::npos ? line.size() : semi + 1;
    }
    LabelFormatRec r;
    r.name = f[0];
    std::replace(r.name.begin(), r.name.end(), '_', ' ');
    auto length = [&](const std::string& s) -> std::optional<double> {
        auto cm = parseCommaReal(s);
        if (!cm) return std::nullopt;
        // Centimetres times 100 is tenths of a millimetre: "2,54" is 254 tenths.
        return unit.fromTenths(*cm * 100.0);
    };
    auto top = length(f[1]), left = length(f[2]), width = length(f[3]), height = length(f[4]);
    auto cols = parseInteger(f[5]), rows = parseInteger(f[6]);
    auto vp = length(f[7]), hp = length(f[8]);
    if (!top || !left || !width || !height || !cols || !rows || !vp || !hp) return std::nullopt;
    r.topMargin = *top;
    r.leftMargin = *left;
    r.labelWidth = *width;
    r.labelHeight = *height;
    r.columns = *cols;
    r.rows = *rows;
    // A vertical pitch of 0 means rows with no gap; a horizontal pitch of 0 stays 0 and gives a
    // column space of 0.
    r.verticalPitch = *vp == 0 ? r.labelHeight : *vp;
    r.horizontalPitch = *hp;
    std::string code = toUpperAscii(f[9]).substr(0, 20);
    // An empty code field became "0" above, and it means A4.
    if (code == "0") code = "A4";
    // "A4Q" is A4 in landscape; a lone "Q" is not stripped and is no known code.
    if (code.size() > 1 && code.back() == 'Q') {
        r.landscape = true;
        code.pop_back();
    }
    bool known = false;
    for (const auto& c : kCodes) {
        if (code != c.code) continue;
        known = true;
        r.paperSize = c.paper;
        if (c.paper == kPaperCustom) {
            r.customWidth = unit.fromTenths(c.customWidthMm * 10);
            r.customLength = unit.fromTenths(c.customLengthMm * 10);
        }
    }
    // An unknown paper code is a line we cannot place on a sheet.
    if (!known) return std::nullopt;
    return r;
}

std::optional<SheetGeometry> LabelCatalogue::applyFormat(const std::string& line,
                                                         const UnitContext& unit) {
    auto r = parseFormatLine(line, unit);
    if (!r) return std::nullopt;
    SheetGeometry g;
    g.paperSize = r->paperSize;
    g.landscape = r->landscape;
    if (r->paperSize == kPaperCustom) {
        g.pageWidth = r->customWidth;
        g.pageHeight = r->customLength;
    } else {
        // Standard papers take their millimetre size from the paper table.
        g.pageWidth = unit.fromTenths(paperSize(r->paperSize).widthMm * 10);
        g.pageHeight = unit.fromTenths(paperSize(r->paperSize).lengthMm * 10);
    }
    // Landscape swaps the page sides before the margins are worked out.
    if (r->landscape) std::swap(g.pageWidth, g.pageHeight);
    g.topMargin = r->topMargin;
    g.leftMargin = r->leftMargin;
    // Page height minus top margin, all labels and the gaps between rows: 2970 - 100 - 10 * 270 -
    // 0 * 9 gives 170.
    g.bottomMargin = g.pageHeight - r->topMargin - r->rows * r->labelHeight -
                     (r->verticalPitch - r->labelHeight) * (r->rows - 1);
    g.rightMargin = g.pageWidth - r->leftMargin - r->columns * r->labelWidth -
                    (r->horizontalPitch - r->labelWidth) * (r->columns - 1);
    g.labelWidth = r->labelWidth;
    g.labelHeight = r->labelHeight;
    g.columns = r->columns;
    g.rows = r->rows;
    // A pitch of 0 gives no space between columns or rows.
    g.columnSpace = r->horizontalPitch != 0 ? r->horizontalPitch - r->labelWidth : 0;
    g.rowSpace = r->verticalPitch != 0 ? r->verticalPitch - r->labelHeight : 0;
    return g;
}

}  // namespace kq::labels
