/*
 * Writes every engine record as one text line, with the fields in the order of out.fields. Values
 * are either delimited or padded to the fixed column widths, and an optional header row of field
 * codes comes first. writeTextLog builds the header and each record line with the same lambda,
 * which pads, quotes and joins the values. fieldValue reads from the engine's current record, so
 * makeCurrent must run before each record's line is built.
 */
#include "convert/TextLogWriter.h"

#include "convert/OutputFile.h"
#include "convert/QsoFrequency.h"

namespace kq::convert {

namespace {

struct Width {
    std::string_view code;
    std::size_t width;
};
// Looked up by code; a code missing here gets width 0 and no padding.
constexpr Width kWidths[] = {{"CALL", 16}, {"DATE", 8}, {"TIME", 4}, {"BAND", 6},  {"MODE", 8},
                             {"SUBM", 12}, {"RSTS", 6}, {"RSTR", 6}, {"QSLS", 4},  {"QSLR", 4},
                             {"QMGR", 16}, {"DATS", 8}, {"DATR", 8}, {"COMM", 60}, {"FREQ", 12},
                             {"DXCC", 6},  {"XBND", 4}, {"MARK", 4}};

}  // namespace

std::size_t TextLogWriter::columnWidth(std::string_view code) {
    for (const auto& w : kWidths)
        if (w.code == code) return w.width;
    return 0;
}

std::string TextLogWriter::quoted(std::string_view value, char qualifier, char delimiter) {
    if (qualifier == 0) {
        // Example with no qualifier and delimiter ',': "a,b" becomes "a,b" in double quotes. A
        // value beginning with a double quote, such as "x, becomes """x" because the inner quote
        // is doubled.
        const bool ambiguous = delimiter != 0 && (value.find(delimiter) != std::string_view::npos ||
                                                  (!value.empty() && value.front() == '"'));
        if (!ambiguous) return std::string(value);
        qualifier = '"';
    }
    std::string q(1, qualifier);
    for (char c : value) {
        q += c;
        if (c == qualifier) q += c;
    }
    q += qualifier;
    return q;
}

std::string TextLogWriter::fieldValue(const ConversionEngine& engine, std::string_view code,
                                      bool trimmed, const LogSpec& out) {
    std::string v;
    // With bandOrMhz 1 the band column shows the frequency in MHz. If megahertz yields nothing, v
    // stays empty and the ordinary field value is used instead.
    if (code == "BAND" && out.bandOrMhz == 1) {
        if (auto mhz = QsoFrequency::megahertz(engine.getField("FREQ", true, ""),
                                               engine.current().bandCode()))
            v = QsoFrequency::megahertzText(*mhz);
    }
    if (v.empty()) v = engine.getField(code, trimmed, out.dateFormat);
    // A value never spans lines.
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v;
}

bool TextLogWriter::writeTextLog(ConversionEngine& engine, LogSpec& out) {
    const bool fixed = out.textType == 1;
    auto buildLine = [&](auto valueOf) {
        std::string line;
        for (std::size_t f = 0; f < out.fields.size(); ++f) {
            const std::string& code = out.fields[f];
            std::string value = valueOf(code);
            // Padding only lengthens a value: a value longer than its column is written whole.
            // Padding happens before quoting, so the qualifiers sit outside the padded width.
            if (fixed && value.size() < columnWidth(code)) value.resize(columnWidth(code), ' ');
            // Fixed-width output passes delimiter 0, so a value is quoted there only when a
            // qualifier is set.
            line += quoted(value, out.qualifier, fixed ? 0 : out.delimiter);
            // The delimiter goes between fields, not after the last one.
            if (out.delimiter != 0 && f + 1 < out.fields.size()) line += out.delimiter;
        }
        return line;
    };
    OutputFile file(out.fileName);
    if (out.headerRows > 0) {
        const std::string header = buildLine([](const std::string& code) { return code; });
        if (!header.empty()) file.line(header);
    }
    const std::size_t n = engine.recordCount();
    for (std::size_t i = 0; i < n; ++i) {
        engine.makeCurrent(i);
        const std::string line = buildLine(
            [&](const std::string& code) { return fieldValue(engine, code, !fixed, out); });
        // A line can be empty, for example with no fields, or with delimiter 0 and all values
        // empty; such lines are skipped. The record is still counted as written.
        if (!line.empty()) file.line(line);
        engine.countWritten(out, i);
    }
    // commit runs only after every line has been written.
    file.commit();
    return true;
}

}  // namespace kq::convert
