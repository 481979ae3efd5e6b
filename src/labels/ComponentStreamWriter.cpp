/*
 * Serialises a StreamComponent tree as the mirror image of the reader. It writes the signature,
 * then for each component the optional flag byte and position, the class, name and properties, a
 * zero byte, the children and another zero byte. Values are written tag first with the payload
 * that tag implies, so a tree read by ComponentStreamReader is written back in the same layout.
 */
#include "labels/ComponentStreamWriter.h"

namespace kq::labels {

void ComponentStreamWriter::writeStream(const StreamComponent& root) {
    out_.bytes("TPF0");
    writeComponent(root);
}

void ComponentStreamWriter::writeComponent(const StreamComponent& c) {
    if (c.filerFlags != 0) {
        // filerFlags must fit in the low four bits to come back unchanged, because the reader
        // keeps only those bits after finding the 0xF0 nibble.
        out_.u8(static_cast<std::uint8_t>(0xF0 | c.filerFlags));
        if ((c.filerFlags & 0x02) && c.childPos) writeValue(*c.childPos);
    }
    out_.shortString(c.className);
    out_.shortString(c.name);
    for (const auto& p : c.properties) {
        out_.shortString(p.name);
        writeValue(p.value);
    }
    out_.u8(0);
    for (const auto& child : c.children) writeComponent(child);
    out_.u8(0);
}

void ComponentStreamWriter::writeValue(const StreamValue& v) {
    out_.u8(static_cast<std::uint8_t>(v.tag));
    switch (v.tag) {
        case ValueTag::Null:
        case ValueTag::False:
        case ValueTag::True:
        case ValueTag::Nil:
            break;
        case ValueTag::List:
            for (const auto& item : v.items) writeValue(item);
            out_.u8(0);
            break;
        case ValueTag::Int8:
            // Narrow tags keep only the low bits and the reader sign-extends them, so -1 stored as
            // Int8 writes 0xFF and reads back as -1.
            out_.u8(static_cast<std::uint8_t>(v.integer));
            break;
        case ValueTag::Int16:
            out_.u16(static_cast<std::uint16_t>(v.integer));
            break;
        case ValueTag::Int32:
            out_.u32(static_cast<std::uint32_t>(v.integer));
            break;
        case ValueTag::Int64:
            out_.i64(v.integer);
            break;
        case ValueTag::Extended:
            out_.extended(v.extended);
            break;
        case ValueTag::String:
        case ValueTag::Ident:
            out_.shortString(v.bytes);
            break;
        case ValueTag::Binary:
        case ValueTag::LString:
        case ValueTag::UTF8String:
            out_.u32(static_cast<std::uint32_t>(v.bytes.size()));
            out_.bytes(v.bytes);
            break;
        case ValueTag::WString:
            // The count is in two-byte units and bytes holds the raw pairs, so six bytes write a
            // count of 3.
            out_.u32(static_cast<std::uint32_t>(v.bytes.size() / 2));
            out_.bytes(v.bytes);
            break;
        case ValueTag::Set:
            for (const auto& n : v.names) out_.shortString(n);
            out_.u8(0);
            break;
        case ValueTag::Collection:
            // Each item writes its order values, then the List tag byte, then its properties and a
            // zero byte; a further zero byte closes the whole collection.
            for (const auto& item : v.collection) {
                for (const auto& o : item.order) writeValue(o);
                out_.u8(static_cast<std::uint8_t>(ValueTag::List));
                for (const auto& p : item.properties) {
                    out_.shortString(p.name);
                    writeValue(p.value);
                }
                out_.u8(0);
            }
            out_.u8(0);
            break;
        case ValueTag::Single:
        case ValueTag::Currency:
        case ValueTag::Date:
        case ValueTag::Double:
            // The 4- or 8-byte payload kept by the reader is copied as it is, with no length in
            // front.
            out_.bytes(v.bytes);
            break;
    }
}

}  // namespace kq::labels
