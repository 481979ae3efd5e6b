/*
 * Turns log files of many formats into one record store and writes that store out in another
 * format. A conversion starts with beginConversion, which picks the sort order and resets the
 * counters. Each readLog then dispatches to a reader registered for the input format. The reader
 * fills the current record through the set... methods and closes each QSO with endRecord, which
 * filters, validates, stores and resets it. writeLog hands the store to the registered writer,
 * which walks it with makeCurrent, getField and countWritten, and then saves any collected error
 * lines to a file. The current record, the store, the counters and the error lines are shared
 * across all of these calls.
 */
#include "convert/ConversionEngine.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "convert/AdifLogWriter.h"
#include "convert/AdifReader.h"
#include "convert/CabrilloLog.h"
#include "convert/FormatList.h"
#include "convert/LineBreaks.h"
#include "convert/LogSearchWriter.h"
#include "convert/Normalisation.h"
#include "convert/OwnLogFormat.h"
#include "convert/TextLogWriter.h"
#include "convert/XmlLogWriter.h"
#include "core/Cp1252Text.h"
#include "logs/LogFiles.h"

namespace kq::convert {

namespace fs = std::filesystem;

namespace {

// Values arrive with blanks, tabs and line ends around them; calls, bands
// and modes are upper-cased in ASCII only, as the logs have always held them.
using core::asciiUpper;
using core::trimControls;
using core::trimRight;
using Field = logs::LogFiles::Field;

// Unlike a pad-only helper, this cuts to the width first, so the result is always exactly width
// characters: ("ABCDEFG", 6) gives "ABCDEF" and ("AB", 6) gives "AB    ".
std::string padded(std::string_view s, std::size_t width) {
    std::string p(s.substr(0, width));
    p.resize(width, ' ');
    return p;
}

// An empty text is not a number here, so empty DXCC and date fields fail.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The caller passes digits only. It is used for at most four digits, so the int cannot overflow.
int number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

// Month 2 gets 29 days only in a leap year, and a year divisible by 100 counts as leap only if it
// is also divisible by 400.
bool validDate(std::string_view d) {
    if (d.size() != 8 || !allDigits(d)) return false;
    int y = number(d.substr(0, 4)), m = number(d.substr(4, 2)), day = number(d.substr(6, 2));
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || day < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return day <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Hours 00–23 and minutes 00–59, so "2400" and "1260" both fail.
bool validTime(std::string_view t) {
    if (t.size() != 4 || !allDigits(t)) return false;
    return number(t.substr(0, 2)) < 24 && number(t.substr(2)) < 60;
}

// Lower-case letters fail. setCall upper-cases the call before it is stored, so stored calls pass
// on their letters alone.
bool validCall(std::string_view call) {
    if (call.empty()) return false;
    for (char c : call)
        if (!(c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// A date text in a date format: "yyyy", "mm", "dd" (and shorter runs) are
// replaced by the date's digits, anything else is copied.
std::string formatDate(std::string_view yyyymmdd, std::string_view format) {
    // Texts that are not 8 characters long are returned as they are, as is any text when the
    // format is empty or exactly "yyyymmdd".
    if (yyyymmdd.size() != 8 || format.empty() || format == "yyyymmdd")
        return std::string(yyyymmdd);
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char f = core::asciiLower(format[i]);
        std::size_t run = 1;
        while (i + run < format.size() && core::asciiLower(format[i + run]) == f) ++run;
        // A run of four or more y's gives the full year, and any shorter run gives its last two
        // digits. For example, "dd.mm.yy" gives day, point, month, point, two-digit year.
        if (f == 'y')
            out += yyyymmdd.substr(run >= 4 ? 0 : 2, run >= 4 ? 4 : 2);
        else if (f == 'm' && run >= 3) {
            // Three-letter month names, picked at offset (month-1)*3. A month outside 1–12 writes
            // nothing.
            static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
            int month = (yyyymmdd[4] - '0') * 10 + (yyyymmdd[5] - '0');
            if (month >= 1 && month <= 12) out += kMonths.substr((month - 1) * 3, 3);
        } else if (f == 'm')
            out += yyyymmdd.substr(4, 2);
        else if (f == 'd')
            out += yyyymmdd.substr(6, 2);
        else
            out += format.substr(i, run);
        // Characters other than y, m and d are copied for the whole run, so separators survive as
        // written.
        i += run;
    }
    return out;
}

// Removes only the first occurrence, then re-trims and upper-cases the whole text. The list order
// in setManager therefore matters: "VIA:" goes before "VIA", so the colon leaves with its word.
void removeFirst(std::string& s, std::string_view word) {
    std::size_t at = s.find(word);
    if (at != std::string::npos) s.erase(at, word.size());
    s = asciiUpper(trimControls(s));
}

}  // namespace

// An exact match is tried first, and a trimmed, upper-cased match second. An unknown code gives
// -1, which falls into the default case of the switches that use it.
int ConversionEngine::fieldIndex(std::string_view code) {
    const auto& codes = logs::LogFiles::fieldNames();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    const std::string u = asciiUpper(trimControls(code));
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == u) return static_cast<int>(i);
    return -1;
}

// Each format maps to one reader and/or one writer. TextByDate and TextByCall share a writer, as
// do LogSearch and LogSearchWithDates. Formats without a reader are handled inside readLog.
ConversionEngine::ConversionEngine(core::UserInterface& ui, ConversionSettings settings)
    : ui_(ui), settings_(std::move(settings)) {
    records_.setImportDupes(settings_.importDupes);
    registerReader(LogFormat::Adif, &AdifReader::readAdifLog);
    registerReader(LogFormat::OwnLog, &OwnLogFormat::readOwnLog);
    registerWriter(LogFormat::Adif, &AdifLogWriter::writeAdifLog);
    registerWriter(LogFormat::Xml, &XmlLogWriter::writeXmlLog);
    registerWriter(LogFormat::OwnLog, &OwnLogFormat::writeOwnLog);
    registerReader(LogFormat::Cabrillo, &CabrilloLog::readCabrilloLog);
    registerWriter(LogFormat::Cabrillo, &CabrilloLog::writeCabrilloLog);
    registerWriter(LogFormat::TextByDate, &TextLogWriter::writeTextLog);
    registerWriter(LogFormat::TextByCall, &TextLogWriter::writeTextLog);
    registerWriter(LogFormat::LogSearchApplet, &LogSearchWriter::writeLogSearchFiles);
    registerWriter(LogFormat::LogSearch, &LogSearchWriter::writeLogSearchLog);
    registerWriter(LogFormat::LogSearchWithDates, &LogSearchWriter::writeLogSearchLog);
}

// The 6 and 12 blanks are the widths of the Band and Mode columns in the error log. They keep a
// record with no band or mode aligned.
void ConversionEngine::resetRecord() {
    current_.reset(order_);
    bandText_.assign(6, ' ');
    modeText_.assign(12, ' ');
}

void ConversionEngine::beginConversion(LogFormat outputFormat, bool analyseOnly) {
    switch (outputFormat) {
        case LogFormat::TextByDate:
        case LogFormat::Cabrillo:
        case LogFormat::Adif:
        case LogFormat::Xml:
        case LogFormat::LogSearch:
        case LogFormat::LogSearchWithDates:
            order_ = ConversionRecord::Order::Date;
            break;
        case LogFormat::TextByCall:
        case LogFormat::LogSearchApplet:
        case LogFormat::OwnLog:
            order_ = ConversionRecord::Order::Call;
            break;
        default:
            break;  // other formats keep the order of the last conversion
    }
    resetRecord();
    analyseOnly_ = analyseOnly;
    qsosToRead = qsosRead = qsosReadOk = 0;
    // -1 means no error line has been logged yet: the title is written on the first error, and
    // saveErrorLog writes nothing while it stays -1.
    errorCount = -1;
    errorLines_.clear();
    qsosToWrite = qsosWritten = logsRead = 0;
    lastPercent_ = 0;
    step_ = 0;
    overrideComment_.clear();
    cancel_ = false;
    lastError_.clear();
    records_.setImportDupes(settings_.importDupes);
}

bool ConversionEngine::readLog(LogSpec& spec) {
    spec.callSign.clear();
    spec.qsoCount = 0;
    spec.analyzed = false;
    lastPercent_ = 0;
    // Progress is shown in 5 % steps until reportProgress switches large logs to 1 %.
    step_ = 5;
    dateFormat_ = spec.dateFormat;
    bandOrMHz_ = spec.bandOrMhz;
    // Starts the guess for the ambiguous band values "10" and "30" as metres, unless the log is
    // declared to hold MHz.
    meters_ = spec.bandOrMhz != 1;
    overrideComment_ = std::string(trimControls(spec.comment));
    lastError_.clear();
    resetRecord();
    bool ok = false;
    try {
        auto it = readers_.find(spec.format);
        if (it != readers_.end()) {
            ok = it->second(*this, spec);
        } else if (spec.format == LogFormat::DxLogText || spec.format == LogFormat::SpLog) {
            // No reader for these; the wizard still shows an estimated size.
            std::error_code ec;
            // These two formats are only sized, not read. SpLog estimates one QSO per 125 bytes
            // after a 750-byte head, so 10 750 bytes gives 80. The call still ends with an error
            // and returns false.
            auto size = static_cast<std::int64_t>(fs::file_size(spec.fileName, ec));
            if (!ec && spec.format == LogFormat::SpLog)
                spec.qsoCount =
                    static_cast<std::int32_t>(std::max<std::int64_t>(0, (size - 750) / 125));
            if (!ec && spec.format == LogFormat::DxLogText) {
                TextLog log;
                // A copy is passed so that loadTextLog's own count and call sign do not overwrite
                // the estimate on spec.
                LogSpec probe = spec;
                // Only four lines are kept. The fourth line, less 3 bytes, is taken as the size of
                // one QSO line for the estimate.
                loadTextLog(probe, log, 4);
                if (log.lines.size() >= 4 && log.lines[3].size() > 3)
                    spec.qsoCount = static_cast<std::int32_t>(
                        size / static_cast<std::int64_t>(log.lines[3].size() - 3));
            }
            lastError_ = spec.fileName + ": " + FormatList::describe(spec.format) +
                         " cannot be read by this version of KQ";
        } else {
            lastError_ = spec.fileName + ": " + FormatList::describe(spec.format) +
                         " cannot be read by this version of KQ";
        }
    } catch (const std::exception& e) {
        // Any failure while reading, including the size checks of loadTextLog, leaves its message
        // in lastError_ and makes the read return false.
        lastError_ = e.what();
        if (spec.format == LogFormat::OwnLog) ui_.warning("Log still open?");
        ok = false;
    }
    spec.callSign = std::string(trimControls(spec.callSign));
    // Clears a half-filled record so that it cannot leak into the next file.
    resetRecord();
    return ok;
}

void ConversionEngine::setFieldByName(std::string_view value, std::string_view code,
                                      std::string_view dateFormat) {
    switch (static_cast<Field>(fieldIndex(code))) {
        case Field::Call:
            setCall(value);
            break;
        case Field::Date:
            setDate(value, dateFormat);
            break;
        case Field::Time:
            setTime(value);
            break;
        case Field::Band:
            setBand(value);
            break;
        case Field::Mode:
            setMode(value);
            break;
        case Field::Submode:
            setSubmode(value);
            break;
        case Field::ReportSent:
            setReportSent(value);
            break;
        case Field::ReportReceived:
            setReportReceived(value);
            break;
        case Field::QslSent:
            setQslSent(value);
            break;
        case Field::QslReceived:
            setQslReceived(value);
            break;
        case Field::Manager:
            setManager(value);
            break;
        case Field::QslSentDate:
            setQslSentDate(value, dateFormat);
            break;
        case Field::QslReceivedDate:
            setQslReceivedDate(value, dateFormat);
            break;
        case Field::Comment:
            setComment(value);
            break;
        case Field::Frequency:
            setFrequency(value);
            break;
        case Field::Dxcc:
            setDxcc(value);
            break;
        case Field::CrossBand:
            setCrossBand(value);
            break;
        case Field::Mark:
            setMark(value);
            break;
        default:
            break;  // unknown codes change nothing
    }
}

void ConversionEngine::setCall(std::string_view value) {
    // Upper-cased and cut to 16 characters, the width getField pads the call to.
    std::string call = asciiUpper(trimControls(value)).substr(0, 16);
    if (!call.empty()) current_.setCallIfEmpty(call);
}

void ConversionEngine::setDate(std::string_view value, std::string_view dateFormat) {
    // A date that convertDate cannot read comes back empty and leaves the record unchanged.
    std::string date = Normalisation::convertDate(trimControls(value), dateFormat);
    if (!date.empty()) current_.setDate(date);
}

void ConversionEngine::setTime(std::string_view value) {
    std::string digits;
    // Keeps only the first four digits, whatever separates them: "9:05" gives "905" and then
    // "0905", and "12:34:56" gives "1234".
    for (char c : trimControls(value)) {
        if (c >= '0' && c <= '9') digits += c;
        if (digits.size() == 4) break;
    }
    if (digits.empty()) return;
    current_.setTime(std::string(4 - digits.size(), '0') + digits);
}

// Changes only the text shown in the error log. The band code stays unset, so validation reports
// "unknown band" next to the raw value.
void ConversionEngine::setBandFallback(const std::string& value) { bandText_ = padded(value, 6); }

void ConversionEngine::setBand(std::string_view raw) {
    std::string value = asciiUpper(trimControls(raw));
    for (char& c : value)
        if (c == ',') c = '.';
    if (value.empty()) return;
    if (value == "SAT" || value == "999") {
        current_.setBandCode(Normalisation::kSatCode);
        return;
    }
    // Removes "MHZ" together with one blank next to it, so "14 MHZ", "14MHZ" and "MHZ 14" all
    // become "14".
    if (std::size_t at = value.find("MHZ"); at != std::string::npos) {
        value.erase(at, 3);
        if (at < value.size() && value[at] == ' ')
            value.erase(at, 1);
        else if (at > 0 && at == value.size() && value[at - 1] == ' ')
            value.erase(at - 1, 1);
    }
    // Setting a band through here also records whether it was read as metres, which decides the
    // ambiguous "10" and "30" later.
    auto setCode = [&](char code, bool meters) {
        current_.setBandCode(code);
        meters_ = meters;
    };
    // Goes through setFrequency, so the value is also stored as the frequency. The band is derived
    // only if no band code was set before.
    auto fromFrequency = [&]() {
        setFrequency(value);
        return current_.bandCode() != Normalisation::kNoCode;
    };
    struct Entry {
        std::string_view text;
        char code;
    };
    // Setting 0 reads every value as a band: names containing M go through the name table, bare
    // numbers through the metres table.
    if (bandOrMHz_ == 0) {
        if (value.find('M') != std::string::npos) {
            char code = Normalisation::bandCodeOfName(value);
            if (code != Normalisation::kNoCode) return setCode(code, true);
        } else {
            static constexpr Entry kMetres[] = {
                {"2190", 'A'}, {"160", 'B'}, {"16", 'B'}, {"80", 'C'},  {"60", 'D'}, {"40", 'E'},
                {"30", 'F'},   {"20", 'G'},  {"17", 'H'}, {"15", 'I'},  {"12", 'J'}, {"10", 'K'},
                {"6", 'L'},    {"4", 'M'},   {"2", 'N'},  {"1.25", 'O'}};
            for (const auto& e : kMetres)
                if (e.text == value) return current_.setBandCode(e.code);
        }
        return setBandFallback(value);
    }
    // Setting 1 reads values as MHz. A decimal point makes the value a frequency, an integer goes
    // to the MHz band table, and the single letters A–F go to their band codes.
    if (bandOrMHz_ == 1) {
        if (value.find('.') != std::string::npos) {
            if (!fromFrequency()) setBandFallback(value);
            return;
        }
        char code = Normalisation::bandCodeOfMegahertz(value, true);
        if (code == Normalisation::kNoCode) {
            // These letter entries map single letters to the band codes L to P.
            static constexpr Entry kLetters[] = {
                {"A", 'L'}, {"B", 'M'}, {"D", 'N'}, {"E", 'O'}, {"F", 'P'}};
            for (const auto& e : kLetters)
                if (e.text == value) code = e.code;
        }
        if (code != Normalisation::kNoCode) return current_.setBandCode(code);
        return setBandFallback(value);
    }
    // Band or frequency: decide by the look of the value.
    if (value.find('M') != std::string::npos || value.find("SAT") != std::string::npos) {
        char code = Normalisation::bandCodeOfName(value);
        if (code != Normalisation::kNoCode) return setCode(code, true);
    }
    if (value.find('.') != std::string::npos) {
        if (fromFrequency()) return;
    } else {
        char code = Normalisation::bandCodeOfMegahertz(value, false);
        if (code != Normalisation::kNoCode) return setCode(code, false);
    }
    static constexpr Entry kMetres[] = {{"2190", 'A'}, {"160", 'B'}, {"80", 'C'}, {"75", 'C'},
                                        {"60", 'D'},   {"40", 'E'},  {"20", 'G'}, {"17", 'H'},
                                        {"15", 'I'},   {"12", 'J'},  {"6", 'L'},  {"4", 'M'},
                                        {"2", 'N'}};
    for (const auto& e : kMetres)
        if (e.text == value) return setCode(e.code, true);
    // 10 and 30 are both a band in metres and a frequency in MHz: the last
    // recognised value of this log decides.
    if (value == "10") return current_.setBandCode(meters_ ? 'K' : 'F');
    if (value == "30") return current_.setBandCode(meters_ ? 'F' : 'K');
    setBandFallback(value);
}

void ConversionEngine::setMode(std::string_view raw) {
    std::string value = asciiUpper(trimControls(raw));
    if (value.empty()) {
        // An empty mode leaves the code unset, and this marks the reason in the error log's Mode
        // column.
        modeText_ = "empty!      ";
        return;
    }
    std::string submode;
    char code = Normalisation::modeCodeOf(value, submode);
    if (code == Normalisation::kNoCode) {
        modeText_ = padded(value, 12);
        return;
    }
    current_.setModeCode(code);
    // A mode name that implies a submode also stores that submode.
    if (!submode.empty()) setSubmode(submode);
}

void ConversionEngine::setSubmode(std::string_view value) {
    value = trimControls(value);
    if (!value.empty()) current_.appendTag(ConversionRecord::kSubmode, value);
}

void ConversionEngine::setReportSent(std::string_view value) {
    value = trimControls(value);
    if (!value.empty()) current_.overwriteReportSent(value);
}

void ConversionEngine::setReportReceived(std::string_view value) {
    value = trimControls(value);
    if (!value.empty()) current_.overwriteReportReceived(value);
}

void ConversionEngine::setQslSent(std::string_view value) {
    value = trimControls(value);
    if (value.empty()) return;
    char c = value.front();
    // Only these upper-case letters are kept, and 'S' counts as sent. Any other first character
    // leaves the flag as it was.
    if (c == '!' || c == 'B' || c == 'D' || c == 'N' || c == 'Y') current_.setQslSent(c);
    if (c == 'S') current_.setQslSent('Y');
}

void ConversionEngine::setQslReceived(std::string_view value) {
    value = trimControls(value);
    if (value.empty()) return;
    char c = value.front();
    if (c == '!' || c == 'B' || c == 'D' || c == 'N' || c == 'Y') current_.setQslReceived(c);
    // The same rule as for the sent flag, with 'R' counting as received.
    if (c == 'R') current_.setQslReceived('Y');
}

void ConversionEngine::setManager(std::string_view value) {
    std::string m = asciiUpper(trimControls(value));
    if (m.empty()) return;
    static constexpr std::string_view kWords[] = {"VIA:",     "VIA",  "BURO",     "BUREAU",
                                                  "DIRECT",   "MAIL", "MANAGER:", "MANAGER",
                                                  "QSL:",     "QSL",  "CALLBOOK", " HC",
                                                  "HOMECALL", " CBA"};
    // " HC" and " CBA" keep their leading blank, so they match only after another word, as in
    // "DL1ABC HC". A bare "HC" or "CBA" left over is dropped on the next line.
    for (auto w : kWords) removeFirst(m, w);
    if (!m.empty() && m != "CBA" && m != "HC") current_.appendTag(ConversionRecord::kManager, m);
}

void ConversionEngine::setQslSentDate(std::string_view value, std::string_view dateFormat) {
    std::string date = Normalisation::convertDate(trimControls(value), dateFormat);
    if (!date.empty()) current_.appendTag(ConversionRecord::kQslSentDate, date);
}

void ConversionEngine::setQslReceivedDate(std::string_view value, std::string_view dateFormat) {
    std::string date = Normalisation::convertDate(trimControls(value), dateFormat);
    if (!date.empty()) current_.appendTag(ConversionRecord::kQslReceivedDate, date);
}

void ConversionEngine::setComment(std::string_view value) {
    if (trimControls(value).empty()) return;
    // A non-empty comment from the log spec replaces every non-empty comment of the file. Records
    // without one get it in passesFilterAndValidation.
    std::string_view c =
        overrideComment_.empty() ? trimControls(value) : std::string_view(overrideComment_);
    current_.appendTag(ConversionRecord::kComment, c);
}

void ConversionEngine::setFrequency(std::string_view raw) {
    std::string value = asciiUpper(trimControls(raw));
    if (value.empty()) return;
    if (value == "SAT") {
        // "SAT" sets the satellite band only when no band is known yet, and stores no frequency.
        if (current_.bandCode() == Normalisation::kNoCode)
            current_.setBandCode(Normalisation::kSatCode);
        return;
    }
    for (char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',')) return;
    // The first comma or point becomes a point, and the text is cut at the second one: "14,074.5"
    // gives "14.074".
    bool seen = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '.' && value[i] != ',') continue;
        if (seen) {
            value.resize(i);
            break;
        }
        value[i] = '.';
        seen = true;
    }
    current_.appendTag(ConversionRecord::kFrequency, value);
    // A band already set, for example by a band field, takes precedence over the band derived from
    // the frequency.
    if (current_.bandCode() != Normalisation::kNoCode) return;
    double number = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // A text such as "." stores the tag but fails to parse, so it sets no band.
    if (ec != std::errc()) return;
    current_.setBandCode(Normalisation::bandCodeOfFrequency(number));
}

