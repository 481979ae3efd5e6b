/*
 * Gives each test its own directory and small whole-file read and write helpers. The folder name
 * joins two random_device values, so separate tests are unlikely to share a folder. Copying is
 * deleted, so exactly one object removes each folder.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed again at the
// end of the test.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kq::test {

class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kq-core-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Errors are ignored because a destructor must not throw. Owner permissions on the folder
        // are added back first, so a test that made it read-only does not block removal.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Binary mode keeps CRLF line ends byte for byte. A file that cannot be opened reads as an empty
// string.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary mode writes the text unchanged and replaces any existing file.
inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace kq::test
