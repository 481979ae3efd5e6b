#pragma once
// Making a new own log from an ADIF file: one conversion with the ADIF
// reader as input and the own-log writer as output. The result is the log's
// path (log folder + name as typed, without extension) only when a log was
// really written; with no valid QSO, a cancel or a failed write it is empty,
// so that a caller never opens a log that does not exist.

#include <functional>
#include <string>

#include "convert/ConversionEngine.h"

namespace kq::convert {

class NewLogConversion {
  public:
    enum class Phase { Reading, Writing };

    explicit NewLogConversion(ConversionEngine& engine) : engine_(engine) {}

    // The log path of a typed name: log folder + separator + the file-name
    // part up to its first ".", in the case typed.
    static std::string logPathFor(const std::string& logFolder, const std::string& typedName);
    // Whether a log of that name has a descriptor in the log folder.
    static bool logExists(const std::string& logFolder, const std::string& typedName);

    // Reads adifFile and writes the log at logPath with the own call.
    // onPhase is told when reading and writing start.
    std::string run(const std::string& adifFile, const std::string& logPath,
                    const std::string& callSign, const std::function<void(Phase)>& onPhase = {});

    const std::string& lastError() const { return lastError_; }

  private:
    ConversionEngine& engine_;
    std::string lastError_;
};

}  // namespace kq::convert
