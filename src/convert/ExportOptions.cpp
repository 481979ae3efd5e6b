/*
 * Reads, writes and applies the export options of one output format. filePath maps a format to its
 * option file in the user folder. load fills an ExportOptions from that file and falls back to
 * defaults for anything it lacks. save writes the options back, and applyTo hands the enabled
 * fields and text settings to a LogSpec for writing. A format with no option file gets the default
 * field list from load, and save writes nothing for it.
 */
#include "convert/ExportOptions.h"

#include <filesystem>

#include "convert/ConversionEngine.h"
#include "convert/FormatList.h"
#include "core/IniFile.h"
#include "logs/LogFiles.h"

namespace kq::convert {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kFields = "Fields";

// Every log field name except MARK, each marked exported, in the order fieldNames gives them.
std::vector<std::pair<std::string, bool>> defaultFields() {
    std::vector<std::pair<std::string, bool>> fields;
    const auto& names = logs::LogFiles::fieldNames();
    for (const auto& name : names)
        if (name != "MARK") fields.emplace_back(name, true);
    return fields;
}

}  // namespace

std::string ExportOptions::filePath(const std::string& userFolder, LogFormat format) {
    const std::string_view file = FormatList::exportOptionFile(format);
    if (file.empty()) return {};
    return (fs::path(userFolder) / std::string(file)).string();
}

ExportOptions ExportOptions::load(const std::string& userFolder, LogFormat format) {
    ExportOptions o;
    const std::string path = filePath(userFolder, format);
    if (path.empty()) {
        o.fields = defaultFields();
        return o;
    }
    const core::IniFile ini(path);
    o.dateFormat = ini.readString(kOptions, "DateFormat", o.dateFormat);
    // Any stored value other than 1 is folded to 0, so 2 or -1 reads as band in metres.
    o.bandOrMhz = ini.readInteger(kOptions, "BandOrMHz", o.bandOrMhz) == 1 ? 1 : 0;
    o.textType = ini.readInteger(kOptions, "TextType", o.textType) == 1 ? 1 : 0;
    // Delimiter and qualifier are stored as character codes, so a stored 59 reads back as ';'.
    o.delimiter = static_cast<char>(ini.readInteger(kOptions, "Delimiter", ';'));
    o.qualifier = static_cast<char>(ini.readInteger(kOptions, "Qualifier", 0));
    o.headerRows = ini.readInteger(kOptions, "HeaderRows", 0) == 1 ? 1 : 0;
    // Only known field codes, each once, in the file's order.
    for (const std::string& line : ini.readSection(kFields)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const int index = ConversionEngine::fieldIndex(line.substr(0, eq));
        if (index < 0) continue;
        // The code kept is the name fieldNames holds at that index, not the key as spelled in the
        // file; keys unknown to fieldIndex are skipped above.
        const std::string& code = logs::LogFiles::fieldNames()[index];
        bool seen = false;
        // A duplicate key is ignored, so the field keeps the position and flag of its first
        // occurrence.
        for (const auto& f : o.fields) seen = seen || f.first == code;
        // Any value other than exactly "0" counts as exported, including an empty value.
        if (!seen) o.fields.emplace_back(code, line.substr(eq + 1) != "0");
    }
    // A file whose Fields section yields no known code gets the defaults rather than an empty
    // export.
    if (o.fields.empty()) o.fields = defaultFields();
    return o;
}

void ExportOptions::save(const std::string& userFolder, LogFormat format) const {
    const std::string path = filePath(userFolder, format);
    if (path.empty()) return;
    core::IniFile ini(path);
    ini.writeString(kOptions, "DateFormat", dateFormat);
    ini.writeInteger(kOptions, "BandOrMHz", bandOrMhz);
    ini.writeInteger(kOptions, "TextType", textType);
    // The cast through unsigned char stores codes above 127 as 128 to 255 rather than as negative
    // numbers.
    ini.writeInteger(kOptions, "Delimiter", static_cast<unsigned char>(delimiter));
    ini.writeInteger(kOptions, "Qualifier", static_cast<unsigned char>(qualifier));
    ini.writeInteger(kOptions, "HeaderRows", headerRows);
    // The key order is the export order, so the section is written anew.
    ini.eraseSection(kFields);
    for (const auto& [code, on] : fields) ini.writeString(kFields, code, on ? "1" : "0");
}

void ExportOptions::applyTo(LogSpec& out) const {
    out.dateFormat = dateFormat;
    out.bandOrMhz = bandOrMhz;
    out.textType = textType;
    out.delimiter = delimiter;
    out.qualifier = qualifier;
    out.headerRows = headerRows;
    // Only enabled fields are copied, in list order, replacing whatever fields the spec held.
    out.fields.clear();
    for (const auto& [code, on] : fields)
        if (on) out.fields.push_back(code);
}

}  // namespace kq::convert