void ConversionEngine::setDxcc(std::string_view value) {
    value = trimControls(value);
    if (allDigits(value)) current_.appendTag(ConversionRecord::kDxcc, value);
}

void ConversionEngine::setCrossBand(std::string_view value) {
    value = trimControls(value);
    if (allDigits(value)) current_.appendTag(ConversionRecord::kCrossBand, value);
}

void ConversionEngine::setMark(std::string_view value) {
    value = trimControls(value);
    if (value.empty()) return;
    const char c = asciiUpper(value.front());
    // Only '1', 'J' and 'Y' set the mark. Anything else leaves it unchanged.
    if (c == '1' || c == 'J' || c == 'Y') current_.setMark('Y');
}

bool ConversionEngine::passesFilterAndValidation(const LogSpec& spec) {
    std::string_view date = current_.date();
    // Each bound compares only as many leading characters of the date as the bound has. A 4-digit
    // bound compares years, and a 6-digit bound compares year and month, with both ends included.
    if (!spec.dateFrom.empty() &&
        date.substr(0, spec.dateFrom.size()) < std::string_view(spec.dateFrom))
        return false;
    if (!spec.dateTo.empty() &&
        date.substr(0, spec.dateTo.size()) > std::string_view(spec.dateTo))
        return false;
    // "Only QSOs with QSL sent flag No": anything else counts as sent.
    if (spec.onlyUnsentQsos && current_.qslSent() != 'N') return false;

    // All problems of a record are collected in one error line instead of stopping at the first.
    std::string problems;
    if (!validCall(current_.call())) problems += "wrong call ";
    if (!validDate(date)) problems += "wrong date ";
    if (!validTime(current_.time())) problems += "wrong time ";
    if (current_.bandCode() == Normalisation::kNoCode)
        problems += "unknown band ";
    else
        bandText_ = padded(Normalisation::bandName(current_.bandCode()), 6);
    if (current_.modeCode() == Normalisation::kNoCode)
        problems += "unknown mode ";
    else
        modeText_ = padded(Normalisation::modeName(current_.modeCode()), 12);

    if (problems.empty()) {
        // Reports are normalised only for records that pass validation, since only these are
        // stored.
        normaliseReports(spec);
        if (!overrideComment_.empty() && !current_.hasTag(ConversionRecord::kComment))
            current_.appendTag(ConversionRecord::kComment, overrideComment_);
        return true;
    }
    if (errorCount == -1) {
        errorLines_.push_back("KQ7 Error log for file: " + spec.fileName);
        errorCount = 0;
    }
    if (errorCount == 0) {
        errorLines_.emplace_back();
        errorLines_.emplace_back(
            "QSO # |Call            |Date    |Time|Band  |Mode        |Problem");
        errorLines_.emplace_back(
            "------+----------------+--------+----+------+------------+--------------------------");
    }
    ++errorCount;
    char number[16];
    // Numbered by the count of records checked so far, so the first failing record of a file
    // counts from 1.
    std::snprintf(number, sizeof number, "%6d", qsosRead + 1);
    std::string line = number;
    line += '|';
    line += current_.call();
    // Six digits, a bar and the 16-column Call field end at column 23, under the header's "Call"
    // column.
    if (line.size() < 23) line.resize(23, ' ');
    line += '|';
    line += date;
    line += '|';
    line += current_.time();
    line += '|';
    line += bandText_;
    line += '|';
    line += modeText_;
    line += '|';
    line += problems;
    errorLines_.push_back(std::move(line));
    return false;
}

