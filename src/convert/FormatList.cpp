/*
 * Holds the single table of log formats and the lookups built on it. find walks the table
 * linearly, and inputFormats and outputFormats filter it by the readable and writable flags.
 * describe, withExtension and hasExtension build messages and file names from an entry. The option
 * file names live in a switch apart from the table, and hasFieldPage is true exactly for the
 * formats that switch names. Entries are handed out as pointers into the static table.
 */
#include "convert/FormatList.h"

#include <algorithm>

#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

using F = LogFormat;
using S = SpecificationKind;

// Columns follow FormatEntry: format, display name, extension, readable, writable, ownCall,
// specification kind, fixed specification name. Several formats share an extension (txt, DBF, ASC,
// LOG), so an extension alone does not identify a format, and every entry has a non-empty
// extension.
const std::vector<FormatEntry> kFormats = {
    {F::Kq6Log, "KQ Logs (Version 6)", "kqc", true, false, true, S::None, ""},
    {F::Kq4Log, "KQ Logs (Version 4)", "KQ1", true, false, true, S::None, ""},
    {F::Kq3Log, "KQ Logs (Version 3)", "SRT", true, false, false, S::None, ""},
    {F::Text, "ASCII Text Files", "txt", true, false, false, S::Text, ""},
    {F::TextByDate, "ASCII Format - sorted by date", "txt", false, true, false, S::Text, ""},
    {F::TextByCall, "ASCII Format - sorted by calls", "txt", false, true, false, S::Text, ""},
    {F::Adif, "ADIF (Amateur Data Interchange Format)", "adi", true, true, false, S::None, ""},
    {F::CtRes, "CT contest logger (*.RES Files)", "RES", true, false, false, S::None, ""},
    {F::RttyContestBin, "RTTY contest software (*.BIN Files)", "BIN", true, false, false, S::None,
     ""},
    {F::NaPrn, "NA contest logger (PRN Files)", "PRN", true, false, false, S::None, ""},
    {F::TrLog, "TRLog (*.DAT Files)", "DAT", true, false, false, S::None, ""},
    {F::LogPlus, "LOGPlus! (dBase)", "DBF", true, false, false, S::Dbase, "LogPlus!"},
    {F::LogDatabase, "Log Database (dBase)", "DBF", true, false, false, S::Dbase, "Qlogdb"},
    {F::DxBaseSdf, "DXBase (SDF Files)", "SDF", true, false, false, S::None, ""},
    {F::SwisslogDos, "Swisslog (DOS Version)", "DAT", true, false, false, S::None, ""},
    {F::Toplog3, "Toplog (Version 3)", "DBF", true, false, false, S::Dbase, "Toplog"},
    {F::Csv, "Comma separated files (Excel)", "csv", true, false, false, S::Text, ""},
    {F::DxLogText, "DXLog (ASCII Format)", "LOG", false, false, false, S::None, ""},
    {F::HamSystem, "Ham System (*.ASC Files)", "ASC", true, false, false, S::None, ""},
    {F::Cabrillo, "Cabrillo Format", "LOG", true, true, true, S::None, ""},
    {F::Armap99, "ARMAP99 (CSV - Comma separated files)", "txt", false, false, false, S::Text, ""},
    {F::HamLog, "HAM-LOG", "dbf", true, false, false, S::None, ""},
    {F::YpLog, "YPLog", "log", true, false, false, S::None, ""},
    {F::ContestAsc, "Contest log (.ASC Files)", "ASC", true, false, false, S::None, ""},
    {F::Fintest, "FINTEST (.TXT Files)", "TXT", true, false, false, S::None, ""},
    {F::QwBin, "QW (.BIN Files)", "BIN", true, false, false, S::None, ""},
    {F::Logic, "LOGic", "DBF", false, false, false, S::Dbase, ""},
    {F::SpLog, "SPLog", "SPL", false, false, false, S::None, ""},
    {F::R25Log, "R25Log", "DBF", true, false, false, S::Dbase, "R25Log"},
    {F::GenericDbase, "Generic dBase Import", "DBF", true, false, false, S::Dbase, ""},
    {F::KenwoodHamWindows, "Kenwood HamWindows", "DBF", false, false, false, S::Dbase, "Kenwood"},
    {F::LogSearchApplet, "Log Search Applet", "txt", false, true, true, S::None, ""},
    {F::CtAll, "CT contest logger (*.ALL Files)", "ALL", false, false, false, S::None, ""},
    {F::OwnLog, "KQ Logs (Version 7)", "kq7", true, true, true, S::None, ""},
    {F::Sprint, "SPRINT (*.ASC Files)", "ASC", true, false, true, S::None, ""},
    {F::Xml, "XML", "xml", false, true, true, S::None, ""},
    {F::LogSearch, "Logsearch (without date and time)", "log", false, true, false, S::None, ""},
    {F::LogSearchWithDates, "Logsearch (with date and time)", "log", false, true, false, S::None,
     ""},
};

