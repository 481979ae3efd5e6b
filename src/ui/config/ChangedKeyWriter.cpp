/*
 * Writes a setting to the ini file only when it differs from what the file holds, and records each
 * write in written_ as "section/key", or as the section name for a rewritten numbered section.
 */
#include "ui/config/ChangedKeyWriter.h"

#include "core/Cp1252Text.h"
#include "core/IniFile.h"
#include "core/Settings.h"

namespace kq::ui {

namespace {
// No value of kq7.ini holds this byte.
constexpr std::string_view kMissing = "\x01";

// The file keeps no blanks around a value: they are gone when it is read.
constexpr std::string_view kBlanks = " \t";

}  // namespace

void ChangedKeyWriter::writeString(std::string_view section, std::string_view key,
                                   const std::string& value, const std::string& defaultValue) {
    // The marker default tells an absent key apart from one stored as empty.
    const std::string stored = ini_.readString(section, key, kMissing);
    // The new value is trimmed before the comparison, so " 5 " against a stored "5" writes
    // nothing.
    if (stored == core::trim(value, kBlanks)) return;
    // An absent key whose new value equals the default stays absent.
    if (stored == kMissing && value == defaultValue) return;
    ini_.writeString(section, key, value);
    written_.push_back(std::string(section) + "/" + std::string(key));
}

void ChangedKeyWriter::writeInteger(std::string_view section, std::string_view key, int value,
                                    int defaultValue) {
    writeString(section, key, std::to_string(value), std::to_string(defaultValue));
}

void ChangedKeyWriter::writeBool(std::string_view section, std::string_view key, bool value,
                                 bool defaultValue) {
    // Booleans are stored as "1" or "0".
    writeString(section, key, value ? "1" : "0", defaultValue ? "1" : "0");
}

void ChangedKeyWriter::writeSetting(const core::Settings& settings,
                                    const core::Settings& defaults, const core::SettingKey& key) {
    writeString(key.section, key.name, settings.storedText(key), defaults.storedText(key));
}

void ChangedKeyWriter::replaceNumberedSection(std::string_view section,
                                              const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    // Values {"a", "b"} become the lines "0=a" and "1=b".
    for (size_t i = 0; i < values.size(); ++i) lines.push_back(std::to_string(i) + "=" + values[i]);
    // An identical section is left alone, but an empty list with an existing section still erases
    // that section.
    if (ini_.readSection(section) == lines && (!lines.empty() || !ini_.sectionExists(section)))
        return;
    ini_.eraseSection(section);
    for (size_t i = 0; i < values.size(); ++i)
        ini_.writeString(section, std::to_string(i), values[i]);
    written_.push_back(std::string(section));
}

}  // namespace kq::ui
