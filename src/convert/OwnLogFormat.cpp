/*
 * Reads an own log's dbase table row by row into the ConversionEngine, and writes the engine's
 * records as a new own log. Writing builds the table, its index tags and the descriptor in a
 * staging folder inside the log folder. It then renames the table, the index and the descriptor
 * into the log folder. StagingFolder removes the staging folder on every exit, a throw included.
 */
#include "convert/OwnLogFormat.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include "dbase/Table.h"
#include "logs/LogFiles.h"

namespace kq::convert {

namespace fs = std::filesystem;
using logs::LogFiles;
using Field = LogFiles::Field;

namespace {

// Removes the staging folder however the write ends.
struct StagingFolder {
    fs::path path;
    ~StagingFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

bool OwnLogFormat::readOwnLog(ConversionEngine& engine, LogSpec& spec) {
    // Own logs hold bands as names, so band interpretation is fixed to 0 (band) for this input.
    spec.bandOrMhz = 0;
    engine.setBandInterpretation(0);
    try {
        spec.callSign = LogFiles::readDescriptor(spec.fileName).call;
        dbase::OpenOptions o;
        // The table shares the descriptor's path and name, with the extension .dbf.
        o.fileName = fs::path(spec.fileName).replace_extension(".dbf").string();
        o.readOnly = true;
        dbase::Table t(o);
        spec.qsoCount = static_cast<std::int32_t>(t.recordCount());
        // In count-only mode, only the QSO count is set, and no record reaches the engine.
        if (engine.countOnly) return true;
        const auto& names = LogFiles::fieldNames();
        const std::string& mark = names[LogFiles::index(Field::Mark)];
        // A cancel stops between rows; rows already passed to the engine stay there, and true is
        // still returned.
        for (t.first(); !t.eof() && !engine.cancelRequested(); t.next()) {
            for (const std::string& f : names)
                if (f != mark) engine.setFieldByName(t.fieldText(f), f, "yyyymmdd");
            // The mark is a logical column, so it is passed as "Y" only when set and never through
            // setFieldByName.
            if (t.fieldBool(mark)) engine.setMark("Y");
            engine.endRecord(spec);
        }
        return true;
    } catch (const std::exception&) {
        engine.ui().error("Error opening " + spec.fileName);
        return false;
    }
}

bool OwnLogFormat::writeOwnLog(ConversionEngine& engine, LogSpec& out) {
    const std::string name = LogFiles::logName(out.fileName);
    const std::string logFolder = engine.settings().logPath;
    if (name.empty()) throw std::runtime_error(out.fileName + ": no log name");
    StagingFolder staging{fs::path(logFolder) / (".kqnew-" + name)};
    std::error_code ec;
    // A staging folder of the same name left behind is removed first, so no old files get mixed
    // into the new log.
    fs::remove_all(staging.path, ec);
    fs::create_directories(staging.path, ec);
    if (ec)
        throw std::runtime_error(staging.path.string() + ": cannot create (" + ec.message() + ")");
    const std::string folder = staging.path.string();
    if (!LogFiles::createLogDescriptor(folder, name))
        throw std::runtime_error(LogFiles::descriptorPath(logFolder, name) +
                                 ": cannot create the log");
    // The rows go in without an index and the three tags are built once at
    // the end: a million single B-tree inserts per tag cost many times more.
    const std::string table = LogFiles::tablePath(folder, name);
    dbase::Table::create(table, LogFiles::fieldDefs());
    {
        dbase::OpenOptions o;
        o.fileName = table;
        o.exclusive = true;
        dbase::Table t(o);
        t.deferAppends(true);
        const auto& names = LogFiles::fieldNames();
        std::array<int, LogFiles::kFieldCount> field{};
        // Column positions are looked up once by name, so the table's column order need not follow
        // LogFiles' field order.
        for (int f = 0; f < LogFiles::kFieldCount; ++f) field[f] = t.fieldIndex(names[f]);
        constexpr int kBand = LogFiles::index(Field::Band);
        constexpr int kMark = LogFiles::index(Field::Mark);
        const std::size_t n = engine.recordCount();
        for (std::size_t i = 0; i < n; ++i) {
            engine.makeCurrent(i);
            t.append();
            for (int f = 0; f < LogFiles::kFieldCount; ++f) {
                if (f == kMark) continue;  // a logical field, set below
                // BAND untrimmed, as the log has always held it
                t.setField(field[f], engine.getField(f, f != kBand, "yyyymmdd"));
            }
            // The record's mark is stored as true only for 'Y'; every other value is stored as
            // false.
            t.setLogical(field[kMark], engine.current().mark() == 'Y');
            t.post();
            engine.countWritten(out, i);
        }
        t.close();
    }
    {
        dbase::OpenOptions o;
        o.fileName = table;
        o.exclusive = true;
        // The creation tags plus the manager tag are listed as expected. If any other number than
        // three is found afterwards, the write throws before anything moves into the log folder.
        o.expectedTags = LogFiles::creationTags();
        o.expectedTags.push_back(LogFiles::managerTag());
        dbase::Table t(o);
        std::vector<std::string> tags;
        for (const auto& tag : t.tags()) tags.push_back(tag.name);
        if (tags.size() != 3) throw std::runtime_error(table + ": the index tags were not built");
        t.close();
    }
    // The own call is added to the descriptor only after the table and its tags are complete.
    LogFiles::appendDescriptorCall(LogFiles::descriptorPath(folder, name), out.callSign);

    // The descriptor marks a log, so it moves last.
    fs::create_directories(logFolder, ec);
    for (const auto& [from, to] :
         {std::pair{LogFiles::tablePath(folder, name), LogFiles::tablePath(logFolder, name)},
          std::pair{LogFiles::indexPath(folder, name), LogFiles::indexPath(logFolder, name)},
          std::pair{LogFiles::descriptorPath(folder, name),
                    LogFiles::descriptorPath(logFolder, name)}}) {
        // Each rename replaces an existing file of the target name, and the loop stops at the
        // first failure.
        fs::rename(from, to, ec);
        if (ec) throw std::runtime_error(to + ": cannot replace the log (" + ec.message() + ")");
    }
    return true;
}

}  // namespace kq::convert
