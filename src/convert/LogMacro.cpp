/*
 * Writes and reads conversion macros through core::IniFile. write fills a temporary file beside
 * the target and renames it over the target only after the IniFile object has been destroyed. read
 * is narrower than write: it restores only what performing the macro uses, takes file name and
 * format from each input, and fixes the output's write mode.
 */
#include "convert/LogMacro.h"

#include <filesystem>

#include "core/Error.h"
#include "core/IniFile.h"

namespace kq::convert {

namespace fs = std::filesystem;

namespace {

// Writes the same key set for every input and for the output, although read takes back only
// FileName and LogType for inputs.
void writeSpec(core::IniFile& ini, const std::string& section, const LogSpec& s) {
    ini.writeString(section, "FileName", s.fileName);
    ini.writeInteger(section, "LogType", formatNumber(s.format));
    ini.writeString(section, "CallSign", s.callSign);
    ini.writeInteger(section, "BandOrMHz", s.bandOrMhz);
    ini.writeString(section, "DateFormat", s.dateFormat);
    ini.writeString(section, "Comment", s.comment);
    ini.writeBool(section, "Analyzed", s.analyzed);
    ini.writeString(section, "SpecName", s.specName);
    ini.writeBool(section, "SpecChecked", s.specChecked);
    ini.writeInteger(section, "TextType", s.textType);
    // The unsigned char cast keeps the stored codes in 0 to 255.
    ini.writeInteger(section, "Delimiter", static_cast<unsigned char>(s.delimiter));
    ini.writeInteger(section, "Qualifier", static_cast<unsigned char>(s.qualifier));
    ini.writeInteger(section, "HeaderRows", s.headerRows);
    // The write mode is stored as the integer value of its enumerator.
    ini.writeInteger(section, "ExportMode", static_cast<int>(s.writeMode));
    ini.writeBool(section, "Option1", s.onlyUnsentQsos);
    ini.writeBool(section, "Option2", s.removeContestExchanges);
    ini.writeBool(section, "Option3", s.standardReports);
    ini.writeString(section, "SelDateFrom", s.dateFrom);
    ini.writeString(section, "SelDateTo", s.dateTo);
}

}  // namespace

void LogMacro::write(const std::string& path) const {
    const std::string temporary = path + ".kqtmp";
    std::error_code ec;
    // A temporary left by an earlier run is removed first; a failure to remove it is ignored here.
    fs::remove(temporary, ec);
    {
        core::IniFile ini(temporary);
        ini.writeInteger("Common", "NumberLogs", static_cast<int>(inputs.size()));
        for (std::size_t i = 0; i < inputs.size(); ++i)
            writeSpec(ini, std::to_string(i), inputs[i]);
        writeSpec(ini, "ExportLog", output);
    }
    // When the rename fails, the temporary is removed and an error naming the target is thrown.
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw core::Error(path + ": cannot write the macro");
    }
}

LogMacro LogMacro::read(const std::string& path) {
    std::error_code ec;
    // A missing path or a directory throws. Any other file is read even without macro keys and
    // gives zero inputs.
    if (!fs::is_regular_file(path, ec)) throw core::Error(path + ": the macro does not exist");
    const core::IniFile ini(path);
    LogMacro m;
    // A missing, zero or negative NumberLogs gives no inputs, since the loop does not run.
    const int n = ini.readInteger("Common", "NumberLogs", 0);
    for (int i = 0; i < n; ++i) {
        const std::string section = std::to_string(i);
        LogSpec s;
        s.fileName = ini.readString(section, "FileName", "");
        s.format = static_cast<LogFormat>(ini.readInteger(section, "LogType", 0));
        m.inputs.push_back(std::move(s));
    }
    const char* out = "ExportLog";
    LogSpec& o = m.output;
    o.fileName = ini.readString(out, "FileName", "");
    o.format = static_cast<LogFormat>(ini.readInteger(out, "LogType", 0));
    o.callSign = ini.readString(out, "CallSign", "");
    o.bandOrMhz = ini.readInteger(out, "BandOrMHz", 0);
    o.dateFormat = ini.readString(out, "DateFormat", "");
    o.comment = ini.readString(out, "Comment", "");
    // Analyzed and SpecChecked default to true, unlike the other flags.
    o.analyzed = ini.readBool(out, "Analyzed", true);
    o.specName = ini.readString(out, "SpecName", "");
    o.specChecked = ini.readBool(out, "SpecChecked", true);
    o.textType = ini.readInteger(out, "TextType", 0);
    o.delimiter = static_cast<char>(ini.readInteger(out, "Delimiter", 0));
    o.qualifier = static_cast<char>(ini.readInteger(out, "Qualifier", 0));
    o.headerRows = ini.readInteger(out, "HeaderRows", 0);
    // ExportMode is not read, so a performed macro always overwrites its output.
    o.writeMode = WriteMode::Overwrite;
    o.onlyUnsentQsos = ini.readBool(out, "Option1", false);
    o.removeContestExchanges = ini.readBool(out, "Option2", false);
    o.standardReports = ini.readBool(out, "Option3", false);
    o.dateFrom = ini.readString(out, "SelDateFrom", "");
    o.dateTo = ini.readString(out, "SelDateTo", "");
    return m;
}

}  // namespace kq::convert
