#pragma once
// The standard label template, fitted to its label. Its rows stay in their
// order and never overlap: "To Radio:" with the manager, the own call's
// confirmation with the QSO partner's call, the column headings, the QSO
// lines, the footer lines and the thanks. A label large enough gets the
// template at the layout font's own size; a smaller one gets smaller print,
// a narrow one the partner's call on a row of its own, and where even that
// is too large the thanks go first, then footer lines, then QSO lines.
// Positions grow with the zoom like the text they hold.

#include <string>

#include "labels/LabelLayout.h"
#include "labels/TextMeasure.h"

namespace kq::labels {

class LayoutTemplate {
  public:
    struct Result {
        int qsoLinesAsked = 0, qsoLines = 0;
        int footerLinesAsked = 0, footerLines = 0;
        int fontSize = 0;  // of the layout, and so of the lines
        bool fits = true;  // false only for labels below every size tried
    };

    // Replaces the label band with the template; the page settings take the
    // line counts made.
    static Result build(LabelLayout& layout, const TextMeasure& measure);
    // What to tell the user when fewer lines were made than asked for; "".
    static std::string fewerLinesMessage(const Result& result);
};

}  // namespace kq::labels
