/*
 * Describes the band page to the generic pick-list page: the shown texts, the band count, a colour
 * per band, the name function, the default-offered test, the Settings member to edit, and a legend
 * of three colour groups.
 */
#include "ui/config/BandsPage.h"

#include "core/BandModeTables.h"
#include "core/Settings.h"

namespace kq::ui {

namespace {

using core::BandModeTables;

const char* const kBandTexts[] = {
    "2190m     (136 kHz)",    "160m       (1.8 MHz)",    "80m         (3.5 MHz)",
    "60m       (5.25 MHz)",   "40m            (7 MHz)",  "30m       (10.1 MHz)",
    "20m          (14 MHz)",  "17m          (18 MHz)",   "15m          (21 MHz)",
    "12m       (24.9 MHz)",   "10m          (28 MHz)",   "6m            (50 MHz)",
    "4m            (70 MHz)", "2m          (144 MHz)",   "1.25m     (220 MHz)",
    "70cm      (432 MHz)",    "35cm      (902 MHz)",     "23cm    (1300 MHz)",
    "13cm    (2300 MHz)",     "9cm      (3300 MHz)",     "6cm      (5660 MHz)",
    "3cm          (10 GHz)",  "1.25cm     (24 GHz)",     "6mm         (47 GHz)",
    "4mm         (75 GHz)",   "2.5mm    (120 GHz)",      "2mm       (142 GHz)",
    "1mm       (241 GHz)",    "SAT         (Satellite)", "630m     (472 kHz)",
    "560m     (501 kHz)",     "8m            (40 MHz)",  "5m            (54 MHz)",
    "submm  (300 GHz)"};
// Compilation fails unless the text table has exactly one entry per band index up to maxBand.
static_assert(std::size(kBandTexts) == BandModeTables::maxBand);

const QColor kVlf(0, 128, 0), kHf(0, 0, 255), kVhfAndUp(0, 128, 128);

// The three named bands are tested first, so they get the VLF colour whatever their index; other
// bands at index 11 or below get the HF colour, and higher ones the VHF-and-up colour.
QColor bandColor(int n) {
    const std::string_view b = BandModeTables::bandName(n);
    if (b == "2190m" || b == "630m" || b == "560m") return kVlf;
    return n <= 11 ? kHf : kVhfAndUp;
}

// A function-local static, built on the first call, so the page keeps a reference that stays
// valid.
const PickListPage::Kind& bands() {
    static const PickListPage::Kind kind{"Bands",
                                         "config08",
                                         "Visible &Bands in the band dropdown box:",
                                         "BandList",
                                         "BandComboBox2",
                                         BandModeTables::maxBand,
                                         kBandTexts,
                                         bandColor,
                                         BandModeTables::bandName,
                                         core::Settings::bandOfferedByDefault,
                                         &core::Settings::bandPickList,
                                         {{kVlf, "VLF"}, {kHf, "HF"}, {kVhfAndUp, "VHF UHF SHF"}}};
    return kind;
}

}  // namespace

BandsPage::BandsPage(const core::IniFile& ini, QWidget* parent)
    : PickListPage(bands(), ini, parent) {}

}  // namespace kq::ui
