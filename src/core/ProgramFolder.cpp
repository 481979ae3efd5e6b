/*
 * Picks the program folder from the command line, the environment value or the executable's
 * folder, in that order, and strips the home option from the arguments passed on.
 */
#include "core/ProgramFolder.h"

namespace kq::core {

namespace {

// Absolute, without "." or ".." parts and without a trailing separator.
std::filesystem::path normal(const std::filesystem::path& p) {
    auto n = std::filesystem::absolute(p).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty file name: "/a/b/" becomes "/a/b",
    // while a root such as "/" stays.
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
}

}  // namespace

std::optional<std::filesystem::path> ProgramFolder::resolve(
    const std::vector<std::string>& arguments, const char* environmentHome,
    const std::filesystem::path& executableFolder) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--home") {
            // Only the first home option counts; a missing or empty folder after it is a usage
            // error.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return std::nullopt;
            return normal(arguments[i + 1]);
        }
        if (a.rfind("--home=", 0) == 0) {
            if (a.size() == 7) return std::nullopt;
            return normal(a.substr(7));
        }
    }
    if (environmentHome && *environmentHome) return normal(environmentHome);
    return normal(executableFolder);
}

std::vector<std::string> ProgramFolder::withoutHome(const std::vector<std::string>& arguments) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Every occurrence is dropped together with the argument after it.
        if (arguments[i] == "--home") {
            ++i;
            continue;
        }
        if (arguments[i].rfind("--home=", 0) == 0) continue;
        rest.push_back(arguments[i]);
    }
    return rest;
}

}  // namespace kq::core
