/*
 * Derives the paths of a log's three files from the log folder and a lower-case base name, creates
 * the QSO table with its tags and the empty descriptor table, and reads and writes the
 * descriptor's rows. The field definitions, names and titles are parallel lists in the order of
 * LogFiles::Field, and fieldNames is computed once from fieldDefs. The two create functions catch
 * every std::exception and answer false. The descriptor functions let engine and filesystem errors
 * reach the caller.
 */
#include "logs/LogFiles.h"

#include <cstdio>
#include <filesystem>

#include "core/Cp1252Text.h"
#include "dbase/Error.h"
#include "dbase/Table.h"

namespace kq::logs {

namespace fs = std::filesystem;
using dbase::FieldDef;

namespace {

std::string join(const std::string& folder, const std::string& file) {
    // With an empty folder the bare file name is returned, which resolves against the current
    // directory.
    if (folder.empty()) return file;
    return (fs::path(folder) / file).string();
}

std::vector<FieldDef> descriptorFields() {
    // KEY0 holds the three-digit row number written as "000".."009", and KEY1 holds the row's text
    // of up to 254 characters.
    return {FieldDef::character("KEY0", 3, true), FieldDef::character("KEY1", 254, true)};
}

// Only the file name is set here; readDescriptor adds readOnly and writeDescriptor adds exclusive,
// while appendDescriptorCall keeps these defaults.
dbase::OpenOptions descriptorOptions(const std::string& file) {
    dbase::OpenOptions o;
    o.fileName = file;
    return o;
}

// The engine may have written an upper-case extension on a case-preserving
// file system; logs always carry lower-case ones.
void lowerExtension(const fs::path& wanted) {
    fs::path upperCase = wanted;
    // Example: wanted "L/mine.dbf" gives upperCase "L/mine.DBF". The rename happens only when the
    // lower-case file is missing and the upper-case one exists. This rename throws on failure, and
    // inside createLogTable that makes the result false.
    upperCase.replace_extension(core::asciiUpper(wanted.extension().string()));
    std::error_code ec;
    if (!fs::exists(wanted, ec) && fs::exists(upperCase, ec)) fs::rename(upperCase, wanted);
}

}  // namespace

// Checks that Mark is the last enumerator, so index(Mark) = 17 plus 1 equals kFieldCount = 18; the
// sizes of the vectors are not checked by this.
static_assert(LogFiles::index(LogFiles::Field::Mark) + 1 == LogFiles::kFieldCount);

const std::vector<FieldDef>& LogFiles::fieldDefs() {
    // Built once on first use. The order must follow the Field enum because callers index these
    // lists with LogFiles::index.
    static const std::vector<FieldDef> defs = {
        FieldDef::character("CALL", 16, true), FieldDef::character("DATE", 8, true),
        FieldDef::character("TIME", 4, true),  FieldDef::character("BAND", 6),
        FieldDef::character("MODE", 8),        FieldDef::character("SUBM", 12),
        FieldDef::character("RSTS", 6),        FieldDef::character("RSTR", 6),
        FieldDef::character("QSLS", 1),        FieldDef::character("QSLR", 1),
        FieldDef::character("QMGR", 16),       FieldDef::character("DATS", 8),
        FieldDef::character("DATR", 8),        FieldDef::character("COMM", 60),
        FieldDef::character("FREQ", 12),       FieldDef::character("DXCC", 6),
        FieldDef::character("XBND", 2),        FieldDef::logical("MARK")};
    return defs;
}

const std::vector<std::string>& LogFiles::fieldNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& f : fieldDefs()) n.push_back(f.name);
        return n;
    }();
    return names;
}

const std::vector<std::string>& LogFiles::fieldTitles() {
    // "Freqency" is how the column has always been titled; imports match on it.
    static const std::vector<std::string> titles = {"Call",
                                                    "Date",
                                                    "Time",
                                                    "Band",
                                                    "Mode",
                                                    "Sub-Mode",
                                                    "RST sent",
                                                    "RST received",
                                                    "QSL sent",
                                                    "QSL received",
                                                    "QSL Manager",
                                                    "Date QSL sent",
                                                    "Date QSL received",
                                                    "Comment",
                                                    "Freqency",
                                                    "DXCC Number",
                                                    "X-Band QSOs",
                                                    "Mark"};
    return titles;
}

std::vector<dbase::TagDef> LogFiles::creationTags() {
    // DATETIME is keyed on the two character fields joined together, so it orders by DATE first
    // and, within one date, by TIME.
    return {dbase::TagDef::field("CALL"), dbase::TagDef::onExpression("DATETIME", "DATE+TIME")};
}

dbase::TagDef LogFiles::managerTag() { return dbase::TagDef::field("QMGR"); }

