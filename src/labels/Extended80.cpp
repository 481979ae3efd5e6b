/*
 * Converts between the 10-byte little-endian x87 extended format and double using integer bit
 * operations only. extendedToDouble assembles the 64-bit significand (integer bit explicit) and
 * the sign and 15-bit exponent, normalises, and rounds to 53 bits through shiftRightRounded to
 * give normal, subnormal, infinite or NaN doubles; doubleToExtended rebiases the exponent and
 * shifts the 52 fraction bits up beneath an explicit integer bit.
 */
#include "labels/Extended80.h"

#include <bit>
#include <cstring>
#include <limits>

namespace kq::labels {

namespace {

// Shifts right by n bits rounding half to even; n may exceed 64.
std::uint64_t shiftRightRounded(std::uint64_t m, int n) {
    if (n <= 0) return m;
    if (n > 64) return 0;
    // A shift by 64 is undefined in C++, so n == 64 is handled apart: nothing is kept and all of m
    // is the rest.
    std::uint64_t kept = n == 64 ? 0 : m >> n;
    std::uint64_t rest = n == 64 ? m : m & ((std::uint64_t{1} << n) - 1);
    std::uint64_t half = std::uint64_t{1} << (n - 1);
    // Half to even: m=11, n=2 keeps 2 with rest 3 above half 2, giving 3; m=10, n=2 is a tie at
    // rest 2 and keeps the even 2.
    if (rest > half || (rest == half && (kept & 1))) ++kept;
    return kept;
}

double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

}  // namespace

double extendedToDouble(const Extended80& b) {
    std::uint64_t m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | b[i];
    const unsigned word = b[8] | (b[9] << 8);
    const bool negative = word & 0x8000;
    const int e = word & 0x7FFF;
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    // Exponent 0x7FFF: a zero fraction below the integer bit is infinity, anything else a quiet
    // NaN keeping the top 52 fraction bits.
    if (e == 0x7FFF) {
        if ((m & 0x7FFFFFFFFFFFFFFFull) == 0) return fromBits(sign | 0x7FF0000000000000ull);
        return fromBits(sign | 0x7FF8000000000000ull | ((m >> 11) & 0x000FFFFFFFFFFFFFull));
    }
    if (m == 0) return fromBits(sign);
    // value = m * 2^(exp - 63), with m normalised so that bit 63 is set.
    int exp = (e == 0 ? 1 : e) - 16383;
    const int lead = std::countl_zero(m);
    m <<= lead;
    exp -= lead;
    if (exp > 1023) return fromBits(sign | 0x7FF0000000000000ull);
    if (exp >= -1022) {
        std::uint64_t sig = shiftRightRounded(m, 11);  // 53 bits, may carry to 54
        // An all-ones significand rounds up to 2^53, so it is halved and the exponent raised,
        // which can overflow to infinity.
        if (sig >> 53) {
            sig >>= 1;
            ++exp;
            if (exp > 1023) return fromBits(sign | 0x7FF0000000000000ull);
        }
        const std::uint64_t biased = static_cast<std::uint64_t>(exp + 1023);
        return fromBits(sign | (biased << 52) | (sig & 0x000FFFFFFFFFFFFFull));
    }
    // Subnormal double: the significand counts units of 2^-1074.
    const int shift = 11 + (-1022 - exp);
    std::uint64_t sig = shiftRightRounded(m, shift);
    return fromBits(sign | sig);  // a carry into bit 52 gives the smallest normal
}

Extended80 doubleToExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int e = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t frac = bits & 0x000FFFFFFFFFFFFFull;
    std::uint64_t m = 0;
    unsigned exp = 0;
    if (e == 0x7FF) {
        exp = 0x7FFF;
        m = (std::uint64_t{1} << 63) | (frac << 11);
    } else if (e == 0) {
        if (frac != 0) {
            const int s = std::countl_zero(frac);  // places to bring the top bit to 63
            m = frac << s;
            // A subnormal is frac * 2^-1074 and the result m * 2^(E-16446), hence E = 15372 - s.
            exp = static_cast<unsigned>(15372 - s);
        }
    } else {
        exp = static_cast<unsigned>(e + 15360);
        m = (std::uint64_t{1} << 63) | (frac << 11);
    }
    if (negative) exp |= 0x8000;
    Extended80 out{};
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(m >> (8 * i));
    out[8] = static_cast<std::uint8_t>(exp);
    out[9] = static_cast<std::uint8_t>(exp >> 8);
    return out;
}

}  // namespace kq::labels
