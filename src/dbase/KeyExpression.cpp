/*
 * Parses a "+"-joined list of character field names into parts that hold each field's byte offset
 * and width in a record, then builds a key by copying those record bytes end to end, unchanged.
 */
#include "dbase/KeyExpression.h"

#include <algorithm>
#include <cstring>

#include "dbase/AsciiTextInternal.h"
#include "dbase/Error.h"

namespace kq::dbase {

KeyExpression::KeyExpression(const std::string& text, const std::vector<FieldDef>& fields,
                             const std::vector<int>& offsets, const std::string& file) {
    std::size_t start = 0;
    while (true) {
        std::size_t plus = text.find('+', start);
        // Each piece is trimmed and upper-cased, so " name + city " matches NAME and CITY; an
        // empty piece, as after a trailing "+", matches no field and throws.
        const std::string name = detail::asciiUpper(detail::trim(std::string_view(text).substr(
            start, plus == std::string::npos ? std::string::npos : plus - start)));
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const FieldDef& f) { return f.name == name; });
        if (it == fields.end())
            throw Error(ErrorKind::NoIndex, file,
                        "key expression \"" + text + "\": no field \"" + name + "\"");
        if (it->type != FieldType::Character)
            throw Error(
                ErrorKind::NoIndex, file,
                "key expression \"" + text + "\": field " + name + " is not a character field");
        const auto i = static_cast<std::size_t>(it - fields.begin());
        // offsets runs in step with fields and gives each field's start within the record.
        parts_.push_back(Part{name, offsets[i], it->width});
        length_ += it->width;
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    // The limit applies to the sum of the widths: fields of 60 and 50 give 110 and are refused.
    if (length_ > 100)
        throw Error(ErrorKind::NoIndex, file,
                    "key expression \"" + text + "\" is longer than 100 characters");
}

void KeyExpression::build(const char* record, char* key) const {
    for (const auto& p : parts_) {
        // key must have room for length() bytes, and record must hold every part's offset plus
        // width.
        std::memcpy(key, record + p.offset, static_cast<std::size_t>(p.width));
        key += p.width;
    }
}

std::string KeyExpression::build(const char* record) const {
    std::string key(static_cast<std::size_t>(length_), ' ');
    build(record, key.data());
    return key;
}

std::string KeyExpression::singleField() const {
    return parts_.size() == 1 ? parts_[0].field : std::string();
}

}  // namespace kq::dbase
