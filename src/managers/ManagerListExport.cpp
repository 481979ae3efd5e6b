/*
 * Walks the whole manager table in CALL order and writes each entry through
 * ManagerListLine::format to path.tmp, renaming that over path only once every record is written.
 * Progress and Escape are checked only when the whole percentage rises. Any failure removes the
 * temporary file and is shown as an error rather than thrown; only the QslVia layout is refused by
 * an exception.
 */
#include "managers/ManagerListExport.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "dbase/Table.h"

namespace kq::managers {

ManagerListExport::ManagerListExport(ManagerDatabase& database, core::UserInterface& ui,
                                     ManagerListProgress progress)
    : db_(database), ui_(ui), progress_(std::move(progress)) {}

ManagerExportResult ManagerListExport::exportText(const std::string& path,
                                                  ManagerListFormat format) {
    ManagerExportResult result;
    dbase::Table* t = db_.table();
    if (!t) return result;
    if (format == ManagerListFormat::QslVia)
        throw std::invalid_argument("manager lists are written as semicolon or comma lists");
    ui_.forgetEscape();
    const std::string temp = path + ".tmp";
    try {
        // The view is reset first so that the count and the walk cover the whole table, not a
        // range left over from a lookup.
        db_.resetManagerView();
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(temp + ": the file could not be created.");
        const std::uint32_t n = db_.managerRecordCount();
        const int fCall = t->fieldIndex("CALL"), fMgr = t->fieldIndex("MGR"),
                  fFrom = t->fieldIndex("DATEFROM"), fAdr = t->fieldIndex("ADDRESS");
        ManagerListEntry e;
        int percent = 0;
        std::string line;
        for (t->first(); !t->eof(); t->next()) {
            e.call = t->fieldText(fCall);
            e.manager = t->fieldText(fMgr);
            e.dateFrom = t->fieldText(fFrom);
            e.address = t->fieldText(fAdr);
            line = ManagerListLine::format(format, e);
            line += "\r\n";
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            ++result.written;
            // The percentage is written*100/n, capped at 100, and 100 for an empty table; with n =
            // 250 the third record first gives 1 percent, so the window is served about a hundred
            // times at most.
            const int now = n ? static_cast<int>(std::min<std::uint64_t>(
                                    100, static_cast<std::uint64_t>(result.written) * 100 / n))
                              : 100;
            if (now > percent) {
                percent = now;
                if (progress_) progress_(percent, std::to_string(result.written));
                ui_.processEvents();
                if (ui_.escapePressed()) {
                    result.stopped = true;
                    break;
                }
            }
        }
        out.close();
        if (!out) throw std::runtime_error(temp + ": writing failed.");
        // The table is left on its first entry whether the export ends or is stopped.
        t->first();
        if (result.stopped) {
            std::filesystem::remove(temp);
            return result;
        }
        std::filesystem::rename(temp, path);
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        result.failed = true;
        // The path is put in front unless the message already names it.
        ui_.error(std::string(e.what()).find(path) == std::string::npos
                      ? path + ": the manager list could not be written: " + e.what()
                      : e.what());
    }
    return result;
}

}  // namespace kq::managers
