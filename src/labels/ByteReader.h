#pragma once
// Bounds-checked little-endian reading of a byte buffer; every overrun throws
// LabelsError so that a truncated file can never be read past its end.

#include <cstdint>
#include <string>
#include <string_view>

#include "labels/Extended80.h"

namespace kq::labels {

class ByteReader {
  public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64();
    Extended80 extended();
    std::string bytes(std::size_t n);
    std::string shortString() { return bytes(u8()); }
    std::uint8_t peek() const;
    void skip(std::size_t n) { bytes(n); }

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }

  private:
    void need(std::size_t n) const;
    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace kq::labels
