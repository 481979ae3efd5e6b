#pragma once
// The description of one input or output log of a conversion. A plain
// object owned by whoever creates it.

#include <cstdint>
#include <string>
#include <vector>

#include "convert/LogFormat.h"
#include "core/WriteMode.h"

namespace kq::convert {

using core::WriteMode;

struct LogSpec {
    std::string fileName;
    LogFormat format = LogFormat::None;
    std::int64_t fileDate = 0;  // modification time, seconds since the epoch
    std::string callSign;
    std::int32_t qsoCount = 0;
    std::int32_t bandOrMhz = -1;  // -1 band or frequency, 0 band (m), 1 frequency (MHz)
    std::string dateFormat;
    std::string comment;
    bool analyzed = false;
    std::string specName;
    std::vector<std::string> fields;
    bool specChecked = false;
    std::int32_t textType = -1;  // -1 not set, 0 delimited, 1 fixed width
    char delimiter = 0;
    char qualifier = 0;
    std::int32_t headerRows = 0;
    WriteMode writeMode = WriteMode::UpdateFromSource;
    bool onlyUnsentQsos = false;          // only QSOs whose QSL-sent flag is "N"
    bool removeContestExchanges = false;  // strip contest exchanges from reports
    bool standardReports = false;         // replace reports by 59/599
    std::string dateFrom;
    std::string dateTo;
};

}  // namespace kq::convert
