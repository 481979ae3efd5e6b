#pragma once
// Outputs for log-search on the web: the applet's file set (format 40, a
// folder per own call with one file per first character of the calls) and
// the compact log-search files without (47) or with (48) date and time.

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class LogSearchWriter {
  public:
    static bool writeLogSearchFiles(ConversionEngine& engine, LogSpec& out);
    static bool writeLogSearchLog(ConversionEngine& engine, LogSpec& out);
};

}  // namespace kq::convert
