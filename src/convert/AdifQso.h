#pragma once
// The values of one QSO as the ADIF writers need them: log field values,
// trimmed, Windows-1252 bytes. Dates are "yyyymmdd", the time "hhmm".

#include <string>

namespace kq::convert {

struct AdifQso {
    std::string call;
    std::string date;
    std::string time;
    std::string band;
    std::string mode;
    std::string submode;
    std::string rstSent;
    std::string rstReceived;
    std::string qslSent;      // QSL-sent flag; "N" is written as N, anything else as Y
    std::string qslReceived;  // QSL-received flag, likewise
    std::string manager;      // empty when the QSO has no manager
    std::string qslSentDate;
    std::string qslReceivedDate;
    std::string comment;
    std::string frequency;
    std::string dxcc;
};

}  // namespace kq::convert