std::string LogFiles::logName(std::string_view nameOrPath) {
    // Both separator kinds are accepted on every platform, so Windows-style paths also work
    // elsewhere.
    std::size_t slash = nameOrPath.find_last_of("/\\");
    std::string_view file =
        slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(slash + 1);
    // Without a dot the whole file part is kept. A file part that starts with a dot, such as
    // ".dbf", gives an empty name.
    return core::asciiLower(file.substr(0, file.find('.')));
}

std::string LogFiles::tablePath(const std::string& logFolder, std::string_view nameOrPath) {
    // Only the log name of nameOrPath is used and its folders are dropped: folder "L" with
    // "x/Mine.adi" gives "L/mine.dbf".
    return join(logFolder, logName(nameOrPath) + ".dbf");
}

std::string LogFiles::indexPath(const std::string& logFolder, std::string_view nameOrPath) {
    return join(logFolder, logName(nameOrPath) + ".mdx");
}

std::string LogFiles::descriptorPath(const std::string& logFolder, std::string_view nameOrPath) {
    return join(logFolder, logName(nameOrPath) + ".kq7");
}

bool LogFiles::createLogTable(const std::string& logFolder, std::string_view name) {
    // An empty log name is refused before any existing file is deleted.
    if (logName(name).empty()) return false;
    const std::string table = tablePath(logFolder, name);
    try {
        dbase::Table::deleteTable(table);
        dbase::Table::create(table, fieldDefs(), creationTags());
        // Both the table and its production index are checked, because the engine creates the
        // index next to the table.
        lowerExtension(table);
        lowerExtension(indexPath(logFolder, name));
        return true;
    } catch (const std::exception&) {
        // Creation reports by its result; the caller decides what to show.
        return false;
    }
}

bool LogFiles::createLogDescriptor(const std::string& logFolder, std::string_view path) {
    if (logName(path).empty()) return false;
    const std::string file = descriptorPath(logFolder, path);
    // The engine clears the index of the base name it creates, and N.kq7
    // shares its base name with N.dbf: build it under its own name first.
    const std::string staged = join(logFolder, "kq7-descriptor-" + logName(path) + ".dbf");
    try {
        std::error_code ec;
        // Removing with an error_code makes a missing old descriptor no error; a rename that
        // throws below is caught and gives false.
        fs::remove(file, ec);
        // Unlike the QSO table, no tags are passed, so this call is given no index definition.
        dbase::Table::create(staged, descriptorFields());
        fs::rename(staged, file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

LogDescriptor LogFiles::readDescriptor(const std::string& descriptorFile) {
    dbase::OpenOptions o = descriptorOptions(descriptorFile);
    o.readOnly = true;
    dbase::Table t(o);
    LogDescriptor d;
    // first stays true when the table has no rows, which leads to the throw below; otherwise the
    // first row is the call and all later rows are footer lines.
    bool first = true;
    for (t.first(); !t.eof(); t.next()) {
        if (first)
            d.call = t.fieldText("KEY1");
        else
            d.footerLines.push_back(t.fieldText("KEY1"));
        first = false;
    }
    if (first) throw dbase::Error(descriptorFile, "log descriptor has no call row");
    return d;
}

void LogFiles::writeDescriptor(const std::string& descriptorFile, const LogDescriptor& descriptor) {
    dbase::OpenOptions o = descriptorOptions(descriptorFile);
    o.exclusive = true;
    dbase::Table t(o);
    // Every row is deleted and then rewritten, so the physical order afterwards is the call
    // followed by the footer lines in vector order.
    t.deleteAll();
    auto row = [&](int number, std::string_view text) {
        char key[8];
        // "%03d" pads to three digits, so 0 gives "000" and 9 gives "009"; the 8-byte buffer has
        // room for that and the terminator.
        std::snprintf(key, sizeof key, "%03d", number);
        t.append();
        t.setField("KEY0", key);
        t.setField("KEY1", text);
        t.post();
    };
    // Only the call is trimmed on the right; footer lines are written exactly as given.
    row(0, core::trimRight(descriptor.call));
    int n = 0;
    for (const auto& line : descriptor.footerLines) {
        // Footer lines are numbered 1..9; the tenth line and every later one are dropped.
        if (n == kMaxFooterLines) break;
        row(++n, line);
    }
    t.close();
}

void LogFiles::appendDescriptorCall(const std::string& descriptorFile, std::string_view call) {
    // The default options open the table neither read-only nor exclusive, and rows already there
    // are kept, because this only appends.
    dbase::Table t(descriptorOptions(descriptorFile));
    call = core::trimRight(call);
    t.append();
    t.setField("KEY0", "000");
    t.setField("KEY1", call);
    t.post();
    t.close();
}

}  // namespace kq::logs
