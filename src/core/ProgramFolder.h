#pragma once
// Which folder is the program folder (kq7.ini, default folders, print
// queue): "--home DIR" on the command line, else the KQ7_HOME environment
// value, else the executable's folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kq::core {

class ProgramFolder {
  public:
    // The arguments without the program name. "--home" without a folder
    // after it gives nothing (a usage error).
    static std::optional<std::filesystem::path> resolve(
        const std::vector<std::string>& arguments, const char* environmentHome,
        const std::filesystem::path& executableFolder);
    // The arguments left for the program once "--home DIR" is taken out.
    static std::vector<std::string> withoutHome(const std::vector<std::string>& arguments);
};

}  // namespace kq::core
