#pragma once
// One value of a binary component stream ("TPF0"), kept with its tag so that
// a stream read and written again gives the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "labels/Extended80.h"

namespace kq::labels {

enum class ValueTag : std::uint8_t {
    Null = 0x00,
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    Binary = 0x0A,
    Set = 0x0B,
    LString = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    Single = 0x0F,
    Currency = 0x10,
    Date = 0x11,
    WString = 0x12,
    Int64 = 0x13,
    UTF8String = 0x14,
    Double = 0x15,
};

struct StreamProperty;
struct StreamValue;

struct CollectionItem {
    std::vector<StreamValue> order;  // empty, or the one order integer
    std::vector<StreamProperty> properties;
    bool operator==(const CollectionItem&) const;
};

struct StreamValue {
    ValueTag tag = ValueTag::Null;
    std::int64_t integer = 0;        // Int8..Int64
    Extended80 extended{};           // Extended
    std::string bytes;               // strings, idents, binary, raw Single/Currency/Date/Double
    std::vector<std::string> names;  // Set
    std::vector<StreamValue> items;  // List
    std::vector<CollectionItem> collection;

    // The writer's choice for each kind: smallest integer tag, vaString up to
    // 255 bytes, vaExtended for reals.
    static StreamValue ofInteger(std::int64_t v);
    static StreamValue ofBool(bool v);
    static StreamValue ofString(const std::string& v);
    static StreamValue ofIdent(const std::string& v);
    static StreamValue ofReal(double v);
    static StreamValue ofSet(std::vector<std::string> v);
    static StreamValue ofBinary(std::string v);
    static StreamValue ofList(std::vector<StreamValue> v);

    bool isInteger() const;
    bool isString() const;
    bool isReal() const;
    // Readers are tolerant: an integer where a real is expected, any string tag.
    std::optional<double> asReal() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<bool> asBool() const;
    std::optional<std::string> asText() const;

    bool operator==(const StreamValue&) const;
};

struct StreamProperty {
    std::string name;
    StreamValue value;
    bool operator==(const StreamProperty&) const = default;
};

struct StreamComponent {
    std::uint8_t filerFlags = 0;  // bits of ffInherited, ffChildPos, ffInline
    std::optional<StreamValue> childPos;
    std::string className;
    std::string name;
    std::vector<StreamProperty> properties;
    std::vector<StreamComponent> children;

    // First property of that name (case-insensitive), or null.
    const StreamValue* find(const std::string& propertyName) const;
    bool operator==(const StreamComponent&) const = default;
};

}  // namespace kq::labels