void ConversionEngine::normaliseReports(const LogSpec& spec) {
    char mode = current_.modeCode();
    if (mode == Normalisation::kNoCode) return;
    const std::size_t len = static_cast<std::size_t>(Normalisation::standardReportLength(mode));
    auto normalise = [&](std::string_view slotView) {
        std::string slot(slotView);
        // With standard reports on, every report becomes "599" cut to the mode's report length,
        // whatever was logged.
        if (spec.standardReports) return std::string("599").substr(0, len);
        bool readability = slot[0] == 'R' && std::isdigit(static_cast<unsigned char>(slot[1])) &&
                           std::isdigit(static_cast<unsigned char>(slot[2]));
        // Reports beginning with R and two digits, or with 'A' as their third or fourth character,
        // are kept as written apart from trimming.
        if (readability || slot[2] == 'A' || slot[3] == 'A') return std::string(trimControls(slot));
        // Blanks out everything after the report length. For length 3, "599 001" becomes "599",
        // whereas without the option the digits join to "599001". A '+' right after the report
        // keeps the exchange.
        if (spec.removeContestExchanges && slot[len] != '+' && len <= 5)
            for (std::size_t i = len; i < slot.size(); ++i) slot[i] = ' ';
        std::string report;
        // Only digits and '+' survive, so "5NN" gives "5" and "59+10" stays.
        for (char c : trimControls(slot))
            if ((c >= '0' && c <= '9') || c == '+') report += c;
        return report;
    };
    current_.setReportSent(normalise(current_.reportSent()));
    current_.setReportReceived(normalise(current_.reportReceived()));
}

