#include "convert/AdifWriter.h"

#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

void appendFixed(std::string& line, std::string_view tag, std::string_view value) {
    line += tag;
    line += value;
    line += ' ';
}

void appendIfPresent(std::string& line, std::string_view name, std::string_view value) {
    if (!value.empty()) AdifWriter::appendTag(line, name, value);
}

void appendDateIfComplete(std::string& line, std::string_view tag, std::string_view date) {
    if (date.size() == 8) appendFixed(line, tag, date);
}

void appendQslFlags(std::string& line, const AdifQso& qso) {
    line += qso.qslSent == "N" ? "<qsl_sent:1>N " : "<qsl_sent:1>Y ";
    line += qso.qslReceived == "N" ? "<qsl_rcvd:1>N " : "<qsl_rcvd:1>Y ";
}

}  // namespace

std::string AdifWriter::header() {
    std::string h(kTitle);
    h += kLineEnd;
    h += kLineEnd;
    h += "<eoh>";
    h += kLineEnd;
    return h;
}

void AdifWriter::appendTag(std::string& line, std::string_view name, std::string_view value) {
    line += '<';
    line += name;
    line += ':';
    line += std::to_string(value.size());
    line += '>';
    line += value;
    line += ' ';
}

std::string AdifWriter::exportLine(const AdifQso& qso) {
    std::string line;
    line.reserve(160);
    appendIfPresent(line, "call", qso.call);
    appendDateIfComplete(line, "<qso_date:8:d>", qso.date);
    if (qso.time.size() == 4) appendFixed(line, "<time_on:4>", qso.time);
    appendIfPresent(line, "band", core::asciiUpper(qso.band));
    appendIfPresent(line, "mode", qso.mode);
    appendIfPresent(line, "submode", qso.submode);
    appendIfPresent(line, "rst_sent", qso.rstSent);
    appendIfPresent(line, "rst_rcvd", qso.rstReceived);
    appendQslFlags(line, qso);
    appendIfPresent(line, "qsl_via", qso.manager);
    appendDateIfComplete(line, "<qslsdate:8:d>", qso.qslSentDate);
    appendDateIfComplete(line, "<qslrdate:8:d>", qso.qslReceivedDate);
    appendIfPresent(line, "comment", qso.comment);
    appendIfPresent(line, "freq", qso.frequency);
    appendIfPresent(line, "dxcc", qso.dxcc);
    line += "<eor>";
    return line;
}

std::string AdifWriter::shadowLine(const AdifQso& qso) {
    std::string line;
    line.reserve(160);
    appendTag(line, "call", qso.call);
    appendFixed(line, "<qso_date:8:d>", qso.date);
    appendFixed(line, "<time_on:4>", qso.time);
    appendTag(line, "band", core::asciiUpper(qso.band));
    appendTag(line, "mode", core::asciiUpper(qso.mode));
    appendTag(line, "rst_sent", qso.rstSent);
    appendTag(line, "rst_rcvd", qso.rstReceived);
    appendIfPresent(line, "comment", qso.comment);
    appendQslFlags(line, qso);
    appendIfPresent(line, "qsl_via", qso.manager);
    line += "<eor>";
    return line;
}

}  // namespace kq::convert
