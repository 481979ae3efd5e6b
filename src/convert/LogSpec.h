#pragma once
// The description of one input or output log of a conversion. A plain
// object owned by whoever creates it.

#include <cstdint>
#include <string>
#include <vector>

namespace kq::convert {

// Write mode of a conversion into an existing log.
enum ExportMode : std::uint8_t {
    imUpdateFromSource = 0,
    imNoUpdateFromSource = 1,
    imOverwrite = 2
};

struct LogSpec {
    std::string FileName;
    std::int32_t LogType = 0;
    std::int64_t FileDate = 0;  // modification time, seconds since the epoch
    std::string CallSign;
    std::int32_t QSOCount = 0;
    std::int32_t BandOrMHz = -1;  // -1 band or frequency, 0 band (m), 1 frequency (MHz)
    std::string DateFormat;
    std::string Comment;
    bool Analyzed = false;
    std::string SpecName;
    std::vector<std::string> Fields;
    bool SpecChecked = false;
    std::int32_t TextType = -1;  // -1 not set, 0 delimited, 1 fixed width
    char Delimiter = 0;
    char Qualifier = 0;
    std::int32_t HeaderRows = 0;
    std::uint8_t ExportMode = 0;
    bool Option1 = false;  // only QSOs whose QSL-sent flag is "N"
    bool Option2 = false;  // remove contest exchanges from reports
    bool Option3 = false;  // standard reports 59/599
    std::string SelDateFrom;
    std::string SelDateTo;
};

}  // namespace kq::convert
