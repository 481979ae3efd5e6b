/*
 * Appends integers byte by byte, low byte first, along with raw ten-byte extended values and
 * length-prefixed strings, into one std::string that data() exposes for reading or for taking
 * over.
 */
#pragma once
// Little-endian writing into a growing byte string.

#include <cstdint>
#include <string>
#include <string_view>

#include "labels/Extended80.h"

namespace kq::labels {

class ByteWriter {
  public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i64(std::int64_t v) {
        u32(static_cast<std::uint32_t>(v));
        // The shift is done on an unsigned copy, so the high half carries no sign extension; -1
        // writes eight 0xFF bytes.
        u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    }
    void extended(const Extended80& e) { out_.append(reinterpret_cast<const char*>(e.data()), 10); }
    void bytes(std::string_view s) { out_.append(s); }
    // One length byte and at most 255 bytes.
    void shortString(std::string_view s) {
        // Longer text is cut rather than refused, so a 300-byte string is written as a length byte
        // of 255 followed by 255 bytes.
        if (s.size() > 255) s = s.substr(0, 255);
        u8(static_cast<std::uint8_t>(s.size()));
        bytes(s);
    }
    const std::string& data() const { return out_; }
    std::string& data() { return out_; }

  private:
    std::string out_;
};

}  // namespace kq::labels
