/*
 * Implements ByteReader's bounds checks and its low-byte-first reads. Each wider read is built
 * from two reads of half the width, so every byte passes through need(), and a short buffer throws
 * LabelsError at the offset where reading stopped.
 */
#include "labels/ByteReader.h"

#include "labels/LabelsError.h"

namespace kq::labels {

void ByteReader::need(std::size_t n) const {
    // The check compares n with the space left rather than computing pos_ + n, so a huge n cannot
    // wrap around. It relies on pos_ never passing the size.
    if (n > data_.size() - pos_)
        throw LabelsError("unexpected end of data at offset " + std::to_string(pos_));
}

std::uint8_t ByteReader::u8() {
    need(1);
    return static_cast<std::uint8_t>(data_[pos_++]);
}

std::uint8_t ByteReader::peek() const {
    need(1);
    return static_cast<std::uint8_t>(data_[pos_]);
}

std::uint16_t ByteReader::u16() {
    // The low byte is read in its own statement first, because two u8() calls inside one
    // expression would have no fixed order.
    std::uint16_t lo = u8();
    return static_cast<std::uint16_t>(lo | (u8() << 8));
}

std::uint32_t ByteReader::u32() {
    std::uint32_t lo = u16();
    return lo | (static_cast<std::uint32_t>(u16()) << 16);
}

std::int64_t ByteReader::i64() {
    std::uint64_t lo = u32();
    return static_cast<std::int64_t>(lo | (static_cast<std::uint64_t>(u32()) << 32));
}

Extended80 ByteReader::extended() {
    need(10);
    Extended80 e;
    for (auto& b : e) b = static_cast<std::uint8_t>(data_[pos_++]);
    return e;
}

std::string ByteReader::bytes(std::size_t n) {
    need(n);
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
}

}  // namespace kq::labels
