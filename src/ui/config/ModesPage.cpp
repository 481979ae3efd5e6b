/*
 * Describes the "Modes" pick list and hands that description to PickListPage, which does all the
 * listing, loading and saving. Mode n is shown with the text kModeTexts[n - 1]. Its icon colour
 * comes from modeColor, which classifies the mode by the name BandModeTables gives it. The same
 * four colours feed the legend.
 */
#include "ui/config/ModesPage.h"

#include "core/BandModeTables.h"
#include "core/Settings.h"

namespace kq::ui {

namespace {

using core::BandModeTables;

// The order of this array must follow BandModeTables numbering, because PickListPage pairs entry n
// - 1 with modeName(n) and with the ini key n.
const char* const kModeTexts[] = {"SSB",
                                  "CW",
                                  "RTTY",
                                  "TOR (AMTOR)",
                                  "PKT (Packet Radio)",
                                  "AM",
                                  "FM",
                                  "SSTV",
                                  "ATV",
                                  "PAC (Pactor)",
                                  "CLO (Clover",
                                  "PAC2 (Pactor II)",
                                  "GTOR (Golay TOR)",
                                  "FSK31",
                                  "PSK31",
                                  "PSK63",
                                  "PSK125",
                                  "MT63",
                                  "MFSK8",
                                  "MFSK16",
                                  "HFSK",
                                  "MTTY (Mini RTTY)",
                                  "THRB (THROB)",
                                  "ASCI (ASCII)",
                                  "HELL (Hellschreiber)",
                                  "Q15 (Q15X25)",
                                  "PCW (Precision CW)",
                                  "WSJT",
                                  "FAX",
                                  "JT44",
                                  "JT6M",
                                  "FSK441",
                                  "FT8",
                                  "FT4",
                                  "JT65",
                                  "JT9",
                                  "JT4",
                                  "MSK144",
                                  "Q65",
                                  "FST4",
                                  "FST4W",
                                  "JS8 (JS8Call)",
                                  "WSPR",
                                  "MFSK",
                                  "PSK",
                                  "OLIVIA",
                                  "CONTESTI (Contestia)",
                                  "DOMINO (DominoEX)",
                                  "THOR",
                                  "DIGVOICE (Digital Voice)",
                                  "C4FM (System Fusion)",
                                  "DSTAR (D-STAR)",
                                  "DMR",
                                  "FREEDV",
                                  "M17",
                                  "ARDOP",
                                  "DYNAMIC (VARA and others)",
                                  "WINMOR",
                                  "PAX",
                                  "CHIP",
                                  "ISCAT",
                                  "OPERA",
                                  "PSK2K",
                                  "QRA64",
                                  "ROS",
                                  "RTTYM",
                                  "T10",
                                  "V4",
                                  "VOI",
                                  "DATA"};
// Adding a mode to BandModeTables without adding its text here stops the build.
static_assert(std::size(kModeTexts) == BandModeTables::maxMode);

// The icons and the legend use these same four colours, so each icon matches a legend entry.
const QColor kCw(0, 128, 0), kVoice(0, 0, 255), kPicture(255, 0, 0), kDigital(0, 128, 128);

// Classifies a mode by its name rather than its number, so reordering the table does not change
// the colours. For example, "FT8" is not CW, not in the voice list and not SSTV or ATV, so it gets
// kDigital. Any unlisted name gets kDigital as well.
QColor modeColor(int n) {
    const std::string_view m = BandModeTables::modeName(n);
    if (m == "CW") return kCw;
    // Names are compared exactly, so only these ten names are coloured as voice modes.
    static constexpr std::string_view kVoiceModes[] = {"SSB",   "AM",  "FM",     "DIGVOICE", "C4FM",
                                                       "DSTAR", "DMR", "FREEDV", "M17",      "VOI"};
    for (std::string_view v : kVoiceModes)
        if (m == v) return kVoice;
    if (m == "SSTV" || m == "ATV") return kPicture;
    return kDigital;
}

// PickListPage keeps only a reference to its Kind. The function-local static is built once, on
// first call, and lives until exit, so the reference stays valid.
const PickListPage::Kind& modes() {
    // The fields follow Kind's order: title, help topic, list caption, list object name, kq7.ini
    // section, entry count, texts, colour, name, start-up default, the Settings member to rebuild,
    // and the legend.
    static const PickListPage::Kind kind{"Modes",
                                         "config09",
                                         "Visible Modes in the mode dropdown box",
                                         "ModeList",
                                         "ModeComboBox",
                                         BandModeTables::maxMode,
                                         kModeTexts,
                                         modeColor,
                                         BandModeTables::modeName,
                                         core::Settings::modeOfferedByDefault,
                                         &core::Settings::modePickList,
                                         {{kCw, "CW"},
                                          {kVoice, "Voice Modes"},
                                          {kPicture, "Picture Modes"},
                                          {kDigital, "Digital Modes"}}};
    return kind;
}

}  // namespace

// The ini file is passed on so that PickListPage can read each mode's check from the ModeComboBox
// section.
ModesPage::ModesPage(const core::IniFile& ini, QWidget* parent)
    : PickListPage(modes(), ini, parent) {}

}  // namespace kq::ui
