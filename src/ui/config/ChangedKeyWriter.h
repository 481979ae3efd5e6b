#pragma once
// Writes settings into kq7.ini only where the stored value differs, so that
// confirming a dialog touches exactly the keys the user changed. A missing
// key that would only receive its default stays missing: it reads the same.

#include <string>
#include <string_view>
#include <vector>

namespace kq::core {
class IniFile;
class Settings;
struct SettingKey;
}

namespace kq::ui {

class ChangedKeyWriter {
  public:
    explicit ChangedKeyWriter(core::IniFile& ini) : ini_(ini) {}

    void writeString(std::string_view section, std::string_view key, const std::string& value,
                     const std::string& defaultValue);
    void writeInteger(std::string_view section, std::string_view key, int value, int defaultValue);
    void writeBool(std::string_view section, std::string_view key, bool value, bool defaultValue);
    // The setting under its own key.
    void writeSetting(const core::Settings& settings, const core::Settings& defaults,
                      const core::SettingKey& key);
    // Erases the section and writes lines as keys "0", "1", ... unless it
    // already holds exactly these values under these keys.
    void replaceNumberedSection(std::string_view section, const std::vector<std::string>& values);

    // "section/key" of every key written, in order.
    const std::vector<std::string>& written() const { return written_; }

  private:
    core::IniFile& ini_;
    std::vector<std::string> written_;
};

}  // namespace kq::ui
