/*
 * Parses the binary component stream recursively. readStream checks the four-byte signature and
 * reads one component. readComponent reads an optional flag byte, then the class and name, a
 * property list and child components. readValue decodes one tagged value. Every list in the format
 * ends in a zero byte, which the loops detect by peeking and then consume. All reads go through
 * the shared ByteReader, so a stream cut short throws LabelsError, and the depth passed down
 * limits recursion.
 */
#include "labels/ComponentStreamReader.h"

#include "labels/LabelsError.h"

namespace kq::labels {

namespace {
// Each nested component or value adds one level, and passing 64 levels throws before deep input
// can exhaust the stack.
constexpr int kMaxDepth = 64;
}

StreamComponent ComponentStreamReader::readStream() {
    if (in_.bytes(4) != "TPF0") throw LabelsError("component stream signature TPF0 missing");
    return readComponent(0);
}

std::vector<StreamComponent> ComponentStreamReader::readStreamList() {
    std::vector<StreamComponent> list;
    while (in_.peek() != 0) list.push_back(readStream());
    in_.u8();
    return list;
}

StreamComponent ComponentStreamReader::readComponent(int depth) {
    if (depth > kMaxDepth) throw LabelsError("component nesting too deep");
    StreamComponent c;
    // A byte whose high four bits are all set is a flag prefix, not a class-name length; only its
    // low four bits are kept.
    if ((in_.peek() & 0xF0) == 0xF0) {
        c.filerFlags = in_.u8() & 0x0F;
        // Flag bit 0x02 means an integer position value comes before the class name.
        if (c.filerFlags & 0x02) {
            StreamValue pos = readValue(depth + 1);
            if (!pos.isInteger()) throw LabelsError("child position is not an integer");
            c.childPos = pos;
        }
    }
    c.className = in_.shortString();
    if (c.className.empty()) throw LabelsError("component without class name");
    c.name = in_.shortString();
    while (in_.peek() != 0) {
        StreamProperty p;
        p.name = in_.shortString();
        p.value = readValue(depth + 1);
        c.properties.push_back(std::move(p));
    }
    in_.u8();
    while (in_.peek() != 0) c.children.push_back(readComponent(depth + 1));
    in_.u8();
    return c;
}

StreamValue ComponentStreamReader::readValue(int depth) {
    if (depth > kMaxDepth) throw LabelsError("value nesting too deep");
    StreamValue v;
    const std::uint8_t tag = in_.u8();
    // Any tag numerically above ValueTag::Double is refused before the cast, since the size of its
    // payload could not be known.
    if (tag > static_cast<std::uint8_t>(ValueTag::Double))
        throw LabelsError("unknown value tag " + std::to_string(tag));
    v.tag = static_cast<ValueTag>(tag);
    switch (v.tag) {
        case ValueTag::Null:
        case ValueTag::False:
        case ValueTag::True:
        case ValueTag::Nil:
            break;
        case ValueTag::List:
            while (in_.peek() != 0) v.items.push_back(readValue(depth + 1));
            in_.u8();
            break;
        case ValueTag::Int8:
            v.integer = static_cast<std::int8_t>(in_.u8());
            break;
        case ValueTag::Int16:
            v.integer = in_.i16();
            break;
        case ValueTag::Int32:
            v.integer = in_.i32();
            break;
        case ValueTag::Int64:
            v.integer = in_.i64();
            break;
        case ValueTag::Extended:
            v.extended = in_.extended();
            break;
        case ValueTag::String:
        case ValueTag::Ident:
            v.bytes = in_.shortString();
            break;
        case ValueTag::Binary:
        case ValueTag::LString:
        case ValueTag::UTF8String:
            v.bytes = in_.bytes(in_.u32());
            break;
        case ValueTag::WString: {
            const std::uint32_t units = in_.u32();
            // Units are compared against half the remaining bytes, so the length is checked before
            // doubling; four units need eight bytes.
            if (units > in_.remaining() / 2) throw LabelsError("wide string longer than the data");
            v.bytes = in_.bytes(std::size_t{units} * 2);
            break;
        }
        case ValueTag::Set:
            // The names end at an empty short string, that is, a lone zero length byte.
            for (std::string name = in_.shortString(); !name.empty(); name = in_.shortString())
                v.names.push_back(name);
            break;
        case ValueTag::Collection:
            while (in_.peek() != 0) {
                CollectionItem item;
                // An item may start with an integer order value; otherwise the List tag byte comes
                // at once. In either case that List byte must be present.
                if (in_.peek() != static_cast<std::uint8_t>(ValueTag::List)) {
                    StreamValue order = readValue(depth + 1);
                    if (!order.isInteger()) throw LabelsError("collection order is not an integer");
                    item.order.push_back(order);
                }
                if (in_.u8() != static_cast<std::uint8_t>(ValueTag::List))
                    throw LabelsError("collection item without list marker");
                while (in_.peek() != 0) {
                    StreamProperty p;
                    p.name = in_.shortString();
                    p.value = readValue(depth + 1);
                    item.properties.push_back(std::move(p));
                }
                in_.u8();
                v.collection.push_back(std::move(item));
            }
            in_.u8();
            break;
        case ValueTag::Single:
            v.bytes = in_.bytes(4);
            break;
        case ValueTag::Currency:
        case ValueTag::Date:
        case ValueTag::Double:
            v.bytes = in_.bytes(8);
            break;
    }
    return v;
}

}  // namespace kq::labels
