/*
 * Reads the current record of a log table into a heard-QSO value, taking each field's text, with
 * an empty string for any field the table lacks.
 */
#include "printqueue/SwlHeardQso.h"

#include "dbase/Table.h"

namespace kq::printqueue {

SwlHeardQso SwlHeardQso::fromLog(const dbase::Table& log, const std::string& ownCall) {
    const auto text = [&log](const char* field) {
        return log.hasField(field) ? log.fieldText(field) : std::string();
    };
    return SwlHeardQso{ownCall,      text("CALL"), text("DATE"), text("TIME"),
                       text("BAND"), text("MODE"), text("SUBM")};
}

}  // namespace kq::printqueue
