/*
 * Moves the SWL list into the print queue as labels. Each pass reads the run of rows at the list's
 * start that share one MYCALL, up to the per-label line limit, and formats them. It then appends
 * and posts one queue record and deletes exactly those rows. Because the posted rows are gone,
 * each pass starts again at the first remaining row, and the loop ends when the list is empty. The
 * formatter's options are read from the settings once per call.
 */
#include "printqueue/SwlLabelBuilder.h"

#include <vector>

#include "core/Cp1252Text.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "dbase/Table.h"
#include "printqueue/LabelValueFormatter.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueSchema.h"
#include "printqueue/SwlTable.h"

namespace kq::printqueue {

namespace {

// One row of the list as it goes onto a label line.
struct SwlLine {
    // Record number in the list, kept so the row can be found again and deleted after its label is
    // posted.
    std::uint32_t rec = 0;
    std::string heard, date, time, band, mode, subm;
};

}  // namespace

SwlLabelBuilder::SwlLabelBuilder(SwlTable& swl, PrintQueue& queue, const core::Settings& settings)
    : swl_(swl), queue_(queue), settings_(settings) {}

// Example: priRows 3 gives 3, while 0 or anything above kQsoLines gives kQsoLines.
int SwlLabelBuilder::linesPerLabel(int priRows) {
    return priRows >= 1 && priRows <= PrintQueueSchema::kQsoLines ? priRows
                                                                  : PrintQueueSchema::kQsoLines;
}

int SwlLabelBuilder::buildSWLLabels(const std::string& listenerCall) {
    const std::string listener(core::trim(listenerCall));
    if (listener.empty()) throw core::Error(swl_.path() + ": no SWL call for the labels");
    const LabelValueFormatter formatter(LabelValueFormatter::optionsFrom(settings_));
    const int limit = linesPerLabel(settings_.qsoLinesPerLabel);
    auto& swl = swl_.table();
    auto& q = queue_.table();
    int labels = 0;
    for (;;) {
        swl.first();
        if (swl.eof()) break;
        // A label carries one own call: a row of another starts the next label.
        const std::string myCall = swl.fieldText("MYCALL");
        std::vector<SwlLine> lines;
        while (!swl.eof() && static_cast<int>(lines.size()) < limit &&
               swl.fieldText("MYCALL") == myCall) {
            SwlLine l;
            l.rec = swl.recNo();
            l.heard = swl.fieldText("HRDC");
            // A row typed in without date or time prints none.
            const std::string date = swl.fieldText("DATE"), time = swl.fieldText("TIME");
            // Only the date conversion is wrapped, to add the file and the heard call to its
            // message. Nothing has been appended yet, so no row leaves the list.
            try {
                if (!date.empty())
                    l.date = formatter.formatLabelValue(date, LabelValueFormatter::Date);
            } catch (const std::exception& e) {
                throw core::Error(swl_.path() + ": " + e.what() + " (heard " + l.heard + ")");
            }
            if (!time.empty()) l.time = formatter.formatLabelValue(time, LabelValueFormatter::Time);
            l.band = formatter.formatLabelValue(swl.fieldText("BAND"), LabelValueFormatter::Band);
            l.mode = swl.fieldText("MODE");
            // Cut to the characters a label line holds.
            l.subm = swl.fieldText("SUBM").substr(0, SwlTable::kSubmodeWritten);
            lines.push_back(std::move(l));
            swl.next();
        }

        q.append();
        try {
            q.setField("INDEXB", listener);
            q.setField("HISCALL", formatter.slashZeros(listener));
            q.setField("MYCALL", myCall);
            q.setField("NUMQSOS", std::to_string(lines.size()));
            for (size_t i = 0; i < lines.size(); ++i) {
                const int line = static_cast<int>(i) + 1;
                const SwlLine& l = lines[i];
                q.setField(PrintQueueSchema::lineField(line, "_HRDC"), l.heard);
                q.setField(PrintQueueSchema::lineField(line, "_DATE"), l.date);
                q.setField(PrintQueueSchema::lineField(line, "_TIME"), l.time);
                q.setField(PrintQueueSchema::lineField(line, "_BAND"), l.band);
                q.setField(PrintQueueSchema::lineField(line, "_MODE"), l.mode);
                q.setField(PrintQueueSchema::lineField(line, "_SUBM"), l.subm);
            }
            q.post();
        } catch (...) {
            // A pending append is cancelled and the queue recounted, so the labels posted before
            // stay counted. This label's rows are not deleted.
            if (q.state() != dbase::Table::State::Browse) q.cancel();
            queue_.countLabels();
            throw;
        }
        ++labels;
        queue_.countLabels();
        // Deleting only after the post is what keeps the rows of a failed label in the list.
        for (const SwlLine& l : lines) {
            swl.gotoRecord(l.rec);
            swl.deleteRecord();
        }
    }
    return labels;
}

}  // namespace kq::printqueue
