/*
 * Builds the Open Log list from the files of the log folder without opening any log. list walks
 * the folder for .kq7 descriptors. entryFor reads each descriptor's call through LogFiles, and
 * reads the record count and last-update date straight from the first 32 bytes of the matching
 * .dbf. sort orders the entries for a chosen column, and the text helpers build the status
 * captions.
 */
#include "logs/LogCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Cp1252Text.h"
#include "core/DateTime.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"

namespace kq::logs {

namespace fs = std::filesystem;

namespace {

std::string lowerExtension(const fs::path& path) {
    // Compared in lower case, so .KQ7 and .Kq7 files are listed too.
    return core::asciiLower(path.extension().string());
}

long long qsoNumber(const std::string& qsos) {
    // Empty text (a log in use) and "?" map to -1, so they sort below every real count.
    if (qsos.empty() || qsos.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(qsos);
}

}  // namespace

std::string LogCatalogue::headerDate(std::uint8_t y, std::uint8_t month, std::uint8_t day) {
    // Example: byte 5 gives 2005, byte 99 gives 1999, and byte 200 stays 200.
    const int year = y < 51 ? 2000 + y : (y <= 150 ? 1900 + y : y);
    const core::DateTime date{year, month, day};
    if (!date.isValidDate()) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, month % 100, day % 100);
    return text;
}

CatalogueEntry LogCatalogue::entryFor(const std::string& logFolder,
                                      const std::string& descriptorName) {
    CatalogueEntry entry;
    // The name is cut at the first dot, so a.b.kq7 shows as a.
    entry.name = descriptorName.substr(0, descriptorName.find('.'));
    const fs::path folder(logFolder);
    try {
        entry.call = LogFiles::readDescriptor((folder / descriptorName).string()).call;
    } catch (const std::exception&) {
        // Any exception while reading the descriptor marks the call damaged, but the table is
        // still examined.
        entry.call = kDamaged;
    }

    const fs::path table = folder / (fs::path(descriptorName).replace_extension(".dbf"));
    // A log window holds its table open; so may another program.
    bool inUse = dbase::Table::isInUse(table.string());
    std::fstream file;
    if (!inUse) {
        // Tried only when isInUse says no. The stream stays open for the header read below.
        file.open(table, std::ios::in | std::ios::out | std::ios::binary);
        inUse = !file.is_open();
    }
    if (inUse) {
        entry.lastChanged = kInUse;
        return entry;
    }
    unsigned char header[32] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const auto got = file.gcount();
    // Bytes 4 to 7 hold the record count, least significant byte first.
    if (got == 32) {
        const std::uint32_t count = header[4] | (header[5] << 8) | (header[6] << 16) |
                                    (static_cast<std::uint32_t>(header[7]) << 24);
        entry.qsos = std::to_string(count);
    } else {
        entry.qsos = "?";
    }
    // Bytes 1 to 3 are year, month and day. Four bytes are enough for them, so a file shorter than
    // 32 bytes can still show a date beside a "?" count.
    if (got >= 4) entry.lastChanged = headerDate(header[1], header[2], header[3]);
    return entry;
}

std::vector<CatalogueEntry> LogCatalogue::list(const std::string& logFolder) {
    std::vector<CatalogueEntry> entries;
    std::error_code error;
    fs::directory_iterator it(logFolder, error);
    // A missing or unreadable folder gives an empty list rather than an error.
    if (error) return entries;
    for (const fs::directory_entry& file : it) {
        std::error_code ignored;
        // Folders and entries whose type cannot be read are skipped.
        if (!file.is_regular_file(ignored)) continue;
        if (lowerExtension(file.path()) != ".kq7") continue;
        entries.push_back(entryFor(logFolder, file.path().filename().string()));
    }
    return entries;
}

void LogCatalogue::sort(std::vector<CatalogueEntry>& entries, Column column, bool ascending) {
    auto less = [column](const CatalogueEntry& a, const CatalogueEntry& b) {
        switch (column) {
            case Column::Name:
                return core::compareIgnoringCase(a.name, b.name) < 0;
            case Column::Call:
                return core::compareIgnoringCase(a.call, b.call) < 0;
            case Column::Qsos:
                return qsoNumber(a.qsos) < qsoNumber(b.qsos);
            case Column::LastChanged:
                // Text order works for dates because yyyy.mm.dd has a fixed width. Empty dates
                // sort first.
                return a.lastChanged < b.lastChanged;
        }
        return false;
    };
    const bool inUseLast = column != Column::Name;
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const CatalogueEntry& a, const CatalogueEntry& b) {
                         // Checked before the direction is applied, so logs in use stay last even
                         // when descending; for the name column they sort with the rest.
                         // stable_sort keeps the folder order among equal keys.
                         if (inUseLast && a.inUse() != b.inUse()) return b.inUse();
                         return ascending ? less(a, b) : less(b, a);
                     });
}

std::string LogCatalogue::foundText(std::size_t count) {
    return " " + std::to_string(count) + " Log(s) found";
}

std::string LogCatalogue::selectedText(std::size_t count) {
    return " " + std::to_string(count) + " Log(s) selected";
}

std::string LogCatalogue::folderText(const std::string& logFolder) {
    std::string folder = logFolder;
    // Adds a trailing slash unless one is there, so an empty folder shows as "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return " Log File Path: " + folder;
}

}  // namespace kq::logs
