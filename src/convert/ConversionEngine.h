#pragma once
// The conversion engine every import and export runs through:
// BeginConversion; ReadLog per input (the reader calls the field setters and
// EndRecord per QSO); WriteLog. Records are validated (problems go to the
// error log), filtered, normalised and kept in a sorted record list that
// drops duplicates and merges inputs; writers walk that list through
// GetField. Readers and writers are chosen by format number; formats whose
// reader or writer is not registered fail cleanly.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConversionRecord.h"
#include "convert/ConversionSettings.h"
#include "convert/RecordList.h"
#include "convert/LogSpec.h"
#include "convert/TextLog.h"
#include "core/UserInterface.h"

namespace kq::convert {

class ConversionEngine {
  public:
    using Reader = std::function<bool(ConversionEngine&, LogSpec&)>;
    using Writer = std::function<bool(ConversionEngine&, LogSpec&)>;

    // Index of a log field code (logs::LogFiles::fieldNames()), -1 when unknown.
    static int fieldIndex(std::string_view code);

    // Largest file LoadTextLog reads into memory.
    static constexpr std::uintmax_t kMaxTextLogBytes = std::uintmax_t{1} << 30;

    ConversionEngine(core::UserInterface& ui, ConversionSettings settings);

    ConversionSettings& settings() { return settings_; }
    core::UserInterface& ui() { return ui_; }
    RecordList& records() { return records_; }

    // Readers and writers of further formats plug in here.
    void registerReader(LogFormat format, Reader reader) { readers_[format] = std::move(reader); }
    void registerWriter(LogFormat format, Writer writer) { writers_[format] = std::move(writer); }

    // Published state.
    bool countOnly = false;  // readers only count QSOs into spec.qsoCount
    std::int32_t qsosToRead = 0, qsosRead = 0, qsosReadOk = 0, qsosToWrite = 0, qsosWritten = 0,
                 logsRead = 0;
    std::int32_t errorCount = -1;
    std::string errorLogFileName;
    WriteMode writeMode = WriteMode::Overwrite;

    void beginConversion(LogFormat outputFormat, bool analyseOnly);
    bool readLog(LogSpec& spec);

    void setFieldByName(std::string_view value, std::string_view code, std::string_view dateFormat);
    void setCall(std::string_view value);
    void setDate(std::string_view value, std::string_view dateFormat);
    void setTime(std::string_view value);
    void setBand(std::string_view value);
    void setMode(std::string_view value);
    void setSubmode(std::string_view value);
    void setReportSent(std::string_view value);
    void setReportReceived(std::string_view value);
    void setQslSent(std::string_view value);
    void setQslReceived(std::string_view value);
    void setManager(std::string_view value);
    void setQslSentDate(std::string_view value, std::string_view dateFormat);
    void setQslReceivedDate(std::string_view value, std::string_view dateFormat);
    void setComment(std::string_view value);
    void setFrequency(std::string_view value);
    void setDxcc(std::string_view value);
    void setCrossBand(std::string_view value);
    void setMark(std::string_view value);

    void endRecord(LogSpec& spec);

    // Reads spec.fileName whole, splits it into lines (at most maximum kept)
    // and counts QSOs into spec.qsoCount by format. Throws std::runtime_error
    // naming the file when it cannot be read.
    void loadTextLog(LogSpec& spec, TextLog& log, std::size_t maximum);

    bool writeLog(LogSpec& out);
    // For writers: the number of records and making one current.
    std::size_t recordCount() const { return records_.size(); }
    void makeCurrent(std::size_t index);
    std::string getField(std::string_view code, bool trimmed, std::string_view dateFormat) const;
    std::string getField(int index, bool trimmed, std::string_view dateFormat) const;
    void countWritten(LogSpec& out, std::size_t index);

    void cancelConversion() { cancel_ = true; }
    bool cancelRequested() const { return cancel_; }

    // The record under construction (readers' and tests' view).
    const ConversionRecord& current() const { return current_; }
    ConversionRecord::Order order() const { return order_; }
    bool metersMemory() const { return meters_; }
    // A reader that knows what its band values are sets the interpretation
    // (and the meters memory) for the rest of its input.
    void setBandInterpretation(int bandOrMHz) {
        bandOrMHz_ = bandOrMHz;
        meters_ = bandOrMHz != 1;
    }
    // The error-log lines not yet saved.
    const std::vector<std::string>& errorLog() const { return errorLines_; }
    // Why the last ReadLog or WriteLog failed (empty after success).
    const std::string& lastError() const { return lastError_; }

  private:
    bool passesFilterAndValidation(const LogSpec& spec);
    void normaliseReports(const LogSpec& spec);
    void store();
    void reportProgress(std::int64_t done, std::int64_t total, std::int64_t stepAbove);
    void resetRecord();
    void setBandFallback(const std::string& value);
    void saveErrorLog(const LogSpec& out);

    core::UserInterface& ui_;
    ConversionSettings settings_;
    RecordList records_;
    std::map<LogFormat, Reader> readers_;
    std::map<LogFormat, Writer> writers_;

    ConversionRecord::Order order_ = ConversionRecord::Order::Date;
    ConversionRecord current_;
    bool analyseOnly_ = false;
    bool cancel_ = false;
    std::string overrideComment_;
    std::vector<std::string> errorLines_;
    std::string bandText_ = std::string(6, ' ');
    std::string modeText_ = std::string(12, ' ');
    std::string dateFormat_;
    int bandOrMHz_ = -1;
    bool meters_ = true;
    int lastPercent_ = 0;
    int step_ = 0;
    std::string lastError_;
};

}  // namespace kq::convert
