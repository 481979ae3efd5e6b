#pragma once
// The fixed band table (29 names) and mode table (32 names). Indexes are
// 1-based; index 0 means a band or mode not in the table. Where a band or
// mode is coded as one character, the code is the character 64 + index
// ("A" for the first entry).

#include <array>
#include <string_view>

namespace kq::core {

class BandModeTables {
  public:
    static constexpr int maxBand = 29;
    static constexpr int maxMode = 32;

    static const std::array<std::string_view, maxBand>& bandNames();
    static const std::array<std::string_view, maxMode>& modeNames();

    // The name of entry index (1-based); empty for an index outside the table.
    static std::string_view bandName(int index);
    static std::string_view modeName(int index);

    // The index of a name, matched without regard to ASCII case; 0 when absent.
    static int bandIndex(std::string_view name);
    static int modeIndex(std::string_view name);

    // The one-character code of an index ("@" for 0 or an index outside the
    // table), and back (0 for a code of no entry).
    static char bandCode(int index);
    static char modeCode(int index);
    static int bandIndexOfCode(char code);
    static int modeIndexOfCode(char code);
};

}  // namespace kq::core
