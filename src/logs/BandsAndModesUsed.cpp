/*
 * Collects the distinct band and mode table indexes found in a log's BAND and MODE fields,
 * scanning only those two columns of its table.
 */
#include "logs/BandsAndModesUsed.h"

#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"
#include "dbase/Table.h"
#include "logs/LogFiles.h"

namespace kq::logs {

BandsAndModesUsed BandsAndModesUsed::read(const std::string& logFolder, const std::string& name) {
    dbase::OpenOptions o;
    o.fileName = LogFiles::tablePath(logFolder, name);
    o.readOnly = true;
    dbase::Table t(o);
    BandsAndModesUsed used;
    const int band = t.fieldIndex("BAND");
    const int mode = t.fieldIndex("MODE");
    // A table lacking either field yields empty sets rather than an error.
    if (band < 0 || mode < 0) return used;
    t.scan({band, mode}, [&used](const std::vector<std::string_view>& raw) {
        // Index 0 means the text matched no table entry, so it is skipped. Trailing blanks of the
        // fixed-width field are trimmed first.
        if (int n = core::BandModeTables::bandIndex(core::trimRight(raw[0]))) used.bands.insert(n);
        if (int n = core::BandModeTables::modeIndex(core::trimRight(raw[1]))) used.modes.insert(n);
    });
    return used;
}

}  // namespace kq::logs
