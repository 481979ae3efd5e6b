/*
 * Builds and reads tagged stream values. The of* factories pick the tag a writer uses for each
 * kind. The as* readers accept any tag that can yield the requested type and return nothing
 * otherwise. Equality compares every field, so a reread stream can be checked against its source.
 */
#include "labels/StreamValue.h"

#include <bit>
#include <cstring>

#include "labels/TextUtil.h"

namespace kq::labels {

// Defined here rather than defaulted in the header, where StreamValue is still incomplete when
// CollectionItem is declared.
bool CollectionItem::operator==(const CollectionItem& o) const {
    return order == o.order && properties == o.properties;
}

bool StreamValue::operator==(const StreamValue& o) const {
    return tag == o.tag && integer == o.integer && extended == o.extended && bytes == o.bytes &&
           names == o.names && items == o.items && collection == o.collection;
}

StreamValue StreamValue::ofInteger(std::int64_t v) {
    StreamValue s;
    s.integer = v;
    // E.g. 200 needs Int16 and 40000 needs Int32.
    if (v >= -128 && v <= 127)
        s.tag = ValueTag::Int8;
    else if (v >= -32768 && v <= 32767)
        s.tag = ValueTag::Int16;
    else if (v >= INT32_MIN && v <= INT32_MAX)
        s.tag = ValueTag::Int32;
    else
        s.tag = ValueTag::Int64;
    return s;
}

StreamValue StreamValue::ofBool(bool v) {
    StreamValue s;
    // A bool has no payload; the tag alone carries it.
    s.tag = v ? ValueTag::True : ValueTag::False;
    return s;
}

StreamValue StreamValue::ofString(const std::string& v) {
    StreamValue s;
    // The limit is in bytes: a 300-byte string is tagged LString.
    s.tag = v.size() <= 255 ? ValueTag::String : ValueTag::LString;
    s.bytes = v;
    return s;
}

StreamValue StreamValue::ofIdent(const std::string& v) {
    StreamValue s;
    s.tag = ValueTag::Ident;
    s.bytes = v;
    return s;
}

StreamValue StreamValue::ofReal(double v) {
    StreamValue s;
    s.tag = ValueTag::Extended;
    // Reals are converted to Extended80 on creation, and asReal reads them back through
    // extendedToDouble.
    s.extended = doubleToExtended(v);
    return s;
}

StreamValue StreamValue::ofSet(std::vector<std::string> v) {
    StreamValue s;
    s.tag = ValueTag::Set;
    s.names = std::move(v);
    return s;
}

StreamValue StreamValue::ofBinary(std::string v) {
    StreamValue s;
    s.tag = ValueTag::Binary;
    s.bytes = std::move(v);
    return s;
}

StreamValue StreamValue::ofList(std::vector<StreamValue> v) {
    StreamValue s;
    s.tag = ValueTag::List;
    s.items = std::move(v);
    return s;
}

bool StreamValue::isInteger() const {
    return tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32 ||
           tag == ValueTag::Int64;
}

bool StreamValue::isString() const {
    return tag == ValueTag::String || tag == ValueTag::LString || tag == ValueTag::UTF8String ||
           tag == ValueTag::WString;
}

bool StreamValue::isReal() const {
    return tag == ValueTag::Extended || tag == ValueTag::Double || tag == ValueTag::Single;
}

std::optional<double> StreamValue::asReal() const {
    // Integers widen to double, so a property stored as 12 reads as 12.0.
    if (isInteger()) return static_cast<double>(integer);
    if (tag == ValueTag::Extended) return extendedToDouble(extended);
    // Double and Single keep their raw bytes, which are reinterpreted in host byte order only when
    // the byte count matches, else no value; Currency and Date never convert.
    if (tag == ValueTag::Double && bytes.size() == 8) {
        std::uint64_t b = 0;
        std::memcpy(&b, bytes.data(), 8);
        return std::bit_cast<double>(b);
    }
    if (tag == ValueTag::Single && bytes.size() == 4) {
        std::uint32_t b = 0;
        std::memcpy(&b, bytes.data(), 4);
        return static_cast<double>(std::bit_cast<float>(b));
    }
    return std::nullopt;
}

std::optional<std::int64_t> StreamValue::asInteger() const {
    if (isInteger()) return integer;
    return std::nullopt;
}

std::optional<bool> StreamValue::asBool() const {
    if (tag == ValueTag::True) return true;
    if (tag == ValueTag::False) return false;
    return std::nullopt;
}

std::optional<std::string> StreamValue::asText() const {
    // Short and long strings are returned unchanged; UTF-8 and UTF-16 text is converted, with '?'
    // for characters outside Windows-1252. Idents are not text.
    if (tag == ValueTag::String || tag == ValueTag::LString) return bytes;
    if (tag == ValueTag::UTF8String) return utf8ToCp1252(bytes);
    if (tag == ValueTag::WString) return utf16leToCp1252(bytes);
    return std::nullopt;
}

const StreamValue* StreamComponent::find(const std::string& propertyName) const {
    // The returned pointer refers into properties and is invalidated when that vector changes.
    for (const auto& p : properties)
        if (equalsIgnoreCase(p.name, propertyName)) return &p.value;
    return nullptr;
}

}  // namespace kq::labels
