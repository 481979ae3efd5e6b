#pragma once
// Turns log values into the text printed on a label: FormatLabelValue
// (bureau key, date, time, band) and SlashZeros, with the label settings of
// the data module. Dates use the program's one pattern formatter, so the
// month names and separators of [DateFormats] apply.

#include <string>
#include <string_view>
#include <vector>

namespace kq::core {
class Settings;
}

namespace kq::printqueue {

class LabelValueFormatter {
  public:
    enum Kind { BureauKey = 0, Date = 2, Time = 3, Band = 4 };

    struct Options {
        std::string labelDateFormat = "yyyy-mm-dd";
        int labelTimeFormat = 0;
        int labelBandFormat = 0;
        int slashedZeroCode = 216;
        std::vector<std::string> frequencyList;  // "band=text" lines, in file order
    };

    explicit LabelValueFormatter(Options options) : o_(std::move(options)) {}
    static Options optionsFrom(const core::Settings& settings);

    // Any other kind gives an empty text. A date that is not a calendar date
    // throws core::Error naming the value.
    std::string formatLabelValue(std::string_view value, int kind) const;
    std::string slashZeros(std::string_view text) const;

    // Exact (case-sensitive) position in the band table; 0 when not listed.
    static int bandIndex(std::string_view band);
    static int modeIndex(std::string_view mode);

    const Options& options() const { return o_; }

  private:
    std::string formatDate(std::string_view value) const;
    std::string formatTime(std::string_view value) const;
    std::string formatBand(std::string_view value) const;

    Options o_;
};

}  // namespace kq::printqueue