void ConversionEngine::store() {
    // Duplicates are looked for only when more than one log has been read, that is when logs are
    // merged. Overwrite mode adds every record.
    if (logsRead > 1 && writeMode != WriteMode::Overwrite) {
        std::size_t at = 0;
        if (records_.findKey(current_.key(), at)) {
            // NoUpdateFromSource keeps the record already stored. Any other mode replaces it with
            // the newer one.
            if (writeMode == WriteMode::NoUpdateFromSource) return;
            records_.remove(at);
        }
    }
    records_.add(current_.takeText());
}

void ConversionEngine::reportProgress(std::int64_t done, std::int64_t total,
                                      std::int64_t stepAbove) {
    if (total <= 0) return;
    // Logs above stepAbove records report every percent instead of every fifth. The step stays at
    // 1 until readLog or writeLog resets it.
    if (total > stepAbove) step_ = 1;
    if (step_ <= 0) step_ = 5;
    int percent = static_cast<int>(done * 100 / total);
    // Events are processed only when the percentage rises to a multiple of the step. With a step
    // of 5 and 1000 records, record 50 gives 5 % and an update, and record 60 gives 6 % and none.
    if (percent > lastPercent_ && percent % step_ == 0) {
        lastPercent_ = percent;
        ui_.processEvents();
    }
}

