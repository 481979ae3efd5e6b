#pragma once
// How a conversion into an existing log treats the QSOs both logs hold. The
// values are those kq7.ini's "WriteMode" key and conversion macros store.

#include <cstdint>

namespace kq::core {

enum class WriteMode : std::uint8_t { UpdateFromSource = 0, NoUpdateFromSource = 1, Overwrite = 2 };

}  // namespace kq::core
