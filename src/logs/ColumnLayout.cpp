/*
 * Holds the built-in log grid columns and reads and writes the tab-separated column layout files.
 * load checks the signature line, then parses each non-empty line into a GridColumn through
 * splitTabs, alignment and number. It throws core::Error naming the path at the first bad field.
 * save writes the same format after clean has blanked characters that would break a line. forSetup
 * picks the file for a setup number and falls back to builtIn when load throws.
 */
#include "logs/ColumnLayout.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Error.h"

namespace kq::logs {

namespace {

GridColumn column(const char* field, const char* title, int width, bool visible = true) {
    GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.visible = visible;
    return c;
}

// Splits on every tab and keeps empty fields: "a\t\tb" gives three parts, and a line without tabs
// gives one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        parts.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

// Only the exact texts 0, 1 and 2 pass, so " 1" or "01" throw.
Alignment alignment(const std::string& text, const std::string& path) {
    if (text == "0") return Alignment::Left;
    if (text == "1") return Alignment::Right;
    if (text == "2") return Alignment::Center;
    throw core::Error(path + ": bad alignment \"" + text + "\"");
}

// Requiring every character to be used rejects text such as "12px". The catch turns stol's
// invalid-argument and out-of-range exceptions, including those for empty text, into the same
// core::Error.
long number(const std::string& text, const std::string& path) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw core::Error(path + ": bad number \"" + text + "\"");
}

// Tabs and line breaks would split a column line.
std::string clean(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

const std::vector<GridColumn>& ColumnLayout::builtIn() {
    // Built once on first use and shared by reference. A width of 0 lets the grid size the column,
    // and XBND and MARK are kept but hidden.
    static const std::vector<GridColumn> columns{
        column("CALL", "Call", 0),        column("DATE", "Date", 80),
        column("TIME", "Time", 36),       column("BAND", "Band", 36),
        column("MODE", "Mode", 0),        column("RSTS", "RSTs", 0),
        column("RSTR", "RSTr", 0),        column("QSLS", "Qs", 20),
        column("QSLR", "Qr", 20),         column("QMGR", "Manager", 0),
        column("DATS", "Date sent", 80),  column("DATR", "Date rcvd", 80),
        column("COMM", "Comment", 200),   column("FREQ", "Freq", 0),
        column("XBND", "XBND", 0, false), column("MARK", "MARK", 0, false),
    };
    return columns;
}

std::string ColumnLayout::fileName(int logGridSetup) {
    switch (logGridSetup) {
        case 1:
            return "kq71.obj";
        case 2:
            return "kq7u.obj";
        // Any setup other than 1 or 2 uses the file of setup 0.
        default:
            return "kq70.obj";
    }
}

std::vector<GridColumn> ColumnLayout::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::Error(path + ": cannot be read");
    std::string line;
    std::getline(in, line);
    // The file is read in binary, so the CR of a CR LF ending stays on the line and is dropped
    // here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kSignature) throw core::Error(path + ": not a column layout file");
    std::vector<GridColumn> columns;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are skipped, so a trailing line break adds no column.
        if (line.empty()) continue;
        const auto parts = splitTabs(line);
        // Only the field name must be non-empty; every other text field may be empty.
        if (parts.size() != 10 || parts[0].empty())
            throw core::Error(path + ": a column line needs ten fields: \"" + line + "\"");
        GridColumn c;
        c.field = parts[0];
        c.title = parts[1];
        c.titleAlignment = alignment(parts[2], path);
        c.titleColour = static_cast<std::int32_t>(number(parts[3], path));
        c.titleFont = parts[4];
        c.dataAlignment = alignment(parts[5], path);
        c.dataColour = static_cast<std::int32_t>(number(parts[6], path));
        c.dataFont = parts[7];
        c.width = static_cast<int>(number(parts[8], path));
        if (c.width < 0) throw core::Error(path + ": negative width in \"" + line + "\"");
        // Any nonzero number counts as visible.
        c.visible = number(parts[9], path) != 0;
        columns.push_back(std::move(c));
    }
    // A file holding only the signature line is rejected, so forSetup falls back to the built-in
    // set.
    if (columns.empty()) throw core::Error(path + ": no columns");
    return columns;
}

void ColumnLayout::save(const std::string& path, const std::vector<GridColumn>& columns) {
    // The whole text is built in memory first, so the file is opened and truncated only once its
    // content is ready.
    std::ostringstream out;
    out << kSignature << "\r\n";
    for (const GridColumn& c : columns) {
        out << clean(c.field) << '\t' << clean(c.title) << '\t'
            << static_cast<int>(c.titleAlignment) << '\t' << c.titleColour << '\t'
            << clean(c.titleFont) << '\t' << static_cast<int>(c.dataAlignment) << '\t'
            << c.dataColour << '\t' << clean(c.dataFont) << '\t' << c.width << '\t'
            << (c.visible ? 1 : 0) << "\r\n";
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // Closing flushes the stream. Checking after close catches a failed flush as well as a failed
    // open.
    file.close();
    if (!file) throw core::Error(path + ": cannot be written");
}

std::vector<GridColumn> ColumnLayout::forSetup(const std::string& userFolder, int logGridSetup) {
    try {
        // Only core::Error from load is caught, whether for a missing file or bad content. Other
        // exceptions pass through.
        return load((std::filesystem::path(userFolder) / fileName(logGridSetup)).string());
    } catch (const core::Error&) {
        // A layout that cannot be loaded leaves the grid with its own columns.
        return builtIn();
    }
}

}  // namespace kq::logs