void ConversionEngine::endRecord(LogSpec& spec) {
    bool passed = false;
    bool checked = false;
    try {
        passed = passesFilterAndValidation(spec);
        checked = true;
    } catch (const std::exception&) {
        // A record that cannot be checked is not counted.
    }
    // qsosRead counts every checked record and qsosReadOk only those that passed. A record that
    // threw during the check counts in neither.
    if (checked && passed) {
        if (!analyseOnly_) {
            try {
                store();
            } catch (const std::exception&) {
                // A record that cannot be stored is lost alone; the read goes on.
            }
        }
        ++qsosRead;
        ++qsosReadOk;
    } else if (checked) {
        ++qsosRead;
    }
    if (spec.qsoCount > 0) {
        qsosToRead = spec.qsoCount;
        reportProgress(qsosReadOk, spec.qsoCount, 6000);
    }
    // Always starts the next QSO from an empty record, even after a failure.
    resetRecord();
}

void ConversionEngine::loadTextLog(LogSpec& spec, TextLog& log, std::size_t maximum) {
    std::error_code ec;
    auto size = fs::file_size(spec.fileName, ec);
    if (ec)
        throw std::runtime_error(spec.fileName + ": cannot open the file (" + ec.message() + ")");
    if (fs::is_directory(spec.fileName, ec))
        throw std::runtime_error(spec.fileName + ": is a folder, not a log file");
    // Checked before loading, so an oversized file fails with its size in MB instead of being read
    // into memory.
    if (size > kMaxTextLogBytes)
        throw std::runtime_error(spec.fileName + ": the file is too large to import (" +
                                 std::to_string(size / (1024 * 1024)) + " MB, at most " +
                                 std::to_string(kMaxTextLogBytes / (1024 * 1024)) + " MB)");
    log.load(spec.fileName, static_cast<std::size_t>(size));

    const std::string_view data(log.data);
    std::size_t lineNumber = 0;
    std::int64_t count = 0;
    bool first = true;
    LineBreaks breaks(data);
    for (std::size_t pos = 0; pos < data.size();) {
        std::size_t end = breaks.next(pos);
        std::string_view line = data.substr(pos, end - pos);
        pos = end;
        while (pos < data.size() && (data[pos] == '\r' || data[pos] == '\n')) ++pos;
        if (line.empty()) continue;
        bool keep = true;
        switch (spec.format) {
            case LogFormat::TrLog:
                // A TR log QSO line has a colon in column 20.
                if (line.size() >= 20 && line[19] == ':') ++count;
                break;
            case LogFormat::NaPrn: {
                std::size_t slash = line.find('/');
                // A slash between two digits marks a QSO line, and a "CALLSIGN:" anywhere on a
                // line sets the call sign.
                if (slash != std::string_view::npos && slash > 0 && slash + 1 < line.size() &&
                    std::isdigit(static_cast<unsigned char>(line[slash - 1])) &&
                    std::isdigit(static_cast<unsigned char>(line[slash + 1])))
                    ++count;
                std::string up = asciiUpper(line);
                if (std::size_t at = up.find("CALLSIGN:"); at != std::string::npos) {
                    std::string_view rest = trimControls(line.substr(at + 9));
                    spec.callSign = std::string(rest.substr(0, rest.find_first_of(" \t")));
                }
                break;
            }
            case LogFormat::HamSystem:
                // The first line is a header holding the call sign in columns 15–24, and lines
                // starting "--" are rules. Neither is kept.
                if (first) {
                    spec.callSign =
                        line.size() > 14 ? std::string(trimControls(line.substr(14, 10))) : "";
                    keep = false;
                } else if (line.substr(0, 2) == "--") {
                    keep = false;
                } else {
                    ++count;
                }
                break;
            case LogFormat::Cabrillo: {
                // Tags are read without regard to case, as Cabrillo readers do.
                const std::string tag = asciiUpper(line.substr(0, 9));
                if (tag.compare(0, 4, "QSO:") == 0) ++count;
                if (tag == "CALLSIGN:") spec.callSign = std::string(trimControls(line.substr(9)));
                break;
            }
            case LogFormat::Adif: {
                // Case-insensitive search for "<EOR>", one count per line.
                for (std::size_t at = line.find('<'); at != std::string_view::npos;
                     at = line.find('<', at + 1)) {
                    // Setting bit 0x20 lowers ASCII letters, so "<EOR>", "<eor>" and "<EoR>" all
                    // match.
                    if (at + 5 <= line.size() && (line[at + 1] | 0x20) == 'e' &&
                        (line[at + 2] | 0x20) == 'o' && (line[at + 3] | 0x20) == 'r' &&
                        line[at + 4] == '>') {
                        ++count;
                        break;
                    }
                }
                break;
            }
            default:
                // Any other format counts each non-empty line as one QSO.
                ++count;
                break;
        }
        first = false;
        // maximum limits only the lines kept. Counting goes on to the end of the file, so qsoCount
        // covers the whole log.
        if (keep && ++lineNumber <= maximum) log.lines.push_back(line);
    }
    // Capped at INT32_MAX so that very long files cannot overflow the 32-bit count.
    spec.qsoCount = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
}

