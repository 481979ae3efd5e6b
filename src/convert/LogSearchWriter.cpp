/*
 * Writes the two log-search outputs from a ConversionEngine's records. writeLogSearchFiles builds
 * a folder named after the own call, with one file per leading digit or letter, and writes each
 * record to the file of its call's first character. It builds the folder under a temporary name
 * and swaps it in only after every file is committed. writeLogSearchLog writes a single file of
 * call, band and mode lines, optionally under DATE lines with shortened times. Both walk records
 * with makeCurrent and current and report each written record with countWritten.
 */
#include "convert/LogSearchWriter.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "convert/Normalisation.h"
#include "convert/OutputFile.h"
#include "convert/TextLogWriter.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace fs = std::filesystem;

namespace {

// The 36 permitted initials. Each names one file, such as "A.TXT", and a call whose uppercased
// first character is not among them cannot be written.
constexpr std::string_view kFileInitials = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// For example, "20m" becomes "20"; a name without a trailing 'm', or an empty one, is returned
// unchanged.
std::string bandWithoutMetres(char code) {
    std::string band = Normalisation::bandName(code);
    if (!band.empty() && band.back() == 'm') band.pop_back();
    return band;
}

// Six mode names shrink to one letter; any other mode name, including an empty one, passes through
// in full.
std::string modeLetter(char code) {
    const std::string mode = Normalisation::modeName(code);
    if (mode == "SSB") return "S";
    if (mode == "CW") return "C";
    if (mode == "FM") return "F";
    if (mode == "RTTY") return "R";
    if (mode == "PSK31") return "P";
    if (mode == "SSTV") return "T";
    return mode;
}

// The time part of a log-search line: only the digits that changed since
// the last time written.
std::string timePart(std::string_view time, std::string& last) {
    std::string part;
    // A new hour, or no earlier four-character time, writes all four digits; otherwise only the
    // digits from the first changed one are written. After 1204, the time 1210 writes " 10", 1211
    // writes " 1", and 1211 again writes nothing.
    if (last.size() != 4 || time.substr(0, 2) != std::string_view(last).substr(0, 2))
        part = " " + std::string(time);
    else if (time[2] != last[2])
        part = " " + std::string(time.substr(2));
    else if (time[3] != last[3])
        part = " " + std::string(time.substr(3));
    // last changes only when something is written, so it holds the last time that appears in the
    // file.
    if (!part.empty()) last = std::string(time);
    return part;
}

// Builds a folder beside its final name and swaps it in when complete, so
// that a failed write leaves the earlier folder as it was.
class FolderSwap {
  public:
    explicit FolderSwap(fs::path target) : target_(std::move(target)) {
        building_ = target_;
        building_ += ".kqtmp";
        std::error_code ec;
        // A leftover building folder is wiped first. create_directories returning false without an
        // error then means the path still exists, which is reported as "exists".
        fs::remove_all(building_, ec);
        if (!fs::create_directories(building_, ec) || ec)
            throw std::runtime_error(target_.string() + ": cannot create the folder (" +
                                     (ec ? ec.message() : std::string("exists")) + ")");
    }
    // Without commit, the partly built folder is deleted, so an exception anywhere in the writer
    // discards it.
    ~FolderSwap() {
        if (done_) return;
        std::error_code ec;
        fs::remove_all(building_, ec);
    }
    const fs::path& building() const { return building_; }

    // ownNames are the files this writer produces; any other file in the existing target is first
    // moved into the new folder so it survives the swap.
    void commit(const std::vector<std::string>& ownNames) {
        std::error_code ec;
        if (fs::exists(target_, ec) && !fs::is_directory(target_, ec))
            throw std::runtime_error(target_.string() + ": is a file, not a folder");
        if (fs::exists(target_, ec)) {
            // Files of the earlier folder that this writer does not make stay.
            for (const auto& entry : fs::directory_iterator(target_, ec)) {
                const std::string name = entry.path().filename().string();
                bool own = false;
                for (const auto& n : ownNames) own = own || n == name;
                if (!own) fs::rename(entry.path(), building_ / name, ec);
                if (ec)
                    throw std::runtime_error(entry.path().string() + ": cannot be kept (" +
                                             ec.message() + ")");
            }
            fs::path old = target_;
            old += ".kqold";
            fs::remove_all(old, ec);
            // The old folder is moved aside to ".kqold" rather than deleted, so it can be renamed
            // back if moving the new folder in fails.
            fs::rename(target_, old, ec);
            if (ec)
                throw std::runtime_error(target_.string() + ": cannot replace the folder (" +
                                         ec.message() + ")");
            fs::rename(building_, target_, ec);
            if (ec) {
                std::error_code back;
                // The restore uses its own error code, so the message reported is the one from the
                // failed swap.
                fs::rename(old, target_, back);
                throw std::runtime_error(target_.string() + ": cannot replace the folder (" +
                                         ec.message() + ")");
            }
            // The old copy is removed on a best-effort basis; its error is not checked.
            fs::remove_all(old, ec);
        } else {
            fs::rename(building_, target_, ec);
            if (ec)
                throw std::runtime_error(target_.string() + ": cannot create the folder (" +
                                         ec.message() + ")");
        }
        // Set only after a full success, so the destructor keeps the folder.
        done_ = true;
    }

