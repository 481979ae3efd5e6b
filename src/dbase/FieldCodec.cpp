/*
 * Converts between a field's stored bytes and the text callers see. toText dispatches on FieldType
 * and, for binary types, on the fox and level7 flags: text types are trimmed, while dates and
 * times, integers, doubles and currency are decoded from their byte layouts. fromText writes only
 * character, logical, numeric and date fields, padding with blanks and throwing
 * std::invalid_argument for values that do not fit. The helpers above the class do the trimming,
 * the decoding of order-preserving doubles and the formatting of numbers and times.
 */
#include "dbase/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "dbase/AsciiTextInternal.h"
#include "dbase/ByteOrder.h"

namespace kq::dbase {

namespace {

// Foreign tables may pad a field with NULs instead of blanks.
constexpr std::string_view kPadding(" \0", 2);

// Trims trailing blanks and NULs only.
std::string_view unpadded(const char* raw, int width) {
    return detail::trimRight(std::string_view(raw, static_cast<std::size_t>(width)), kPadding);
}

std::string trimRight(const char* raw, int width) { return std::string(unpadded(raw, width)); }

// Also trims on the left, as detail::trimLeft does by default.
std::string trimBoth(const char* raw, int width) {
    return std::string(detail::trimLeft(unpadded(raw, width)));
}

// Reads eight bytes big-endian. A set top bit marks a non-negative value whose sign bit was
// flipped; otherwise all bits were inverted. Clearing or inverting restores the IEEE bits, e.g.
// stored 0xC000000000000000 becomes 0x4000000000000000, which is 2.0.
double sortableDouble(const unsigned char* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | p[i];
    if (bits & 0x8000000000000000ull)
        bits &= ~0x8000000000000000ull;
    else
        bits = ~bits;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// %.15g gives up to 15 significant digits with no trailing zeros, e.g. 2.5 prints as "2.5".
std::string numberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

// Negative values clamp to zero and hours wrap at 24; e.g. 3723500 ms gives "01:02:03".
std::string timeText(long ms) {
    if (ms < 0) ms = 0;
    long s = ms / 1000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", (s / 3600) % 24, (s / 60) % 60,
                  s % 60);
    return buffer;
}

}  // namespace

// Day 0 or below, or a result outside years 1 to 9999, gives empty text. E.g. day 2451545 traces
// to n 68, i 99, j 11 and gives "20000101".
std::string FieldCodec::julianToDate(long day) {
    if (day <= 0) return {};
    // Fliegel and Van Flandern's conversion of a Julian day number.
    long l = day + 68569;
    long n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    long j = 80 * l / 2447;
    long d = l - 2447 * j / 80;
    l = j / 11;
    long m = j + 2 - 12 * l;
    long y = 100 * (n - 49) + i + l;
    if (y < 1 || y > 9999) return {};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04ld%02ld%02ld", y, m, d);
    return buffer;
}

// A logical field is blank unless its byte is one of the eight T/F/Y/N letters; any other field is
// blank when every byte is a blank or NUL.
bool FieldCodec::isBlank(const FieldDef& field, const char* raw) {
    if (field.type == FieldType::Logical)
        return !(raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y' ||
                 raw[0] == 'F' || raw[0] == 'f' || raw[0] == 'N' || raw[0] == 'n');
    for (int i = 0; i < field.width; ++i)
        if (raw[i] != ' ' && raw[i] != '\0') return false;
    return true;
}

std::string FieldCodec::toText(const FieldDef& field, const char* raw, bool fox, bool level7) {
    const auto* u = reinterpret_cast<const unsigned char*>(raw);
    switch (field.type) {
        case FieldType::Character:
        case FieldType::Other:
            return trimRight(raw, field.width);
        case FieldType::Logical:
            // Any other byte, such as '?' or a blank, reads as empty text.
            if (isTrue(raw[0])) return "T";
            if (raw[0] == 'F' || raw[0] == 'f' || raw[0] == 'N' || raw[0] == 'n') return "F";
            return {};
        case FieldType::Numeric: {
            std::string s = trimBoth(raw, field.width);
            // Text containing an asterisk reads as empty.
            return s.find('*') != std::string::npos ? std::string() : s;
        }
        case FieldType::Date: {
            std::string s = trimBoth(raw, field.width);
            // An all-zero date reads as empty.
            return s == "00000000" ? std::string() : s;
        }
        case FieldType::DateTime: {
            if (field.width < 8) return {};
            // Two little-endian signed 32-bit values: the Julian day number, then the milliseconds
            // of that day.
            if (fox) {
                long day = static_cast<std::int32_t>(bytes::le32(u));
                long ms = static_cast<std::int32_t>(bytes::le32(u + 4));
                std::string date = julianToDate(day);
                return date.empty() ? date : date + " " + timeText(ms);
            }
            // dBase 7: milliseconds since 1 Jan 0001 counted from day 1.
            double ms = sortableDouble(u);
            if (!(ms > 0) || std::isnan(ms)) return {};
            // Splits the count into whole days and milliseconds of the day; the days are shifted
            // by 1721425 to the Julian day numbering julianToDate takes.
            long days = static_cast<long>(std::floor(ms / 86400000.0));
            long msOfDay = static_cast<long>(ms - static_cast<double>(days) * 86400000.0);
            std::string date = julianToDate(days + 1721425);
            return date.empty() ? date : date + " " + timeText(msOfDay);
        }
        case FieldType::Integer: {
            // Fields narrower than four bytes are read as text.
            if (field.width < 4) return trimBoth(raw, field.width);
            std::int64_t v = fox ? static_cast<std::int32_t>(bytes::le32(u))
                                 : static_cast<std::int32_t>(bytes::be32(u) ^ 0x80000000u);
            return std::to_string(v);
        }
        case FieldType::Double: {
            if (field.width < 8) return trimBoth(raw, field.width);
            double d;
            if (level7) {
                d = sortableDouble(u);
            } else {
                // The eight bytes are copied into the double as they stand, in host byte order.
                std::memcpy(&d, raw, sizeof d);
            }
            return numberText(d);
        }
        case FieldType::Currency: {
            if (field.width < 8) return {};
            std::int64_t v = 0;
            // An eight-byte little-endian signed integer scaled by 10000: 12345 gives "1.2345", -5
            // gives "-0.0005".
            for (int i = 7; i >= 0; --i) v = (v << 8) | u[i];
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%s%lld.%04lld", v < 0 ? "-" : "",
                          static_cast<long long>(std::llabs(v / 10000)),
                          static_cast<long long>(std::llabs(v % 10000)));
            return buffer;
        }
        case FieldType::Memo:
            return {};
    }
    return {};
}

