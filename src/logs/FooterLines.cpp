/*
 * Saves a log's footer lines into its descriptor table and keeps a default set in the settings
 * file. save builds a fresh descriptor in a randomly named staging folder inside the log folder.
 * Row 000 gets the call and rows 001 onward the lines, and the result is then renamed over the old
 * descriptor. StagingFolder deletes the folder on every exit. saveReporting wraps save for the
 * user interface, and fromText and toText convert between an edit control's text and a line list.
 */
#include "logs/FooterLines.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/Cp1252Text.h"
#include "dbase/Error.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"

namespace fs = std::filesystem;

namespace kq::logs {

namespace {

// Removes the staging folder whatever happens.
class StagingFolder {
  public:
    explicit StagingFolder(fs::path path) : path_(std::move(path)) {}
    // Errors are ignored because an exception escaping a destructor would end the program. After a
    // successful rename the folder is already empty.
    ~StagingFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

void FooterLines::save(const std::string& logFolder, std::string_view name, std::string_view call,
                       const std::vector<std::string>& lines) {
    const std::string target = LogFiles::descriptorPath(logFolder, name);
    std::random_device rd;
    // The random suffix keeps concurrent saves from sharing a staging folder. Placing it inside
    // the log folder keeps the final rename on the same file system as the target.
    StagingFolder staging(fs::path(logFolder) / (".kq7-save-" + std::to_string(rd())));
    std::error_code ec;
    fs::create_directory(staging.path(), ec);
    if (ec)
        throw dbase::Error(target, "cannot make a folder for the new descriptor: " + ec.message());
    // KEY1 takes empty text here: empty footer lines are rows of their own.
    const std::string staged = (staging.path() / "descriptor.dbf").string();
    // KEY0 holds the three-digit row number and KEY1 the row's text.
    dbase::Table::create(staged, {dbase::FieldDef::character("KEY0", 3, true),
                                  dbase::FieldDef::character("KEY1", 254)});
    {
        dbase::OpenOptions o;
        o.fileName = staged;
        o.exclusive = true;
        dbase::Table t(o);
        // Each call appends and posts one record. "%03d" turns 0 into 000 and 9 into 009.
        auto row = [&](int number, std::string_view text) {
            char key[8];
            std::snprintf(key, sizeof key, "%03d", number);
            t.append();
            t.setField("KEY0", key);
            t.setField("KEY1", text);
            t.post();
        };
        row(0, core::trimRight(call));
        // Lines past the ninth are dropped without an error.
        for (std::size_t i = 0; i < lines.size() && i < kMaxLines; ++i)
            row(static_cast<int>(i) + 1, lines[i]);
        // The table is closed before the rename, so its file is complete and no longer held open.
        t.close();
    }
    // On success the staged file leaves the staging folder, which the destructor removes empty. On
    // failure the staged file is removed along with it.
    fs::rename(staged, target, ec);
    if (ec) throw dbase::Error(target, "cannot replace the descriptor: " + ec.message());
}

bool FooterLines::saveReporting(core::UserInterface& ui, const std::string& logFolder,
                                std::string_view name, std::string_view call,
                                const std::vector<std::string>& lines) {
    try {
        save(logFolder, name, call, lines);
        return true;
    } catch (const std::exception& e) {
        ui.message(core::MessageKind::Error, e.what(), core::ButtonOk);
        return false;
    }
}

void FooterLines::saveDefault(core::IniFile& ini, const std::vector<std::string>& lines) {
    for (int i = 0; i < kMaxLines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Keys past the given lines are written empty, so a shorter set clears the lines of an
        // earlier, longer one.
        ini.writeString(kSection, std::to_string(i), at < lines.size() ? lines[at] : std::string());
    }
}

std::vector<std::string> FooterLines::loadDefault(const core::IniFile& ini) {
    std::vector<std::string> lines;
    for (int i = 0; i < kMaxLines; ++i)
        lines.push_back(ini.readString(kSection, std::to_string(i), ""));
    return lines;
}

std::vector<std::string> FooterLines::fromText(std::string_view text) {
    std::vector<std::string> lines;
    // Empty text gives no lines, while "\n" gives two empty ones.
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // Stops after nine lines and discards the rest of the text.
        if (end == std::string_view::npos || lines.size() == kMaxLines) break;
        start = end + 1;
    }
    return lines;
}

std::string FooterLines::toText(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Joins with LF and adds no trailing break. A single empty line gives empty text, which
        // fromText reads back as no lines.
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace kq::logs
