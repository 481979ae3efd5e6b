#include "printqueue/SelectionEntry.h"

#include <cstdio>
#include <cstdlib>

namespace kq::printqueue {

namespace {

// Date and time keep their positions in the key even when a field is short.
void appendFixed(std::string& out, std::string_view value, size_t width) {
    value = value.substr(0, width);
    out += value;
    out.append(width - value.size(), ' ');
}

}  // namespace

bool SelectionEntry::hasManager(std::string_view manager) {
    return !manager.empty() && manager[0] != '-';
}

size_t SelectionEntry::bandPos(int sortTyp) {
    switch (sortTyp) {
        case 1:
            return 16;
        case 2:
            return 17;
        default:
            return 28;
    }
}

size_t SelectionEntry::modePos(int sortTyp) {
    switch (sortTyp) {
        case 1:
            return 17;
        case 2:
            return 16;
        default:
            return 29;
    }
}

std::string SelectionEntry::build(const Qso& qso, int sortTyp) {
    std::string e;
    e.reserve(kLength);
    std::string_view manager = hasManager(qso.manager) ? qso.manager.substr(0, 16) : "";
    e += manager;
    e.append(16 - manager.size(), '.');
    const char band = bandChar(qso.bandIndex);
    const char mode = modeChar(qso.modeIndex);
    // Any SortTyp other than 1 and 2 is chronological.
    if (sortTyp == 1 || sortTyp == 2) {
        e += sortTyp == 1 ? band : mode;
        e += sortTyp == 1 ? mode : band;
        appendFixed(e, qso.date, 8);
        appendFixed(e, qso.time, 4);
    } else {
        appendFixed(e, qso.date, 8);
        appendFixed(e, qso.time, 4);
        e += band;
        e += mode;
    }
    char rec[16];
    std::snprintf(rec, sizeof rec, "%6ld", qso.recordNumber);
    // A record number beyond 999,999 makes the entry longer; the manager and
    // the sort key still come first, so sorting is unchanged.
    e += rec;
    e += qso.qslSent == "N" ? 'N' : 'Y';
    return e;
}

long SelectionEntry::recordNumber(const std::string& entry) {
    const size_t start = 30;
    return std::strtol(entry.substr(start, entry.size() - 1 - start).c_str(), nullptr, 10);
}

}  // namespace kq::printqueue
