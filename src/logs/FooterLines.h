#pragma once
// A log's footer lines: at most nine, stored in its descriptor after the
// call row, and one default set in section FooterLines of the settings file
// (keys "0" to "8").

#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"
#include "core/UserInterface.h"

namespace kq::logs {

class FooterLines {
  public:
    static constexpr int kMaxLines = 9;
    static constexpr const char* kSection = "FooterLines";
    static constexpr const char* kTooManyLines = "Not more than 9 footer lines!";

    // Rewrites the descriptor of the log `name` in the log folder with the
    // row "000" holding the call and "001".. the lines, empty ones
    // included. The new descriptor is built beside the old one and replaces
    // it only when complete, so a failure leaves the old one whole.
    // Throws kq::dbase::Error naming the descriptor.
    static void save(const std::string& logFolder, std::string_view name, std::string_view call,
                     const std::vector<std::string>& lines);

    // save() for the log window after "&OK": an error is shown as an error
    // box and false returned; the window keeps its new lines either way.
    static bool saveReporting(core::UserInterface& ui, const std::string& logFolder,
                              std::string_view name, std::string_view call,
                              const std::vector<std::string>& lines);

    // Writes keys "0".."8" with lines 1..9, empty where there are fewer.
    static void saveDefault(core::IniFile& ini, const std::vector<std::string>& lines);
    // Exactly nine lines; a missing key reads as an empty line.
    static std::vector<std::string> loadDefault(const core::IniFile& ini);

    // The lines of an edit text ("\n" separated); the first nine.
    static std::vector<std::string> fromText(std::string_view text);
    static std::string toText(const std::vector<std::string>& lines);
};

}  // namespace kq::logs
