/*
 * Writes the engine's records as an XML document: a station block holding the call sign, then one
 * QSO element per record. Each QSO holds one child element for each chosen field that has a tag
 * name. Field codes map to tag names through a fixed table. The call sign and every value pass
 * through escape before they reach the file, which rewrites markup characters, control bytes and
 * bytes 0x80-0x9F.
 */
#include "convert/XmlLogWriter.h"

#include <array>
#include <cstdio>

#include "convert/OutputFile.h"

namespace kq::convert {

namespace {

struct Element {
    std::string_view code;
    std::string_view tag;
};

// Searched linearly; a code not in the table yields an empty tag, and writeXmlLog skips that
// field.
constexpr std::array<Element, 18> kElements = {{
    {"CALL", "CALL"},
    {"DATE", "QSO_DATE"},
    {"TIME", "TIME_ON"},
    {"BAND", "BAND"},
    {"MODE", "MODE"},
    {"SUBM", "SUBMODE"},
    {"RSTS", "RST_SENT"},
    {"RSTR", "RST_RCVD"},
    {"QSLS", "QSL_SENT"},
    {"QSLR", "QSL_RCVD"},
    {"QMGR", "QSL_VIA"},
    {"DATS", "QSLSDATE"},
    {"DATR", "QSLRDATE"},
    {"COMM", "COMMENT"},
    {"FREQ", "FREQ"},
    {"DXCC", "DXCC"},
    {"XBND", "XBND"},
    {"MARK", "MARK"},
}};

constexpr std::array<unsigned, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string_view XmlLogWriter::elementName(std::string_view code) {
    for (const auto& e : kElements)
        if (e.code == code) return e.tag;
    return {};
}

std::string XmlLogWriter::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The range tests use the unsigned byte; the switch catches the five markup characters
        // first, and each case skips the tests below.
        auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&apos;";
                continue;
            default:
                break;
        }
        // Tab, LF and CR are kept. Any other byte below 0x20 becomes "?", so a value holding byte
        // 0x07 gets "?" in its place.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += '?';
        } else if (c >= 0x80 && c < 0xA0) {
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#x%X;", kHigh[c - 0x80]);
            out += ref;
        } else {
            // Bytes from 0xA0 up are copied unchanged, because the document declares ISO-8859-1.
            out += ch;
        }
    }
    return out;
}

bool XmlLogWriter::writeXmlLog(ConversionEngine& engine, LogSpec& out) {
    OutputFile file(out.fileName);
    file.line("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
    file.line("<ADIF>");
    file.line("<STN>");
    file.line("  <MYCALL>" + escape(out.callSign) + "</MYCALL>");
    file.line("  <DATA-SOURCE>KQ7</DATA-SOURCE>");
    file.line("</STN>");
    file.line("<LOG>");
    const std::size_t n = engine.recordCount();
    for (std::size_t i = 0; i < n; ++i) {
        engine.makeCurrent(i);
        file.line("<QSO>");
        for (const auto& code : out.fields) {
            std::string_view tag = elementName(code);
            if (tag.empty()) continue;  // not a log field: nothing to write
            std::string line = "  <";
            line += tag;
            line += '>';
            // Values are trimmed, and dates are asked for in yyyymmdd form whatever date format
            // the output has set.
            line += escape(engine.getField(code, true, "yyyymmdd"));
            line += "</";
            line += tag;
            line += '>';
            file.line(line);
        }
        file.line("</QSO>");
        // Counted once the record's closing tag is written.
        engine.countWritten(out, i);
    }
    file.line("</LOG>");
    file.line("</ADIF>");
    file.commit();
    return true;
}

}  // namespace kq::convert
