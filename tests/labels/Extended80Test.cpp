/*
 * Checks the conversion between double and the ten-byte little-endian extended format: eight bytes
 * of significand with an explicit top bit, followed by a sign-and-exponent word. Known pairs must
 * convert both ways, values that only extended precision can hold must round to the nearest double
 * with ties to even, out-of-range exponents must give infinity, zero or NaN, and subnormal doubles
 * must survive a round trip. On x86-64 builds a random test compares both directions with the
 * hardware long double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "labels/Extended80.h"

using kq::labels::doubleToExtended;
using kq::labels::Extended80;
using kq::labels::extendedToDouble;

namespace {

// A double paired with its exact ten-byte image.
struct Vector {
    double value;
    Extended80 bytes;
};

TEST(Extended80, PublishedVectorsBothWays) {
    const Vector cases[] = {
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-1.5, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {10.0, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
        {2970.0, {0, 0, 0, 0, 0, 0, 0xA0, 0xB9, 0x0A, 0x40}},
        {0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        {44.979166666666664, {0x00, 0xA8, 0xAA, 0xAA, 0xAA, 0xAA, 0xEA, 0xB3, 0x04, 0x40}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doubleToExtended(c.value), c.bytes) << c.value;
        EXPECT_EQ(extendedToDouble(c.bytes), c.value) << c.value;
    }
    // Only the sign bit is set, in the last byte; the result must be a zero that keeps its sign.
    const Extended80 negativeZero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
    EXPECT_TRUE(std::signbit(extendedToDouble(negativeZero)));
}

TEST(Extended80, ExtendedOnlyValuesRoundToNearestDouble) {
    // 0.1 and 17 * 254 / 96 computed in extended precision.
    EXPECT_EQ(extendedToDouble({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1);
    EXPECT_EQ(extendedToDouble({0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xEA, 0xB3, 0x04, 0x40}),
              44.979166666666664);
    // Exactly half way between 1 and the next double: ties to even (down).
    EXPECT_EQ(extendedToDouble({0x00, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0);
    // Half way above an odd significand rounds up.
    const double oddPlusHalf = extendedToDouble({0x00, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
    // The dropped bits are exactly half a unit and the kept significand ends in 1, so rounding
    // goes up by one unit, to 1 + 2 × epsilon.
    EXPECT_EQ(oddPlusHalf, 1.0 + 2 * std::numeric_limits<double>::epsilon());
    // Far outside the double range.
    EXPECT_TRUE(std::isinf(extendedToDouble({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F})));
    // An exponent this small lies below even the subnormal doubles, so it becomes 0.0.
    EXPECT_EQ(extendedToDouble({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), 0.0);
    // An all-ones exponent with significand bits below the top bit must give NaN.
    EXPECT_TRUE(std::isnan(extendedToDouble({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F})));
}

TEST(Extended80, SubnormalDoublesSurviveTheRoundTrip) {
    // Subnormals lose the hidden bit of a double, so the conversion must normalize them into the
    // extended form and back without losing bits.
    for (double v :
         {std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
          std::numeric_limits<double>::min() / 3, -std::numeric_limits<double>::min()}) {
        EXPECT_EQ(extendedToDouble(doubleToExtended(v)), v);
    }
}

#if defined(__x86_64__) && !defined(__clang_analyzer__)
TEST(Extended80, MatchesTheX87HardwareOnRandomPatterns) {
    // The fixed seed keeps the same 200000 patterns on every run.
    std::mt19937_64 rng(1030);
    for (int i = 0; i < 200000; ++i) {
        Extended80 e;
        // The top significand bit is forced on, so every pattern is a normalized extended value.
        const std::uint64_t m = rng() | (std::uint64_t{1} << 63);
        std::memcpy(e.data(), &m, 8);
        // Exponents around the double range, both signs.
        const unsigned exp = 16383 - 1100 + static_cast<unsigned>(rng() % 2200);
        const unsigned word = exp | ((rng() & 1) << 15);
        e[8] = static_cast<std::uint8_t>(word);
        e[9] = static_cast<std::uint8_t>(word >> 8);
        long double hw;
        // The long double is zeroed first so that bytes beyond the ten copied in stay defined.
        std::memset(&hw, 0, sizeof hw);
        std::memcpy(&hw, e.data(), 10);
        // The hardware conversion is the reference for rounding and overflow.
        const double expected = static_cast<double>(hw);
        const double got = extendedToDouble(e);
        ASSERT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
            << "pattern " << i;
        const double d = std::bit_cast<double>(rng());
        // The value is any 64-bit pattern read as a double; NaNs are skipped.
        if (std::isnan(d)) continue;
        long double wide = d;
        Extended80 mine = doubleToExtended(d);
        // Only the ten meaningful bytes are compared, because a long double occupies more storage
        // than that.
        ASSERT_EQ(std::memcmp(mine.data(), &wide, 10), 0) << d;
    }
}
#endif

}  // namespace