  private:
    fs::path target_;
    fs::path building_;
    bool done_ = false;
};

}  // namespace

bool LogSearchWriter::writeLogSearchFiles(ConversionEngine& engine, LogSpec& out) {
    // A call such as "DL1ABC/P" names the folder "DL1ABC_P"; after that, only ASCII letters,
    // digits and underscores are accepted.
    std::string callFolder = out.callSign;
    for (char& c : callFolder)
        if (c == '/') c = '_';
    if (callFolder.empty())
        throw std::runtime_error(out.fileName + ": no own call to name the folder");
    for (char c : callFolder)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              c == '_'))
            throw std::runtime_error(out.fileName + ": the own call " + out.callSign +
                                     " cannot name a folder");
    // The folder goes beside the chosen output file, whose own name is not used: "D:/out/x.txt"
    // with call DL1ABC targets "D:/out/DL1ABC".
    const fs::path parent = fs::path(out.fileName).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec)
            throw std::runtime_error(parent.string() + ": cannot create the folder (" +
                                     ec.message() + ")");
    }
    const fs::path target = parent / callFolder;
    FolderSwap folder(target);

    std::vector<std::string> names;
    // All 36 files are first created empty, so initials without calls still get a file, and names
    // lists every file commit must treat as its own.
    for (char initial : kFileInitials) {
        names.push_back(std::string(1, initial) + ".TXT");
        OutputFile empty((folder.building() / names.back()).string());
        empty.commit();
    }

    std::unique_ptr<OutputFile> file;
    char initial = 0;
    const std::size_t n = engine.recordCount();
    for (std::size_t i = 0; i < n; ++i) {
        engine.makeCurrent(i);
        const std::string call(engine.current().call());
        const char first = call.empty() ? 0 : core::asciiUpper(call.front());
        if (kFileInitials.find(first) == std::string_view::npos || first == 0)
            throw std::runtime_error(target.string() + "/" + call.substr(0, 1) + ".TXT" +
                                     ": no file for the call " + call +
                                     " (a call must begin with a digit or a letter)");
        // A new OutputFile is opened on the initial's file whenever the initial changes from the
        // previous record. The engine's record order therefore decides how records are grouped
        // into files.
        if (first != initial) {
            if (file) file->commit();
            initial = first;
            file = std::make_unique<OutputFile>(
                (folder.building() / (std::string(1, first) + ".TXT")).string());
        }
        std::string line;
        for (const std::string& code : out.fields) {
            // BAND and MODE values are fetched with the third argument false and all others with
            // true. Each value gets the qualifier and one trailing space, and trailing spaces are
            // trimmed from the line.
            const bool padded = code == "BAND" || code == "MODE";
            line += TextLogWriter::quoted(TextLogWriter::fieldValue(engine, code, !padded, out),
                                          out.qualifier, 0);
            line += ' ';
        }
        file->line(core::trimRight(line));
        engine.countWritten(out, i);
    }
    if (file) file->commit();
    // The folder is swapped in only after the last file is committed.
    folder.commit(names);
    return true;
}

bool LogSearchWriter::writeLogSearchLog(ConversionEngine& engine, LogSpec& out) {
    OutputFile file(out.fileName);
    // The variant with dates is selected by headerRows being 1.
    const bool withDates = out.headerRows == 1;
    std::string lastDate, lastTime;
    const std::size_t n = engine.recordCount();
    for (std::size_t i = 0; i < n; ++i) {
        engine.makeCurrent(i);
        const ConversionRecord& r = engine.current();
        std::string line = std::string(r.call()) + " " + bandWithoutMetres(r.bandCode()) + " " +
                           modeLetter(r.modeCode());
        if (withDates) {
            const std::string date = engine.getField("DATE", true, "yymmdd");
            // A DATE line in yymmdd form opens the file and precedes every record whose date
            // differs from the previous record's date.
            if (i == 0 || date != lastDate) {
                file.line("DATE " + date);
                lastDate = date;
            }
            line += timePart(r.time(), lastTime);
        }
        file.line(line);
        engine.countWritten(out, i);
    }
    file.commit();
    return true;
}

}  // namespace kq::convert
