#pragma once
// The logic behind the layout settings wizard: the fields it shows for a
// layout, choosing a catalogue format, a paper or Custom Type, the size
// calculation, and applying everything to the layout on Finish. The window
// only shows this state and forwards the user's actions.
//
// Width and Length always show the page extent across and down as oriented;
// choosing a paper or a format fills them that way, turning the orientation
// exchanges them, and Finish stores a custom paper's fields as they stand.

#include <optional>
#include <string>
#include <vector>

#include "core/UserInterface.h"
#include "labels/LabelCatalogue.h"
#include "labels/LayoutDocument.h"
#include "labels/LayoutSettingsFields.h"
#include "labels/TextMeasure.h"

namespace kq::labels {

class LayoutSettingsWizard {
  public:
    LayoutSettingsWizard(const LabelCatalogue& catalogue, char decimalSeparator);

    // Fills the wizard from the layout; a layout made from a catalogue
    // format gets the catalogue's values again.
    void open(const LabelLayout& layout);
    // Every activation of the window clears the recalculation lock.
    void activate() { fields.recalcLock = false; }

    void selectManufacturer(const std::string& name);
    // Applies formats[index]; false when its line does not parse.
    bool selectFormat(int index);
    void selectPaper(const std::string& displayText);
    void setLandscape(bool landscape);
    // "C&ustom Type" (true) or "&Standard Type" (false).
    void setCustomType(bool custom);
    // Typing into Width or Length makes the label type Custom.
    void widthOrLengthTyped() { setCustomType(true); }
    // The size calculation; a rewritten field switches to Custom Type.
    bool calculateSizes(SizeField sender, core::UserInterface& ui);

    struct FinishActions {
        bool createTemplate = false;
        bool addMissingFields = false;
        bool adjustLines = false;
    };
    // The sheet the three previews draw, from the current fields.
    SheetGeometry previewGeometry() const;

    // "&Finish": marks the layout modified (with its undo snapshot) and
    // applies the fields; then runs the ticked actions.
    void finish(LayoutDocument& document, FinishActions actions, core::UserInterface& ui,
                const TextMeasure& measure = TextMeasure()) const;

    // State the window shows.
    LayoutSettingsFields fields;
    std::vector<std::string> manufacturers;
    std::string manufacturer = "Custom";
    std::vector<LabelCatalogue::FormatEntry> formats;
    int formatIndex = -1;
    bool manufacturerEnabled = false;
    int paperSize = 9;
    bool landscape = false;
    bool widthLengthEnabled = false;
    std::vector<std::string> paperList;  // display texts of 1..27, sorted
    std::vector<std::string> description;
    std::string qsoLines, footerLines, qsoLineSpace, footerLineSpace;
    std::string unitCaption;

  private:
    std::optional<double> readStrict(const std::string& text) const;
    std::string format(double v) const;
    UnitContext unit_;
    const LabelCatalogue& catalogue_;
    char separator_;
};

}  // namespace kq::labels
