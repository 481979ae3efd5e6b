/*
 * Keeps the wizard's size fields consistent. Every field is read as text and converted to pixels.
 * The fields that depend on the one just changed (sender) are recomputed, converted back and
 * written only when they differ by 0.005 or more. Margins drive label sizes, label sizes drive
 * spacing, and spacing and counts drive label sizes.
 */
#include "labels/SizeCalculator.h"

#include <cmath>
#include <cstdlib>

#include "labels/TextUtil.h"

namespace kq::labels {

namespace {
// Every SizeField up to RowSpace counts as a length, so the enum's order decides which fields are
// reformatted.
bool isLength(SizeField f) { return static_cast<int>(f) <= static_cast<int>(SizeField::RowSpace); }
bool isMargin(SizeField f) {
    return f == SizeField::TopMargin || f == SizeField::BottomMargin ||
           f == SizeField::LeftMargin || f == SizeField::RightMargin;
}
}  // namespace

double SizeCalculator::readNumber(const std::string& raw) const {
    std::string s = trim(raw);
    if (s.empty() || s == "." || s == "-") return 0;
    // The locale separator becomes '.', so with ',' the text "12,5" reads as 12.5; trailing text
    // such as "12x" reads as 0.
    for (auto& c : s)
        if (c == separator_) c = '.';
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return 0;
    return v;
}

std::string SizeCalculator::format(double v) const { return formatFixed(v, 2, separator_); }

double SizeCalculator::toPixels(double v) const {
    // The copy switched to pixels keeps the context's other settings, so both conversions pass
    // through tenths of a millimetre.
    UnitContext px = unit_;
    px.unit = LengthUnit::Pixels;
    return px.fromTenths(unit_.toTenths(v));
}

double SizeCalculator::fromPixels(double p) const {
    UnitContext px = unit_;
    px.unit = LengthUnit::Pixels;
    return unit_.fromTenths(px.toTenths(p));
}

bool SizeCalculator::calculateSizes(LayoutSettingsFields& f, SizeField sender,
                                    core::UserInterface& ui) const {
    if (f.recalcLock) return false;
    // The edited field is rewritten in two-decimal form, e.g. "5" becomes "5.00", even when a
    // check below then fails.
    if (isLength(sender)) f[sender] = format(readNumber(f[sender]));

    const double W = toPixels(readNumber(f[SizeField::Width]));
    const double L = toPixels(readNumber(f[SizeField::Length]));
    const double T = toPixels(readNumber(f[SizeField::TopMargin]));
    const double B = toPixels(readNumber(f[SizeField::BottomMargin]));
    const double Le = toPixels(readNumber(f[SizeField::LeftMargin]));
    const double R = toPixels(readNumber(f[SizeField::RightMargin]));
    const double LW = toPixels(readNumber(f[SizeField::LabelWidth]));
    const double LH = toPixels(readNumber(f[SizeField::LabelHeight]));
    // An empty count field would divide by zero: it counts as one label.
    const int C = std::max(1, static_cast<int>(readNumber(f[SizeField::Columns])));
    const int N = std::max(1, static_cast<int>(readNumber(f[SizeField::Rows])));
    const double CS = toPixels(readNumber(f[SizeField::ColumnSpace]));
    const double RS = toPixels(readNumber(f[SizeField::RowSpace]));

    bool rewritten = false;
    auto put = [&](SizeField field, double px) {
        // Negative or near-zero results are written as 0; a change under 0.005 in field units is
        // ignored, so rounding noise does not mark the type as custom.
        if (px <= 0.01) px = 0;
        const double value = fromPixels(px);
        if (std::fabs(value - readNumber(f[field])) < 0.005) return;
        f[field] = format(value);
        rewritten = true;
    };
    // E.g. width 210 with no margins or spacing over 3 columns gives (210 - 0 - 0 - 2 * 0) / 3 =
    // 70 per label.
    const double newLW = (W - Le - R - (C - 1) * CS) / C;
    const double newLH = (L - T - B - (N - 1) * RS) / N;

    if (isMargin(sender)) {
        if (T + B >= L || Le + R >= W) {
            ui.error("Error: Margins greater than page size!");
            return false;
        }
        put(SizeField::LabelWidth, newLW);
        put(SizeField::LabelHeight, newLH);
    } else if (sender == SizeField::LabelWidth || sender == SizeField::LabelHeight) {
        // One column or row has no spacing; 3 labels of 70 across 210 with no margins give (210 -
        // 210) / 2 = 0.
        put(SizeField::ColumnSpace, C >= 2 ? (W - Le - R - C * LW) / (C - 1) : 0);
        put(SizeField::RowSpace, N >= 2 ? (L - T - B - N * LH) / (N - 1) : 0);
    } else if (sender == SizeField::ColumnSpace || sender == SizeField::RowSpace) {
        if (newLW <= 1) {
            ui.error("Error: Space greater than label size!");
            return false;
        }
        put(SizeField::LabelWidth, newLW);
        if (newLH <= 1) {
            ui.error("Error: Space greater than label size!");
            return false;
        }
        put(SizeField::LabelHeight, newLH);
    } else if (sender == SizeField::Columns || sender == SizeField::Rows) {
        // Spacing fields are enabled only for more than one label; a single count forces that
        // spacing to 0, and this alone does not count as a rewrite.
        f.columnSpaceEnabled = C != 1;
        f.rowSpaceEnabled = N != 1;
        double cs = CS, rs = RS;
        if (C == 1) {
            f[SizeField::ColumnSpace] = format(0);
            cs = 0;
        }
        if (N == 1) {
            f[SizeField::RowSpace] = format(0);
            rs = 0;
        }
        put(SizeField::LabelWidth, (W - Le - R - (C - 1) * cs) / C);
        put(SizeField::LabelHeight, (L - T - B - (N - 1) * rs) / N);
    }
    if (rewritten) f.customType = true;
    return rewritten;
}

}  // namespace kq::labels
