#pragma once
// One QSO a listener heard, as a drop from a log window hands it to the SWL
// list: the log's own call and the QSO's call, date, time, band, mode and
// submode, all as the log stores them.

#include <string>

namespace kq::dbase {
class Table;
}

namespace kq::printqueue {

struct SwlHeardQso {
    std::string ownCall;
    std::string call;
    std::string date;  // "yyyymmdd"
    std::string time;  // "hhmm"
    std::string band;
    std::string mode;
    std::string subm;

    // The current QSO of a log table; a log without SUBM gives no submode.
    static SwlHeardQso fromLog(const dbase::Table& log, const std::string& ownCall);
};

}  // namespace kq::printqueue