std::string lowerName(std::string_view s) { return core::asciiLower(s); }

}  // namespace

const std::vector<FormatEntry>& FormatList::all() { return kFormats; }

// Linear search, and the first matching entry wins; None and SprintText have no entry and give
// nullptr.
const FormatEntry* FormatList::find(LogFormat format) {
    for (const auto& e : kFormats)
        if (e.format == format) return &e;
    return nullptr;
}

// The int is cast without a range check, so an unlisted number such as 5 finds no entry and gives
// nullptr.
const FormatEntry* FormatList::find(int number) { return find(static_cast<LogFormat>(number)); }

std::vector<const FormatEntry*> FormatList::inputFormats() {
    std::vector<const FormatEntry*> list;
    for (const auto& e : kFormats)
        if (e.readable) list.push_back(&e);
    // stable_sort keeps table order among names that are equal once lowered; lowered copies are
    // made on each comparison.
    std::stable_sort(list.begin(), list.end(), [](const FormatEntry* a, const FormatEntry* b) {
        return lowerName(a->name) < lowerName(b->name);
    });
    return list;
}

std::vector<const FormatEntry*> FormatList::outputFormats() {
    std::vector<const FormatEntry*> list;
    for (const auto& e : kFormats)
        if (e.writable) list.push_back(&e);
    // Output formats are not sorted and stay in table order.
    return list;
}

std::string FormatList::describe(LogFormat format) {
    const std::string number = std::to_string(formatNumber(format));
    const FormatEntry* e = find(format);
    // For example, SprintText (44) gives "format 44", and Cabrillo gives "Cabrillo Format (format
    // 27)".
    if (!e) return "format " + number;
    return std::string(e->name) + " (format " + number + ")";
}

bool FormatList::hasFieldPage(LogFormat format) { return !exportOptionFile(format).empty(); }

std::string_view FormatList::exportOptionFile(LogFormat format) {
    // Only these four outputs have a Fields page; every other value, including one outside the
    // enum, gets an empty view.
    switch (format) {
        case F::TextByDate:
            return "ascii1.kqeo";
        case F::TextByCall:
            return "ascii2.kqeo";
        case F::LogSearchApplet:
            return "lsapp.kqeo";
        case F::Xml:
            return "xml.kqeo";
        default:
            return {};
    }
}

std::string FormatList::withExtension(std::string_view fileName, LogFormat format) {
    const FormatEntry* e = find(format);
    // An unknown format or an empty name returns the name unchanged.
    if (!e || fileName.empty()) return std::string(fileName);
    std::string name(fileName);
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    // A dot counts only when it follows the last slash or backslash. So "logs.v2/QSO" with ADIF
    // becomes "logs.v2/QSO.adi", while "log.dat" becomes "log.adi".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    return name + "." + std::string(e->extension);
}

bool FormatList::hasExtension(std::string_view fileName, LogFormat format) {
    const FormatEntry* e = find(format);
    if (!e) return false;
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.find_last_of('.');
    // No dot, or a dot only in a folder name, means no extension. A trailing dot leaves an empty
    // extension, which no entry matches.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return false;
    // Both sides are lowered, so "LOG.ADI" matches ADIF's "adi" and "x.dbf" matches LogPlus's
    // "DBF".
    return lowerName(fileName.substr(dot + 1)) == lowerName(e->extension);
}

}  // namespace kq::convert
