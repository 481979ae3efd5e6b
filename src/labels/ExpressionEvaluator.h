#pragma once
// The expression language of expression elements: queue field names, text
// constants in single quotes, numbers, + - * /, comparisons, AND OR NOT and
// the functions a label needs (COPY, UPPER, LOWER, PRETTY, TRIM, IF, STR,
// LENGTH, DATE, TIME, FORMATNUMERIC, INT). Evaluated against one record.

#include <functional>
#include <string>
#include <variant>

#include "core/UserInterface.h"
#include "labels/QueueRecord.h"

namespace kq::labels {

using ExprValue = std::variant<std::string, double, bool>;

struct ExprClock {
    // Today's date and the time of day as printed; the defaults read the clock.
    std::function<std::string()> date;
    std::function<std::string()> time;
};

class ExpressionEvaluator {
  public:
    // Throws LabelsError naming the expression and what failed.
    static ExprValue evaluate(const std::string& expression, const QueueRecord& record,
                              const ExprClock& clock = {});
    // The printed form of the value: numbers without trailing zeros,
    // booleans as "True"/"False".
    static std::string toText(const ExprValue& v);
    // evaluate + toText; an expression that fails prints nothing.
    static std::string printedText(const std::string& expression, const QueueRecord& record,
                                   const ExprClock& clock = {});
    // The expression dialog's "&Validate": shows the result or the error.
    static bool validate(const std::string& expression, const QueueRecord& record,
                         core::UserInterface& ui, const ExprClock& clock = {});
};

}  // namespace kq::labels
