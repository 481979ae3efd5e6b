/*
 * Holds the wizard's state as texts in the layout's unit and moves it between a layout, catalogue
 * formats, the paper table and the size calculator. open fills the fields, the select and set
 * calls rewrite them, calculateSizes recomputes sizes, and finish parses the texts back into the
 * page. recalcLock is set by open, by format selection and by choosing Standard Type, and is
 * cleared by activate; while it is set, calculateSizes does nothing. unit_ carries the orientation
 * and follows landscape.
 */
#include "labels/LayoutSettingsWizard.h"

#include <algorithm>
#include <cstdlib>

#include "labels/PaperTable.h"
#include "labels/SizeCalculator.h"
#include "labels/TextUtil.h"

namespace kq::labels {

LayoutSettingsWizard::LayoutSettingsWizard(const LabelCatalogue& catalogue, char decimalSeparator)
    : catalogue_(catalogue), separator_(decimalSeparator) {
    // Index 0 is left out, and sorting by display text breaks index order, so selectPaper maps a
    // text back to its index.
    for (int i = 1; i < kPaperCount; ++i) paperList.push_back(kq::labels::paperSize(i).displayText);
    std::sort(paperList.begin(), paperList.end());
}

std::string LayoutSettingsWizard::format(double v) const { return formatFixed(v, 2, separator_); }

// Accepts only text that strtod consumes whole after trimming and mapping the separator to '.';
// with ',' both "12,5" and "12.5" give 12.5, while "12x" or "" give nullopt.
std::optional<double> LayoutSettingsWizard::readStrict(const std::string& raw) const {
    std::string s = trim(raw);
    for (auto& c : s)
        if (c == separator_) c = '.';
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

void LayoutSettingsWizard::open(const LabelLayout& layout) {
    // Taken first because every len() below converts through it.
    unit_ = layout.unitContext();
    // Keeps the programmatic fills below from triggering calculateSizes until activate.
    fields.recalcLock = true;
    manufacturers = catalogue_.manufacturers();
    manufacturer = "Custom";
    formats.clear();
    formatIndex = -1;
    unitCaption = kq::labels::unitCaption(layout.Units);
    const PageSettings& p = layout.Page;
    description = layout.Description;
    landscape = p.orientation() == Orientation::Landscape;
    paperSize = p.paperSize();
    auto len = [&](double tenths) { return format(unit_.fromTenths(tenths)); };
    fields[SizeField::Width] = len(p.width());
    fields[SizeField::Length] = len(p.length());
    fields[SizeField::TopMargin] = len(p.TopMargin);
    fields[SizeField::BottomMargin] = len(p.BottomMargin);
    fields[SizeField::LeftMargin] = len(p.LeftMargin);
    fields[SizeField::RightMargin] = len(p.RightMargin);
    fields[SizeField::ColumnSpace] = len(p.ColumnSpace);
    fields[SizeField::RowSpace] = len(p.RowSpace);
    fields[SizeField::LabelWidth] = len(p.labelWidth());
    fields[SizeField::LabelHeight] = len(p.labelHeight());
    fields[SizeField::Columns] = std::to_string(p.columns());
    fields[SizeField::Rows] = std::to_string(p.rows());
    // A single column or row has no spacing to edit.
    fields.columnSpaceEnabled = p.columns() != 1;
    fields.rowSpaceEnabled = p.rows() != 1;
    qsoLines = std::to_string(p.QSOLines);
    footerLines = std::to_string(p.FooterLines);
    qsoLineSpace = len(p.QSOLineSpace);
    footerLineSpace = len(p.FooterLineSpace);
    setCustomType(p.paperSize() == kPaperCustom);
    widthLengthEnabled = paperSize == kPaperCustom;

    // Tries only the first manufacturer matching LabelName, ignoring case; a matching LabelType
    // then lets the catalogue values overwrite the fields read above. With no matching type, the
    // manufacturer stays chosen with formatIndex -1.
    for (const auto& m : manufacturers) {
        if (m == "Custom" || !equalsIgnoreCase(m, p.LabelName)) continue;
        selectManufacturer(m);
        for (size_t i = 0; i < formats.size(); ++i)
            if (equalsIgnoreCase(formats[i].display, p.LabelType)) {
                setCustomType(false);
                selectFormat(static_cast<int>(i));
                break;
            }
        break;
    }
}

void LayoutSettingsWizard::selectManufacturer(const std::string& name) {
    manufacturer = name;
    formatIndex = -1;
    formats.clear();
    if (name != "Custom") formats = catalogue_.formats(name, unit_, separator_);
}

// Custom or an out-of-range index returns false and changes nothing.
bool LayoutSettingsWizard::selectFormat(int index) {
    if (manufacturer == "Custom" || index < 0 || index >= static_cast<int>(formats.size()))
        return false;
    // The old lock is restored only when the line fails to parse; on success the lock stays set so
    // these rewrites do not trigger recalculation.
    const bool lock = fields.recalcLock;
    fields.recalcLock = true;
    auto g = LabelCatalogue::applyFormat(formats[index].line, unit_);
    if (!g) {
        fields.recalcLock = lock;
        return false;
    }
    formatIndex = index;
    paperSize = g->paperSize;
    widthLengthEnabled = paperSize == kPaperCustom;
    landscape = g->landscape;
    // Later conversions through unit_ use the format's orientation.
    unit_.landscape = landscape;
    fields[SizeField::Width] = format(g->pageWidth);
    fields[SizeField::Length] = format(g->pageHeight);
    fields[SizeField::TopMargin] = format(g->topMargin);
    fields[SizeField::LeftMargin] = format(g->leftMargin);
    fields[SizeField::BottomMargin] = format(g->bottomMargin);
    fields[SizeField::RightMargin] = format(g->rightMargin);
    fields[SizeField::LabelWidth] = format(g->labelWidth);
    fields[SizeField::LabelHeight] = format(g->labelHeight);
    fields[SizeField::Columns] = std::to_string(g->columns);
    fields[SizeField::Rows] = std::to_string(g->rows);
    fields[SizeField::ColumnSpace] = format(g->columnSpace);
    fields[SizeField::RowSpace] = format(g->rowSpace);
    fields.columnSpaceEnabled = g->columns != 1;
    fields.rowSpaceEnabled = g->rows != 1;
    return true;
}

// An unknown text does nothing; Custom keeps the typed sizes. Otherwise millimetres ×10 become
// tenths, then the unit, and are swapped in landscape, so 210×297 mm shows Width 297 mm and Length
// 210 mm.
void LayoutSettingsWizard::selectPaper(const std::string& displayText) {
    auto index = paperIndexByDisplayText(displayText);
    if (!index) return;
    paperSize = *index;
    widthLengthEnabled = paperSize == kPaperCustom;
    if (paperSize == kPaperCustom) return;
    double w = unit_.fromTenths(kq::labels::paperSize(paperSize).widthMm * 10);
    double l = unit_.fromTenths(kq::labels::paperSize(paperSize).lengthMm * 10);
    if (landscape) std::swap(w, l);
    fields[SizeField::Width] = format(w);
    fields[SizeField::Length] = format(l);
}

void LayoutSettingsWizard::setLandscape(bool value) {
    // Same value returns early so the texts are not swapped twice; swapping keeps typed values
    // rather than recomputing them.
    if (value == landscape) return;
    landscape = value;
    unit_.landscape = value;
    std::swap(fields[SizeField::Width], fields[SizeField::Length]);
}

void LayoutSettingsWizard::setCustomType(bool custom) {
    fields.customType = custom;
    manufacturerEnabled = !custom;
    // Custom drops any catalogue choice; Standard locks recalculation.
    if (custom) {
        manufacturer = "Custom";
        formats.clear();
        formatIndex = -1;
    } else {
        fields.recalcLock = true;
    }
}

bool LayoutSettingsWizard::calculateSizes(SizeField sender, core::UserInterface& ui) {
    // While locked, returns false and changes nothing; a rewrite by the calculator makes the type
    // Custom and drops any format.
    if (fields.recalcLock) return false;
    const bool rewritten = SizeCalculator(unit_, separator_).calculateSizes(fields, sender, ui);
    if (rewritten) setCustomType(true);
    return rewritten;
}

// Values stay in the layout unit; column and row counts are cut toward zero.
SheetGeometry LayoutSettingsWizard::previewGeometry() const {
    const SizeCalculator read(unit_, separator_);
    auto v = [&](SizeField f) { return read.readNumber(fields[f]); };
    SheetGeometry g;
    g.paperSize = paperSize;
    g.landscape = landscape;
    g.pageWidth = v(SizeField::Width);
    g.pageHeight = v(SizeField::Length);
    g.topMargin = v(SizeField::TopMargin);
    g.bottomMargin = v(SizeField::BottomMargin);
    g.leftMargin = v(SizeField::LeftMargin);
    g.rightMargin = v(SizeField::RightMargin);
    g.labelWidth = v(SizeField::LabelWidth);
    g.labelHeight = v(SizeField::LabelHeight);
    g.columns = static_cast<int>(v(SizeField::Columns));
    g.rows = static_cast<int>(v(SizeField::Rows));
    g.columnSpace = v(SizeField::ColumnSpace);
    g.rowSpace = v(SizeField::RowSpace);
    return g;
}

void LayoutSettingsWizard::finish(LayoutDocument& document, FinishActions actions,
                                  core::UserInterface& ui, const TextMeasure& measure) const {
    // Done before any change, so the snapshot holds the old layout.
    document.markModified();
    LabelLayout& layout = document.layout;
    PageSettings& p = layout.Page;
    layout.ReportTitle.clear();
    layout.Description = description;
    p.setOrientation(landscape ? Orientation::Landscape : Orientation::Portrait);
    p.setPaperSize(paperSize);
    // Taken after orientation and paper are set, so conversions use the new orientation.
    const UnitContext unit = layout.unitContext();
    // A field that fails readStrict leaves its page value as it was.
    auto length = [&](SizeField f, auto set) {
        if (auto v = readStrict(fields[f])) set(unit.toTenths(*v));
    };
    auto text = [&](const std::string& s, auto set) {
        if (auto v = readStrict(s)) set(*v);
    };
    // A standard paper's size comes from setPaperSize, so only Custom writes the typed Width and
    // Length.
    if (paperSize == kPaperCustom) {
        length(SizeField::Width, [&](double t) { p.setWidth(t); });
        length(SizeField::Length, [&](double t) { p.setLength(t); });
    }
    length(SizeField::TopMargin, [&](double t) { p.TopMargin = t; });
    length(SizeField::LeftMargin, [&](double t) { p.LeftMargin = t; });
    length(SizeField::RightMargin, [&](double t) { p.RightMargin = t; });
    length(SizeField::BottomMargin, [&](double t) { p.BottomMargin = t; });
    length(SizeField::ColumnSpace, [&](double t) { p.ColumnSpace = t; });
    // Counts are cut toward zero, so "3,7" becomes 3 columns.
    text(fields[SizeField::Columns], [&](double v) { p.setColumns(static_cast<int>(v)); });
    length(SizeField::RowSpace, [&](double t) { p.RowSpace = t; });
    text(fields[SizeField::Rows], [&](double v) { p.setRows(static_cast<int>(v)); });
    // Counts outside 0..18 QSO lines or 0..9 footer lines are ignored.
    text(qsoLines, [&](double v) {
        if (v >= 0 && v <= 18) p.QSOLines = static_cast<std::uint16_t>(v);
    });
    text(footerLines, [&](double v) {
        if (v >= 0 && v <= 9) p.FooterLines = static_cast<std::uint16_t>(v);
    });
    text(qsoLineSpace, [&](double v) { p.QSOLineSpace = unit.toTenths(v); });
    text(footerLineSpace, [&](double v) { p.FooterLineSpace = unit.toTenths(v); });
    p.LabelName = manufacturer;
    // Without a chosen format, LabelType keeps its old value.
    if (formatIndex >= 0) p.LabelType = formats[formatIndex].display;
    // Fitted after every page value is set and before the actions, which build on the band.
    layout.fitBandToLabel();

    if (actions.createTemplate) {
        const std::string fewer =
            LayoutTemplate::fewerLinesMessage(LayoutTools::buildLayoutTemplate(layout, measure));
        // Shown only when fewer lines fit than were asked.
        if (!fewer.empty()) ui.information(fewer);
    }
    if (actions.addMissingFields) LayoutTools::addMissingFields(layout, ui);
    if (actions.adjustLines) LayoutTools::adjustLines(layout);
}

}  // namespace kq::labels
