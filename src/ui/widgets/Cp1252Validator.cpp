#include "ui/widgets/Cp1252Validator.h"

#include "ui/widgets/QtText.h"

namespace kq::ui {

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    for (QChar c : input)
        if (c.unicode() < 0x20) return Invalid;  // a line break would split the ini line
    return fromCp1252(toCp1252(input)) == input ? Acceptable : Invalid;
}

}  // namespace kq::ui
