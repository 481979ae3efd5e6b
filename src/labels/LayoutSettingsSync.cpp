/*
 * Copies the line counts and last layout path of a load or save result into the settings and data
 * module. It also reads and writes up to nine History entries of an ini file as a list with
 * History1 first.
 */
#include "labels/LayoutSettingsSync.h"

#include <algorithm>

namespace kq::labels {

void LayoutSettingsSync::apply(const AfterLoadOrSaveResult& r, core::Settings& settings) {
    settings.qsoLinesPerLabel = r.counts.qsoLines;
    settings.footerLinesPerLabel = r.counts.footerLines;
    if (r.lastKqd) settings.lastLayoutFile = *r.lastKqd;
}

// Delegates to the settings overload so both targets get the same values, then adds labelsPerPage.
void LayoutSettingsSync::apply(const AfterLoadOrSaveResult& r, core::DataModule& dataModule) {
    apply(r, dataModule.settings);
    dataModule.labelsPerPage = r.labelsPerPage;
}

std::vector<std::string> LayoutSettingsSync::readHistory(const core::IniFile& ini) {
    std::vector<std::string> history;
    // Walking from History9 down and inserting each entry at the front puts History1 first;
    // removing an equal earlier copy keeps it at its lowest number. For example, History1=a,
    // History2=b, History3=a: i=3 gives [a], i=2 gives [b,a], i=1 gives [a,b].
    for (int i = 9; i >= 1; --i) {
        std::string entry = ini.readString("History", "History" + std::to_string(i), "");
        if (entry.empty()) continue;
        // Cutting happens before the duplicate check, so entries that share their first 200
        // characters merge.
        entry = entry.substr(0, 200);
        history.erase(std::remove(history.begin(), history.end(), entry), history.end());
        history.insert(history.begin(), entry);
    }
    return history;
}

void LayoutSettingsSync::writeHistory(core::IniFile& ini, const std::vector<std::string>& history) {
    // Writes at most nine keys in list order, which is the order readHistory returns.
    for (size_t i = 0; i < history.size() && i < 9; ++i)
        ini.writeString("History", "History" + std::to_string(i + 1), history[i]);
}

}  // namespace kq::labels