bool ConversionEngine::writeLog(LogSpec& out) {
    bool ok = true;
    lastError_.clear();
    records_.finish();
    if (!records_.empty()) {
        qsosToWrite = static_cast<std::int32_t>(records_.size());
        qsosWritten = 0;
        lastPercent_ = 0;
        step_ = 5;
        ui_.processEvents();
        // The two log-search formats share a writer, and headerRows tells it which of the two to
        // produce.
        if (out.format == LogFormat::LogSearch) out.headerRows = 0;  // log-search without date and time
        if (out.format == LogFormat::LogSearchWithDates) out.headerRows = 1;  // log-search with date and time
        auto it = writers_.find(out.format);
        if (it == writers_.end()) {
            lastError_ = out.fileName + ": " + FormatList::describe(out.format) +
                         " cannot be written by this version of KQ";
            ok = false;
        } else {
            try {
                ok = it->second(*this, out);
            } catch (const std::exception& e) {
                lastError_ = e.what();
                ok = false;
            }
        }
    }
    // The store is emptied even after a failed write, so the next conversion starts from nothing.
    records_.clear();
    resetRecord();
    try {
        saveErrorLog(out);
    } catch (const std::exception& e) {
        // A failure to save the error log is reported only when the write itself raised no error.
        if (lastError_.empty()) lastError_ = e.what();
    }
    return ok;
}

