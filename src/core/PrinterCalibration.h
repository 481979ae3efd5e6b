#pragma once
// Per-printer corrections of where a printer puts the page: an offset
// across and down in millimetres and a scale across and down in percent,
// applied to every printout and preview on that printer after the layout's
// own placement; the layout itself never changes. Kept in kq7.ini section
// [PrinterCalibration], one key per printer name:
//   <printer>=<offset across>;<offset down>;<scale across>;<scale down>

#include <string>
#include <string_view>

namespace kq::core {

class IniFile;

struct Calibration {
    double offsetX = 0;   // mm across, positive to the right
    double offsetY = 0;   // mm down, positive down
    double scaleX = 100;  // percent across, measured from the sheet's left edge
    double scaleY = 100;  // percent down, measured from the sheet's top edge

    bool isIdentity() const {
        return offsetX == 0 && offsetY == 0 && scaleX == 100 && scaleY == 100;
    }
    // A point of the sheet (mm from its top-left corner) where the printer
    // is told to put it.
    double mapX(double mm) const { return offsetX + mm * scaleX / 100; }
    double mapY(double mm) const { return offsetY + mm * scaleY / 100; }
    bool operator==(const Calibration&) const = default;
};

class PrinterCalibration {
  public:
    static constexpr std::string_view kSection = "PrinterCalibration";
    // The name PDF output is kept under; no system printer can be called
    // this, as printer names hold no blanks.
    static constexpr std::string_view kPdfPrinter = "PDF file";

    // Larger corrections are no printer's error but a wrong layout.
    static constexpr double kMaxOffset = 50;  // mm either way
    static constexpr double kMinScale = 80;   // percent
    static constexpr double kMaxScale = 120;
    static constexpr int kDecimals = 2;

    explicit PrinterCalibration(IniFile& ini) : ini_(ini) {}

    // The printer's corrections; none when it has no entry or the entry
    // cannot be read (see stored()).
    Calibration read(std::string_view printer) const;
    // Rounds to kDecimals and stores; an identity removes nothing but is
    // stored too, so that the user sees it was set. Throws core::Error for
    // a value out of range or a printer name that cannot be a key.
    void write(std::string_view printer, const Calibration& c);
    // The stored text of the printer's entry ("" without one).
    std::string stored(std::string_view printer) const;
    // True when the printer has an entry that cannot be read.
    bool unreadable(std::string_view printer) const;

    // Empty when acceptable, else why not.
    static std::string check(const Calibration& c);
    static std::string checkPrinterName(std::string_view printer);
    static std::string format(const Calibration& c);
    // Parses the stored text; false for anything but four numbers in range.
    static bool parse(std::string_view text, Calibration& out);
    // A decimal number with "." whatever the locale; blanks around it and
    // a leading "+" are allowed.
    static bool parseNumber(std::string_view text, double& out);
    // A number in the stored form: "." as decimal sign, no trailing zeros.
    static std::string number(double v);

  private:
    IniFile& ini_;
};

}  // namespace kq::core
