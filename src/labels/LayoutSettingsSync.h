#pragma once
// Carries a load or save of a layout into the settings (PriRows, PriBoLN,
// LastKQD), the data module (LabelsPerPage) and the History section of
// kq7.ini.

#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/DataModule.h"
#include "labels/LayoutDocument.h"

namespace kq::labels {

class LayoutSettingsSync {
  public:
    static void apply(const AfterLoadOrSaveResult& result, core::Settings& settings);
    // The settings above and LabelsPerPage of the data module.
    static void apply(const AfterLoadOrSaveResult& result, core::DataModule& dataModule);
    // History9 down to History1, each non-empty entry (at most 200
    // characters) moved to the top.
    static std::vector<std::string> readHistory(const core::IniFile& ini);
    // History1 up to the number of entries.
    static void writeHistory(core::IniFile& ini, const std::vector<std::string>& history);
};

}  // namespace kq::labels
