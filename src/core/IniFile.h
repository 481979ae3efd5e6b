#pragma once
// An ini-style settings file with the semantics of the Windows profile
// functions: sections and keys match without regard to ASCII case, every
// write goes to the file at once (temporary file + rename), nothing is
// cached, so a value written through one IniFile is seen by any other.
// Lines that are neither a section header nor "key=value" are kept but
// never match. Text stays as the file's bytes (Windows-1252).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kq::core {

class IniFile {
  public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // Reads a value; a missing file, section or key gives the default.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // A value that is not a decimal integer (optionally signed, surrounding
    // blanks ignored) or does not fit an int gives the default.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Read as an integer; any value other than 0 is true.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Writes a value, creating the file, the section or the key as needed.
    // Throws kq::core::Error when the file cannot be written; the old file
    // then stays as it was.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"

    bool sectionExists(std::string_view section) const;
    void eraseSection(std::string_view section);
    // The section's "key=value" lines in file order.
    std::vector<std::string> readSection(std::string_view section) const;

  private:
    std::vector<std::string> readLines(bool mustRead) const;
    void writeLines(const std::vector<std::string>& lines) const;

    std::filesystem::path path_;
};

}  // namespace kq::core
