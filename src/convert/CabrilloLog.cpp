#include "convert/CabrilloLog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Normalisation.h"
#include "convert/OutputFile.h"
#include "convert/QsoFrequency.h"
#include "convert/TextLog.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

struct BandText {
    std::string_view band;
    std::string_view text;  // right-aligned in 5 columns
};

// What is written for a band whose QSO has no known frequency: the band's
// usual kHz on HF, the Cabrillo band designators from 4m up.
constexpr BandText kBandTexts[] = {
    {"160m", "1800"}, {"80m", "3500"},  {"40m", "7000"},  {"30m", "10100"},
    {"20m", "14000"}, {"17m", "18068"}, {"15m", "21000"}, {"12m", "24890"},
    {"10m", "28000"}, {"6m", "50100"},  {"4m", "70"},     {"2m", "144"},
    {"70cm", "432"},  {"23cm", "1.2G"}, {"13cm", "2.3G"}, {"SAT", "SAT"}};

// Band texts of older KQ Cabrillo files, read back as their bands.
constexpr BandText kOldBandTexts[] = {{"4m", "4M"},    {"2m", "2M"},    {"70cm", "70C"},
                                      {"23cm", "20C"}, {"13cm", "10C"}, {"SAT", "SAT"}};

struct ModeText {
    std::string_view mode;
    std::string_view text;
};
constexpr ModeText kModeTexts[] = {
    {"SSB", "PH"}, {"CW", "CW"}, {"RTTY", "RY"}, {"AM", "AM"}, {"FM", "FM"}};

std::string rightAligned(std::string_view s, std::size_t width) {
    std::string r;
    if (s.size() < width) r.assign(width - s.size(), ' ');
    r += s;
    return r;
}

std::string padded(std::string_view s, std::size_t width) {
    std::string p(s);
    if (p.size() < width) p.resize(width, ' ');
    return p;
}

std::string frequencyText(const ConversionEngine& engine) {
    const char band = engine.current().bandCode();
    const std::string bandName = Normalisation::bandName(band);
    if (auto mhz = QsoFrequency::megahertz(engine.getField("FREQ", true, ""), band)) {
        // From 100 MHz on this takes more than its five columns; readers
        // by columns find the rest of the line shifted as a whole.
        const long long khz = std::llround(*mhz * 1000);
        if (khz > 0) return rightAligned(std::to_string(khz), 5);
    }
    for (const auto& b : kBandTexts)
        if (b.band == bandName) return rightAligned(b.text, 5);
    return std::string(5, ' ');
}

std::string modeText(const ConversionEngine& engine) {
    const std::string mode = Normalisation::modeName(engine.current().modeCode());
    for (const auto& m : kModeTexts)
        if (m.mode == mode) return std::string(m.text);
    // Cabrillo's word for every other mode.
    return "DG";
}

// A report with the exchange columns after it: a report longer than the
// 3 report columns (59+20) takes exchange columns rather than losing
// characters, and the columns after it stay in place.
std::string reportAndExchange(std::string_view slot) { return padded(core::trimRight(slot), 10); }

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) w.push_back(line.substr(start, i - start));
    }
    return w;
}

