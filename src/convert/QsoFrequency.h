#pragma once
// The frequency of a QSO as the writers need it. Logs hand the frequency
// over in MHz or in kHz; the record keeps the text as it came, so the unit
// is told by the band the QSO was made on.

#include <optional>
#include <string>
#include <string_view>

namespace kq::convert {

class QsoFrequency {
  public:
    // The frequency in MHz, or nothing when the text is no number or fits
    // the band neither in MHz nor in kHz.
    static std::optional<double> megahertz(std::string_view frequencyText, char bandCode);
    // "14.195" style: up to six decimals, no trailing zeros.
    static std::string megahertzText(double megahertz);
};

}  // namespace kq::convert
