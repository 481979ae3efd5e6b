/*
 * TempDir ties a uniquely named scratch folder to an object's lifetime, and readFile and writeFile
 * move whole files as raw bytes for the print queue tests.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace kq::printqueue::testing_support {

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        // Two random_device draws make the name, so separate runs are unlikely to meet;
        // create_directories also makes any missing parents.
        path_ = std::filesystem::temp_directory_path() /
                ("kqpq-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace kq::printqueue::testing_support
