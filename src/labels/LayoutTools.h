#pragma once
// The layout tools of the designer: a new empty layout, the standard label
// template, aligning QSO and footer lines, adding missing line fields, the
// derived line counts and the check for elements outside the label.

#include "core/UserInterface.h"
#include "labels/LabelLayout.h"
#include "labels/LayoutTemplate.h"
#include "labels/TextMeasure.h"

namespace kq::labels {

struct LineCounts {
    int qsoLines = 0;     // becomes PriRows
    int footerLines = 0;  // becomes PriBoLN
    bool operator==(const LineCounts&) const = default;
};

class LayoutTools {
  public:
    static void newEmptyLayout(LabelLayout& layout);
    static int countQsoLines(const LabelLayout& layout);
    static int countFooterLines(const LabelLayout& layout);
    static LineCounts counts(const LabelLayout& layout) {
        return {countQsoLines(layout), countFooterLines(layout)};
    }

    // Aligns every QSO and footer line on its line-1 template; returns the
    // recomputed counts.
    static LineCounts adjustLines(LabelLayout& layout);

    // Asks "Overwrite existing layout and create new label layout template?"
    // and builds the template on OK, telling when fewer lines than asked for
    // fit the label; false when cancelled.
    static bool createLayoutTemplate(LabelLayout& layout, core::UserInterface& ui,
                                     const TextMeasure& measure = TextMeasure());
    // The template itself, fitted to the label, without asking (the
    // wizard's Finish action; see LayoutTemplate).
    static LayoutTemplate::Result buildLayoutTemplate(LabelLayout& layout,
                                                      const TextMeasure& measure = TextMeasure());

    // True when fields were added; tells how many were added and deleted.
    static bool addMissingFields(LabelLayout& layout, core::UserInterface& ui);

    // Number of elements outside the label; warns when there are any, and
    // says so when none are and the user asked.
    static int analyzeLayout(const LabelLayout& layout, core::UserInterface& ui,
                             bool requestedByUser);

    // A new label band "Detailband" + the smallest free number, locked.
    static LabelBand newLabelBand(const LabelLayout& layout);
    // The page's QSO and footer line spaces as adjustLines counts them.
    static int qsoLineSpacePixels(const LabelLayout& layout);
    static int footerLineSpacePixels(const LabelLayout& layout);

    // A data field bound to a queue field, named and captioned.
    static LayoutElement newDataField(const LabelLayout& layout,
                                         const std::string& field);
};

}  // namespace kq::labels