void ConversionEngine::saveErrorLog(const LogSpec& out) {
    if (errorCount == -1) return;
    fs::path name = fs::path(out.fileName).filename();
    // A file name ending in a separator has no file name, so the folder's name is used instead.
    // For example, "out.adi" gives "out_error.txt" in the tmp path.
    if (name.empty()) name = fs::path(out.fileName).parent_path().filename();
    name.replace_extension();
    errorLogFileName = (fs::path(settings_.tmpPath) / (name.string() + "_error.txt")).string();
    std::ofstream file(errorLogFileName, std::ios::binary | std::ios::trunc);
    for (const auto& line : errorLines_) file << line << "\r\n";
    // The lines are dropped before the stream check, so a failed save does not repeat them in the
    // next error log.
    errorLines_.clear();
    if (!file) throw std::runtime_error(errorLogFileName + ": cannot write the error log");
}

void ConversionEngine::makeCurrent(std::size_t index) {
    // Writers call this for each index from 0 to recordCount()-1 before reading fields with
    // getField.
    current_.assign(order_, records_.at(index));
}

std::string ConversionEngine::getField(std::string_view code, bool trimmed,
                                       std::string_view dateFormat) const {
    return getField(fieldIndex(code), trimmed, dateFormat);
}

std::string ConversionEngine::getField(int index, bool trimmed, std::string_view dateFormat) const {
    std::string v;
    switch (static_cast<Field>(index)) {
        case Field::Call:
            v = current_.call();
            // Untrimmed fields are padded to fixed columns: the call to 16, and band and mode to
            // 5.
            if (!trimmed) v = padded(v, 16);
            break;
        case Field::Date:
            v = formatDate(current_.date(), dateFormat);
            break;
        case Field::Time:
            v = current_.time();
            break;
        case Field::Band:
            v = Normalisation::bandName(current_.bandCode());
            if (!trimmed) v = padded(v, 5);
            break;
        case Field::Mode:
            v = Normalisation::modeName(current_.modeCode());
            if (!trimmed) v = padded(v, 5);
            break;
        case Field::ReportSent:
            v = current_.reportSent();
            break;
        case Field::ReportReceived:
            v = current_.reportReceived();
            break;
        case Field::QslSent:
            v = std::string(1, current_.qslSent());
            break;
        case Field::QslReceived:
            v = std::string(1, current_.qslReceived());
            break;
        case Field::Mark:
            v = std::string(1, current_.mark());
            break;
        case Field::QslSentDate:
        case Field::QslReceivedDate:
            // QSL dates are stored as tags and come back in the requested date format. An absent
            // tag gives an empty text.
            v = formatDate(trimControls(current_.tag(index).value_or("")), dateFormat);
            break;
        case Field::Submode:
        case Field::Manager:
        case Field::Comment:
        case Field::Frequency:
        case Field::Dxcc:
        case Field::CrossBand:
            v = std::string(trimControls(current_.tag(index).value_or("")));
            break;
        default:
            return {};
    }
    if (trimmed) v = std::string(trimRight(v));
    return v;
}

void ConversionEngine::countWritten(LogSpec& out, std::size_t index) {
    ++qsosWritten;
    ++out.qsoCount;
    // Progress uses the record's index, so the last record reports (n-1)/n and not 100 %.
    reportProgress(static_cast<std::int64_t>(index), static_cast<std::int64_t>(records_.size()),
                   6000);
}

}  // namespace kq::convert
