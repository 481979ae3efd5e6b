/*
 * Works out which used band and mode table indexes the pick lists neither show nor were offered
 * before, asks once, and records the offer in the ini section. missing compares against the
 * earlier offers. offer asks through the UserInterface when something is missing and records the
 * offer before any switchOn. switchOn writes the section flags and rebuilds Settings' pick lists
 * in place.
 */
#include "core/PickListOffer.h"

#include <algorithm>

#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/UserInterface.h"

namespace kq::core {

namespace {

constexpr const char* kBandSection = "BandComboBox2";
constexpr const char* kModeSection = "ModeComboBox";
constexpr const char* kOfferedBands = "Bands";
constexpr const char* kOfferedModes = "Modes";

// An exact, case-sensitive match against the pick list entries, whereas earlier offers are
// compared lowercased.
bool shown(const std::vector<std::string>& pickList, std::string_view name) {
    return std::find(pickList.begin(), pickList.end(), name) != pickList.end();
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

std::set<std::string> PickListOffer::offered(const char* key) const {
    std::set<std::string> names;
    const std::string list = ini_.readString(kSection, key, "");
    std::size_t start = 0;
    // Splits the comma list, dropping empty fields and lowercasing each, so "40M,,20m" gives
    // {"40m","20m"}; an empty value ends after one pass with an empty set.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) names.insert(asciiLower(list.substr(start, comma - start)));
        start = comma + 1;
    }
    return names;
}

PickListOffer::Missing PickListOffer::missing(const std::set<int>& bands,
                                              const std::set<int>& modes) const {
    Missing m;
    const auto offeredBands = offered(kOfferedBands);
    const auto offeredModes = offered(kOfferedModes);
    for (int n : bands) {
        const std::string_view name = BandModeTables::bandName(n);
        // A table index without a name is skipped; the indexes come from a std::set, so the result
        // is in ascending order.
        if (!name.empty() && !shown(settings_.bandPickList, name) &&
            !offeredBands.count(asciiLower(std::string(name))))
            m.bands.push_back(n);
    }
    for (int n : modes) {
        const std::string_view name = BandModeTables::modeName(n);
        if (!name.empty() && !shown(settings_.modePickList, name) &&
            !offeredModes.count(asciiLower(std::string(name))))
            m.modes.push_back(n);
    }
    return m;
}

std::string PickListOffer::question(const Missing& missing, bool severalLogs) {
    std::vector<std::string> names;
    for (int n : missing.bands) names.emplace_back(BandModeTables::bandName(n));
    for (int n : missing.modes) names.emplace_back(BandModeTables::modeName(n));
    return std::string(severalLogs ? "The logs use" : "The log uses") +
           " bands and modes that the band and mode lists do not show: " + joined(names) +
           ".\r\nShow them from now on?";
}

bool PickListOffer::offer(UserInterface& ui, const Missing& missing, bool severalLogs) {
    // With nothing missing, nothing is asked or changed. A No still records the offer, so
    // missing() leaves those names out from then on.
    if (missing.empty()) return false;
    const bool yes =
        ui.confirm(question(missing, severalLogs), ButtonYes | ButtonNo) == Answer::Yes;
    rememberOffered(missing);
    if (yes) switchOn(missing);
    return yes;
}

void PickListOffer::switchOn(const Missing& missing) {
    for (int n : missing.bands) ini_.writeBool(kBandSection, std::to_string(n), true);
    for (int n : missing.modes) ini_.writeBool(kModeSection, std::to_string(n), true);
    // The lists keep their empty first entry and the table order.
    const auto rebuild = [](std::vector<std::string>& list, const std::vector<int>& added,
                            int count, auto nameOf) {
        // The rebuilt list is "" followed by every table name from index 1 up that was shown or is
        // being added, so a new name lands at its table position and not at the end.
        std::vector<std::string> next(1, "");
        for (int n = 1; n <= count; ++n) {
            const std::string_view name = nameOf(n);
            if (shown(list, name) || std::count(added.begin(), added.end(), n))
                next.emplace_back(name);
        }
        list = std::move(next);
    };
    rebuild(settings_.bandPickList, missing.bands, BandModeTables::maxBand,
            BandModeTables::bandName);
    rebuild(settings_.modePickList, missing.modes, BandModeTables::maxMode,
            BandModeTables::modeName);
}

void PickListOffer::rememberOffered(const Missing& missing) {
    const auto remember = [this](const char* key, const std::vector<int>& indexes, auto nameOf) {
        // Appends to what is already stored, so the names build up across runs; with no indexes
        // the key is left untouched.
        if (indexes.empty()) return;
        std::string list = ini_.readString(kSection, key, "");
        for (int n : indexes) list += (list.empty() ? "" : ",") + std::string(nameOf(n));
        ini_.writeString(kSection, key, list);
    };
    remember(kOfferedBands, missing.bands, BandModeTables::bandName);
    remember(kOfferedModes, missing.modes, BandModeTables::modeName);
}

}  // namespace kq::core
