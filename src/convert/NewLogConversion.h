#pragma once
// Making a new own log from an ADIF file: one conversion with the ADIF
// reader as input and the own-log writer as output. The result is the log's
// path (log folder + name as typed, without extension) only when a log was
// really written; with no valid QSO, a cancel or a failed write it is empty,
// so that a caller never opens a log that does not exist. The outcome counts
// what became of the file's QSOs, so that none goes missing unsaid.

#include <cstdint>
#include <functional>
#include <string>

#include "convert/ConversionEngine.h"

namespace kq::convert {

class NewLogConversion {
  public:
    enum class Phase { Reading, Writing };

    struct Outcome {
        bool readToEnd = true;        // the reader got through the whole file
        std::int32_t read = 0;        // QSOs of the file (each ended by <EOR>)
        std::int32_t refused = 0;     // left out for a problem, listed in the error log
        std::int32_t duplicates = 0;  // equal to a QSO read before, left out
        std::int32_t written = 0;
        std::int32_t notes = 0;  // remarks on QSOs in the error log
        std::string errorLog;    // its path, when one was saved

        // The numbers are not all one, or there is an error log to read.
        bool worthTelling() const {
            return !readToEnd || refused > 0 || duplicates > 0 || written != read ||
                   !errorLog.empty();
        }
        // "53 QSOs read, 29 written, 24 refused; error log: ..." (or "53 QSOs
        // read and written").
        std::string counts() const;
    };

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
    const Outcome& outcome() const { return outcome_; }

  private:
    ConversionEngine& engine_;
    std::string lastError_;
    Outcome outcome_;
};

}  // namespace kq::convert