void FieldCodec::fromText(const FieldDef& field, std::string_view value, char* raw) {
    const auto width = static_cast<std::size_t>(field.width);
    switch (field.type) {
        case FieldType::Character: {
            // Longer values are cut at the field width, shorter ones padded with blanks.
            std::size_t n = std::min(width, value.size());
            if (n > 0) std::memcpy(raw, value.data(), n);  // an empty view may hold no pointer
            std::memset(raw + n, ' ', width - n);
            return;
        }
        case FieldType::Logical:
            // Empty text, a blank or '?' stores the blank logical.
            if (value.empty() || value[0] == ' ' || value[0] == '?')
                raw[0] = ' ';
            else if (isTrue(value[0]))
                raw[0] = 'T';
            else if (value[0] == 'F' || value[0] == 'f' || value[0] == 'N' || value[0] == 'n')
                raw[0] = 'F';
            else
                throw std::invalid_argument("\"" + std::string(value) +
                                            "\" is not a logical value");
            return;
        case FieldType::Numeric: {
            // Right-aligned after trimming, e.g. "42" in width 5 becomes "   42"; the text is not
            // checked for being a number.
            const std::string_view v = detail::trim(value);
            if (v.size() > width)
                throw std::invalid_argument("\"" + std::string(value) +
                                            "\" does not fit the field");
            std::memset(raw, ' ', width - v.size());
            std::memcpy(raw + width - v.size(), v.data(), v.size());
            return;
        }
        case FieldType::Date: {
            // Accepts empty text, stored as eight blanks, or exactly eight characters.
            if (!value.empty() && value.size() != 8)
                throw std::invalid_argument("\"" + std::string(value) +
                                            "\" is not a date yyyymmdd");
            std::memset(raw, ' ', 8);
            std::memcpy(raw, value.data(), value.size());
            return;
        }
        default:
            throw std::invalid_argument("fields of this type cannot be written");
    }
}

}  // namespace kq::dbase
