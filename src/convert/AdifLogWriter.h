#pragma once
// Writer of ADIF files (format 45) from the engine's record list, in the
// record form shared with the print queue's shadow file.

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class AdifLogWriter {
  public:
    static bool writeAdifLog(ConversionEngine& engine, LogSpec& out);
};

}  // namespace kq::convert