bool startsWithQso(std::string_view line) {
    return line.size() >= 4 && core::asciiUpper(line.substr(0, 4)) == "QSO:";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view column(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return core::trimControls(line.substr(first - 1, last - first + 1));
}

// The first word of a text: "599 001" gives 599, the exchange goes.
std::string_view firstWord(std::string_view text) {
    text = core::trimControls(text);
    return text.substr(0, text.find_first_of(" \t"));
}

// A line laid out in the columns of the Cabrillo QSO template: the date at
// 15, the sent report at 45 and the call at 56, each after a blank.
bool inTemplateColumns(std::string_view line) {
    if (line.size() < 56) return false;
    auto blank = [&](std::size_t col) { return line[col - 1] == ' '; };
    return blank(5) && blank(11) && blank(14) && isDigit(line[14]) && line[18] == '-' &&
           blank(25) && blank(30) && blank(44) && blank(55) && !blank(56);
}

// Band names are read as such, whatever the reader's MHz setting.
void setBandName(ConversionEngine& engine, std::string_view name) {
    engine.setBandInterpretation(0);
    engine.setBand(name);
    engine.setBandInterpretation(1);
}

bool callLike(std::string_view word) {
    bool letter = false, digit = false;
    for (char c : word) {
        letter = letter || (core::asciiUpper(c) >= 'A' && core::asciiUpper(c) <= 'Z');
        digit = digit || isDigit(c);
    }
    return letter && digit;
}

void setCabrilloFrequency(ConversionEngine& engine, std::string_view text) {
    std::string upper = core::asciiUpper(core::trimControls(text));
    if (upper.empty()) return;
    for (const auto& b : kOldBandTexts)
        if (upper == b.text) return setBandName(engine, b.band);
    static constexpr BandText kGigahertz[] = {{"23cm", "1.2G"}, {"13cm", "2.3G"}, {"9cm", "3.4G"},
                                              {"6cm", "5.7G"},  {"3cm", "10G"},   {"1.25cm", "24G"},
                                              {"6mm", "47G"},   {"4mm", "75G"},   {"2.5mm", "122G"},
                                              {"2mm", "134G"},  {"1mm", "241G"}};
    for (const auto& b : kGigahertz)
        if (upper == b.text) return setBandName(engine, b.band);
    long long khz = 0;
    auto [end, ec] = std::from_chars(upper.data(), upper.data() + upper.size(), khz);
    if (ec != std::errc() || end != upper.data() + upper.size()) return;
    // A band's own text stands for the band alone, with no frequency.
    for (const auto& b : kBandTexts)
        if (b.text == upper) return setBandName(engine, b.band);
    const double mhz = static_cast<double>(khz) / 1000;
    if (Normalisation::bandCodeOfFrequency(mhz) != Normalisation::kNoCode)
        return engine.setFrequency(QsoFrequency::megahertzText(mhz));
    // MHz band designators: 50, 144, 432, ...
    engine.setBand(upper);
}

void setCabrilloMode(ConversionEngine& engine, std::string_view text) {
    const std::string upper = core::asciiUpper(text);
    for (const auto& m : kModeTexts)
        if (m.text == upper) return engine.setMode(m.mode);
    engine.setMode(upper);
}

void readQsoLine(ConversionEngine& engine, std::string_view line) {
    std::string_view frequency, mode, date, time, sent, call, received;
    // A frequency wider than its five columns shifts the rest of the line.
    std::string shifted;
    bool wide = false;
    const std::size_t frequencyAt = line.find_first_not_of(" \t", 4);
    if (frequencyAt != std::string_view::npos) {
        const std::size_t frequencyEnd =
            std::min(line.find_first_of(" \t", frequencyAt), line.size());
        if (frequencyEnd > 10) {
            frequency = line.substr(frequencyAt, frequencyEnd - frequencyAt);
            shifted = "QSO: 00000" + std::string(line.substr(frequencyEnd));
            wide = inTemplateColumns(shifted);
            if (wide) line = shifted;
        }
    }
    if (inTemplateColumns(line)) {
        if (!wide) frequency = column(line, 6, 10);
        mode = column(line, 12, 13);
        date = column(line, 15, 24);
        time = column(line, 26, 29);
        sent = firstWord(column(line, 45, 54));
        // The call may run past its 13 columns; the received report is the
        // next word unless that is the transmitter number at the end (at
        // column 81, or further right behind a long call). Older KQ files
        // have the report at 73.
        const std::size_t callEnd = std::min(line.find_first_of(" \t", 55), line.size());
        call = line.substr(55, callEnd - 55);
        const std::size_t next = line.find_first_not_of(" \t", callEnd);
        if (next != std::string_view::npos && next + 1 < std::max<std::size_t>(80, callEnd + 12))
            received = firstWord(line.substr(next));
    } else {
        // Blank-separated words: QSO: freq mode date time own-call, then
        // the sent half and the received half; an odd word at the end is
        // the transmitter number.
        std::vector<std::string_view> w = words(line);
        if (w.size() < 6) return;
        frequency = w[1];
        mode = w[2];
        date = w[3];
        time = w[4];
        std::vector<std::string_view> rest(w.begin() + 6, w.end());
        std::size_t n = rest.size();
        if (n % 2 == 1 && n > 2) --n;
        // The call opens the received half; when that word is no call, the
        // halves are uneven (a transmitter number or a missing exchange)
        // and the first call-like word after the sent report is taken.
        std::size_t at = n / 2;
        if (at == 0 || at >= rest.size() || !callLike(rest[at])) {
            at = 0;
            for (std::size_t i = 1; i < rest.size() && at == 0; ++i)
                if (callLike(rest[i])) at = i;
        }
        if (at > 0) {
            sent = rest[0];
            call = rest[at];
            if (at + 1 < rest.size()) received = rest[at + 1];
        } else if (!rest.empty()) {
            call = rest[0];
        }
    }
    setCabrilloFrequency(engine, frequency);
    setCabrilloMode(engine, mode);
    engine.setDate(date, "yyyy-mm-dd");
    engine.setTime(time);
    engine.setCall(call);
    engine.setReportSent(sent);
    engine.setReportReceived(received);
}

}  // namespace

