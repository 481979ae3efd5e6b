#pragma once
// 80-bit x87 extended reals as stored in layout files, converted with integer
// code so that the result is the same on every compiler and CPU.

#include <array>
#include <cstdint>

namespace kq::labels {

using Extended80 = std::array<std::uint8_t, 10>;

// Rounds to the nearest double (ties to even); overflow gives infinity.
double extendedToDouble(const Extended80& bytes);
// Every double is exact in extended, so this never rounds.
Extended80 doubleToExtended(double value);

}  // namespace kq::labels
