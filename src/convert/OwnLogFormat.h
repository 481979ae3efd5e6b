#pragma once
// Reader and writer of KQ's own logs (format 42): the QSO table N.dbf with
// its index and the descriptor N.kq7 in the log folder. The writer builds
// the new log in a staging folder beside the log folder and moves it into
// place only when it is complete, so a failed write leaves the old log.

#include "convert/ConversionEngine.h"
#include "convert/LogSpec.h"

namespace kq::convert {

class OwnLogFormat {
  public:
    // spec.fileName names the .kq7 descriptor.
    static bool readOwnLog(ConversionEngine& engine, LogSpec& spec);
    // out.fileName gives the log name (file name up to its first ".");
    // the log goes to the engine's log folder.
    static bool writeOwnLog(ConversionEngine& engine, LogSpec& out);
};

}  // namespace kq::convert