bool CabrilloLog::writeCabrilloLog(ConversionEngine& engine, LogSpec& out) {
    OutputFile file(out.fileName);
    for (const std::string& header :
         {std::string("START-OF-LOG: "), std::string("ARRL-SECTION: DX"), std::string("CONTEST: "),
          "CALLSIGN: " + out.callSign, std::string("CATEGORY: "), std::string("CLAIMED-SCORE: "),
          "OPERATORS: " + out.callSign, std::string("CLUB: "), std::string("NAME: "),
          std::string("ADDRESS: "), std::string("ADDRESS: "), std::string("ADDRESS: "),
          std::string("ADDRESS: "), std::string("SOAPBOX: ")})
        file.line(header);
    const std::size_t n = engine.recordCount();
    for (std::size_t i = 0; i < n; ++i) {
        engine.makeCurrent(i);
        const ConversionRecord& r = engine.current();
        // The columns of the Cabrillo QSO template: own call 31, sent
        // report 45 and exchange 49, call 56, received report 70 and
        // exchange 74, transmitter 81.
        std::string line = "QSO: " + frequencyText(engine) + " " + padded(modeText(engine), 3);
        line += engine.getField("DATE", true, "yyyy-mm-dd") + " " + std::string(r.time()) + " ";
        line += padded(out.callSign, 13) + " ";
        line += reportAndExchange(r.reportSent()) + " ";
        // A call longer than its 13 columns is written whole: cut, it would
        // be another station.
        line += padded(r.call(), 13) + " ";
        line += reportAndExchange(r.reportReceived()) + " 0";
        file.line(line);
        engine.countWritten(out, i);
    }
    file.line("END-OF-LOG: ");
    file.commit();
    return true;
}

bool CabrilloLog::readCabrilloLog(ConversionEngine& engine, LogSpec& spec) {
    spec.bandOrMhz = 1;
    engine.setBandInterpretation(1);
    TextLog log;
    engine.loadTextLog(spec, log, SIZE_MAX);
    if (engine.countOnly) return true;
    for (std::string_view line : log.lines) {
        if (engine.cancelRequested()) break;
        if (!startsWithQso(line)) continue;
        readQsoLine(engine, line);
        engine.endRecord(spec);
    }
    return true;
}

}  // namespace kq::convert
