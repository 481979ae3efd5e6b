/*
 * Renders the counters of a statistics run as text lines. These are a header, a band-by-mode table
 * restricted to bands and modes with a nonzero total, the printed and label counts, and station
 * counts per number of bands worked. save writes the lines to a staged file beside the target and
 * renames it over the target, so a failed write never leaves a partial report.
 */
#include "printqueue/StatisticsReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/BandModeTables.h"
#include "core/Error.h"
#include "printqueue/PrintQueueSchema.h"

namespace kq::printqueue {

namespace {

std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string right(long value, std::size_t width) { return right(std::to_string(value), width); }

std::string bandText(int index) {
    return index == 0 ? "???" : std::string(core::BandModeTables::bandName(index));
}

std::string modeText(int index) {
    return index == 0 ? "???" : std::string(core::BandModeTables::modeName(index));
}

}  // namespace

std::vector<std::string> StatisticsReport::lines(const FillStatistics& stats,
                                                 const std::string& logName,
                                                 const std::string& ownCall, int priRows,
                                                 const std::string& layoutFile) {
    std::vector<std::string> out;
    out.push_back("KQ QSO Statistics");
    out.push_back("Log:            " + logName);
    out.push_back("Call:           " + ownCall);
    // The fill counts with at least one and at most 18 lines per label.
    const int lines = std::clamp(priRows, 1, PrintQueueSchema::kQsoLines);
    out.push_back("Calculated for: " + std::to_string(lines) + " QSO lines on label design " +
                  layoutFile);
    out.emplace_back();

    std::vector<int> modes, bands;
    // The loops include index 0, so unknown bands or modes get a column or row once they have
    // QSOs.
    for (int m = 0; m <= FillStatistics::kModes; ++m)
        if (stats.modeTotals[m] > 0) modes.push_back(m);
    for (int b = 0; b <= FillStatistics::kBands; ++b)
        if (stats.bandTotals[b] > 0) bands.push_back(b);
    // Columns of 8; a mode name of 8 characters (CONTESTI, DIGVOICE) gets one
    // more so that it stays apart from its neighbour.
    const auto width = [](int m) { return std::max<std::size_t>(8, modeText(m).size() + 1); };
    std::string header(6, ' ');
    for (int m : modes) header += right(modeText(m), width(m));
    header += "    band";
    // The dash rule is as wide as the header, so it spans all mode columns and the band total
    // column.
    const std::string rule(header.size(), '-');
    out.push_back(header);
    out.push_back(rule);
    for (int b : bands) {
        // The band name is right-aligned in 6 columns, matching the 6 spaces that start the
        // header.
        std::string line = right(bandText(b), 6);
        for (int m : modes) line += right(stats.bandByMode[m][b], width(m));
        line += right(stats.bandTotals[b], 8);
        out.push_back(line);
    }
    out.push_back(rule);
    std::string totals = "  mode";
    for (int m : modes) totals += right(stats.modeTotals[m], width(m));
    // The corner cell shows LogSize as it was counted; it is not summed from the column totals
    // here.
    totals += right(stats.LogSize, 8);
    out.push_back(totals);

    out.emplace_back();
    out.push_back("QSOs printed:    " + right(stats.QSOsPrinted, 6));
    out.push_back("Labels needed:   " + right(stats.LabelsNeeded, 6));
    out.emplace_back();
    // k starts at 1, and counts of zero are skipped. One-digit k gets a leading space so the
    // colons line up: " 3-Band" and "12-Band".
    for (int k = 1; k <= FillStatistics::kBands; ++k) {
        const long c = stats.bandsPerStation[k];
        if (c <= 0) continue;
        out.push_back((k <= 9 ? " " : "") + std::to_string(k) + "-Band QSOs: " + right(c, 9));
    }
    return out;
}

std::string StatisticsReport::layoutFileName(const std::string& layoutPath) {
    // Either separator ends the folder: "dir\a.kqd" and "dir/a.kqd" both give "a.kqd", and a path
    // without a separator is returned whole.
    const auto slash = layoutPath.find_last_of("/\\");
    return slash == std::string::npos ? layoutPath : layoutPath.substr(slash + 1);
}

void StatisticsReport::save(const std::vector<std::string>& lines, const std::string& path) {
    namespace fs = std::filesystem;
    // The staged file sits in the same folder as the target, so the rename replaces the report in
    // one step.
    const std::string staged = path + ".kqtmp";
    std::error_code ec;
    {
        // Binary mode writes the CR LF endings unchanged on every platform.
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        if (!out) throw core::Error(path + ": cannot create the file");
        for (const auto& line : lines) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        }
        // Closing flushes the stream, so a failed final write also shows up in the check that
        // follows.
        out.close();
        if (!out) {
            fs::remove(staged, ec);
            throw core::Error(path + ": write error");
        }
    }
    // std::filesystem::rename replaces an existing file at path; the old report stays whole until
    // this succeeds.
    fs::rename(staged, path, ec);
    if (ec) {
        // The message is copied first because the remove call that follows reuses ec.
        const std::string reason = ec.message();
        fs::remove(staged, ec);
        throw core::Error(path + ": cannot replace the file (" + reason + ")");
    }
}

}  // namespace kq::printqueue
