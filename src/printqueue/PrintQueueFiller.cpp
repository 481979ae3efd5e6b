/*
 * Fills the label print queue from a log, or on a statistics run only counts what a fill would
 * need. fillPrintQueue picks a walk by scope: the whole log, the selected rows or the current QSO.
 * For plain statistics the whole log may be read in file order and sorted. Each walk collects
 * consecutive QSOs of one call into group_ and hands the group to closeGroup, where chooseQsos
 * decides which QSOs go on labels. On a print run placeQso writes each chosen QSO into a new or
 * merged queue label and the shadow file and records it in placed_. updateLogAfterFill then writes
 * the QSL marks into the log before the next group starts, and the queue stays on INDEXA for
 * merging throughout.
 */
#include "printqueue/PrintQueueFiller.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "convert/AdifWriter.h"
#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "core/UserInterface.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"
#include "printqueue/PrintQueueSchema.h"
#include "printqueue/QsoChooser.h"
#include "printqueue/SelectionEntry.h"

namespace kq::printqueue {

namespace {

// stopRequested pumps window events only on every 16th call.
constexpr int kPumpEvery = 16;  // QSOs between two rounds of window events

// Names of the QSO line fields, [line - 1][suffix].
using LineNames = std::array<std::array<std::string, PrintQueueSchema::kFieldsPerLine>,
                             PrintQueueSchema::kQsoLines>;

const LineNames& lineNames() {
    // Built once, on first use, from the schema's line and suffix names.
    static const LineNames names = [] {
        LineNames n;
        const auto& suffixes = PrintQueueSchema::lineSuffixes();
        for (int line = 1; line <= PrintQueueSchema::kQsoLines; ++line)
            for (int s = 0; s < PrintQueueSchema::kFieldsPerLine; ++s)
                n[line - 1][s] = PrintQueueSchema::lineField(line, suffixes[s].name);
        return n;
    }();
    return names;
}

// Positions in PrintQueueSchema::lineSuffixes().
enum Suffix { kDate, kTime, kBand, kMode, kSubm, kRsts, kRstr, kComm, kFreq, kPseq };
// Only the first ten suffixes, date through pseq, are filled with dashes on a new label.
constexpr int kDashedFields = kPseq + 1;

// A key part as the queue stores it: cut to the field width, no trailing blanks.
std::string stored(std::string_view s) {
    // Longer text is cut at kKeyFieldWidth, then trailing blanks go, so the result equals the
    // field as it is read back.
    return std::string(core::trimRight(s.substr(0, PrintQueueSchema::kKeyFieldWidth)));
}

std::string padded(std::string s) {
    // Blank-padded to the key width, so that three parts concatenate into an INDEXA search key.
    s.resize(PrintQueueSchema::kKeyFieldWidth, ' ');
    return s;
}

std::string yyyymmdd(const core::DateTime& d) {
    char buf[16];
    // Zero-padded: month 3 and day 7 become "03" and "07" after the four-digit year.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

}  // namespace

// The values of one QSO of the current station group, read once when the
// walk passes it.
struct PrintQueueFiller::GroupQso {
    // Log record number; it links entries back to their QSO through byRecord.
    std::uint32_t rec = 0;
    bool marked = false;
    std::string call, date, time, band, mode, subm, rsts, rstr, qsls, qslr, qmgr, comm, freq;
};

struct PrintQueueFiller::Group {
    std::vector<GroupQso> qsos;  // every QSO of the station, also those never confirmed
    // Holds entries for only the QSOs whose QSLS is not "!", so its positions do not match those
    // of qsos.
    std::vector<std::string> entries;

    void clear() {
        qsos.clear();
        entries.clear();
    }
    const GroupQso* byRecord(std::uint32_t rec) const {
        // Linear search that returns the first QSO with that record number, or null.
        for (const auto& q : qsos)
            if (q.rec == rec) return &q;
        return nullptr;
    }
};

PrintQueueFiller::PrintQueueFiller(PrintQueue& queue, core::Settings& settings,
                                   core::UserInterface& ui, ContinueDialog& continueDialog,
                                   FillState& state, const SearchState& search,
                                   FillStatistics& statistics, FillHooks hooks)
    : queue_(queue),
      settings_(settings),
      ui_(ui),
      continueDialog_(continueDialog),
      state_(state),
      search_(search),
      stats_(statistics),
      hooks_(std::move(hooks)),
      formatter_(LabelValueFormatter::optionsFrom(settings)) {}

PrintQueueFiller::~PrintQueueFiller() = default;

FillResult PrintQueueFiller::fillPrintQueue(const FillInput& input) {
    state_.terminated = 0;
    state_.printing = true;
    // Rebuilt from the current settings, so option changes made since construction apply to this
    // fill.
    formatter_ = LabelValueFormatter(LabelValueFormatter::optionsFrom(settings_));
    log_ = input.log;
    ownCall_ = formatter_.slashZeros(input.ownCall);
    footerLines_ = input.footerLines;
    selected_ = input.selectedRecords;
    // Example: a setting of 0 gives one line per label, and a setting above kQsoLines gives
    // kQsoLines.
    priRows_ = std::clamp(settings_.qsoLinesPerLabel, 1, PrintQueueSchema::kQsoLines);
    placed_.clear();
    group_ = std::make_unique<Group>();
    steps_ = 0;
    qsosFound_ = qsosPlaced_ = 0;
    const bool printRun = state_.printRun;

    FillResult result = FillResult::Completed;
    try {
        if (printRun) {
            // Merging searches by INDEXA, so the queue holds that tag for the whole print run, and
            // the range is dropped so every label can be found. startSequence switches to INDEXD
            // and back.
            auto& q = queue_.table();
            q.cancelRange();
            q.setActiveTag("INDEXA");
            queue_.startSequence();
        }
        ui_.forgetEscape();
        if (printRun && hooks_.freezeLogDisplay) hooks_.freezeLogDisplay(true);
        switch (state_.scope) {
            case FillScope::SelectedRows:
                result = walkSelection();
                break;
            case FillScope::CurrentQso:
                result = walkCurrent();
                break;
            default:
                // Whole-log scope uses the sorted file-order count when canCountInPhysicalOrder
                // allows it, and the index walk otherwise.
                result = canCountInPhysicalOrder() ? countInPhysicalOrder() : walkLog();
                break;
        }
    } catch (const std::exception& e) {
        // The label being written is dropped; the QSOs already on labels get
        // their log update so that queue and log agree.
        cancelPendingEdits();
        // The second cancelPendingEdits covers a log update that fails part of the way through.
        if (printRun) {
            try {
                updateLogAfterFill();
            } catch (const std::exception&) {
                cancelPendingEdits();
            }
        }
        ui_.error(e.what());
        result = FillResult::Failed;
    }

    // Always, also after an error.
    queue_.shadowFile().closeAdifShadowFile();
    group_.reset();
    placed_.clear();
    selected_.clear();
    if (printRun && hooks_.freezeLogDisplay) hooks_.freezeLogDisplay(false);
    state_.printing = false;
    if (printRun) {
        try {
            queue_.restoreOrder();
        } catch (const std::exception&) {
            // The queue is reopened in its order at the next start.
        }
        // Resyncs the cached count, which findOrCreateLabel raised one label at a time.
        queue_.countLabels();
    }
    return result;
}

// A group is a run of consecutive records with the same non-empty CALL in the log's current order;
// blank calls are skipped without ending a group.
FillResult PrintQueueFiller::walkLog() {
    auto& log = *log_;
    // A print run without an exact match continues from where the log stands, which after a
    // stopped run is the first QSO not handled.
    if (search_.exactMatch || !state_.printRun) log.first();
    std::string previous;
    while (!log.eof()) {
        const std::string call = log.fieldText("CALL");
        if (!call.empty()) {
            if (!previous.empty() && call != previous) {
                // Taken before closeGroup, because its log update moves the cursor with
                // gotoRecord.
                const auto here = log.bookmark();
                const FillResult r = closeGroup();
                // After a stop the log stays on the first QSO not handled, so
                // that the next fill goes on from there.
                // Walking on from anywhere else could place QSOs twice.
                if (state_.printRun && !returnTo(here))
                    throw core::Error(log_->path() + ": the walk lost its place in the log");
                if (r == FillResult::Stopped) return FillResult::Stopped;
            }
            // The first call beyond the searched range ends the walk before it
            // is counted; the log stays on it.
            if (beyondRangeEnd(call)) return FillResult::Completed;
            collect(call);
            previous = call;
        }
        log.next();
        // Escape: the station being collected gets no labels.
        if (stopRequested()) return FillResult::Completed;
    }
    // The last group is closed only when the walk reaches the end of the log.
    const FillResult r = closeGroup();
    if (state_.printRun) {
        // After a completed print run the log is left past its last record, or on that record for
        // an exact match.
        log.last();
        if (!search_.exactMatch) log.next();
    }
    return r;
}

// A statistics run over a whole log in call order only counts station
// groups, so it may read the log in file order, which is several times
// faster than following the index, and form the groups by sorting.
bool PrintQueueFiller::canCountInPhysicalOrder() const {
    // Allowed only on statistics runs, and only when the window shows the whole log in CALL order
    // with no range and no filter.
    return !state_.printRun && log_->activeTag() == "CALL" && !log_->hasRange() &&
           !log_->filtered();
}

FillResult PrintQueueFiller::countInPhysicalOrder() {
    // Calls, managers, dates and times longer than their arrays are cut at 16, 16, 8 and 4
    // characters.
    struct Row {
        std::array<char, 16> call;  // blank-padded, compared as the CALL tag does
        std::uint32_t rec;
        std::array<char, 16> qmgr;
        std::array<char, 8> date;
        std::array<char, 4> time;
        std::int8_t band;  // indexes into the band and mode tables, -1: name below
        std::int8_t mode;
        char qsls;
    };
    const auto put = [](auto& to, const std::string& from) {
        to.fill(' ');
        std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    };
    const auto text = [](const auto& from) {
        return std::string(core::trimRight(std::string_view(from.data(), from.size())));
    };
    std::unique_ptr<dbase::Table> file;
    try {
        dbase::OpenOptions o;
        o.fileName = log_->path();
        o.readOnly = true;
        file = std::make_unique<dbase::Table>(o);
    } catch (const std::exception&) {
        // A log that cannot be opened a second time, read-only, is counted by the normal index
        // walk.
        return walkLog();
    }
    const int callField = file->fieldIndex("CALL"), qslsField = file->fieldIndex("QSLS"),
              dateField = file->fieldIndex("DATE"), timeField = file->fieldIndex("TIME"),
              bandField = file->fieldIndex("BAND"), modeField = file->fieldIndex("MODE"),
              qmgrField = file->fieldIndex("QMGR");
    std::vector<Row> rows;
    rows.reserve(file->physicalRecordCount());
    for (file->first(); !file->eof(); file->next()) {
        const std::string call = file->fieldText(callField);
        if (call.empty()) continue;
        Row r;
        put(r.call, call);
        r.rec = file->recNo();
        const std::string qsls = file->fieldText(qslsField);
        // Flags are one character; anything longer is kept apart from "N" and "!".
        r.qsls = qsls.size() == 1 ? qsls[0] : (qsls.empty() ? ' ' : '?');
        put(r.qmgr, file->fieldText(qmgrField));
        put(r.date, file->fieldText(dateField));
        put(r.time, file->fieldText(timeField));
        r.band =
            static_cast<std::int8_t>(LabelValueFormatter::bandIndex(file->fieldText(bandField)));
        r.mode =
            static_cast<std::int8_t>(LabelValueFormatter::modeIndex(file->fieldText(modeField)));
        rows.push_back(r);
        // Checked every 4096 rows; since stopRequested pumps events on every 16th call, events run
        // every 65536 rows.
        if (rows.size() % 4096 == 0 && stopRequested()) return FillResult::Completed;
    }
    file.reset();
    // Blank padding makes a shorter call sort first: "AB" is read as "AB" plus blanks, and a blank
    // is below "C", so it comes before "ABC". Equal calls keep record order, so each group is read
    // in file order.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int c = std::memcmp(a.call.data(), b.call.data(), a.call.size());
        return c != 0 ? c < 0 : a.rec < b.rec;
    });
    std::string previous;
    for (const Row& r : rows) {
        GroupQso q;
        q.rec = r.rec;
        q.call = text(r.call);
        // The result is not needed, because without a print run buildLabels never stops.
        if (!previous.empty() && q.call != previous) closeGroup();
        if (beyondRangeEnd(q.call)) return FillResult::Completed;
        q.qsls = r.qsls == ' ' ? std::string() : std::string(1, r.qsls);
        q.date = text(r.date);
        q.time = text(r.time);
        q.qmgr = text(r.qmgr);
        q.band = std::string(core::BandModeTables::bandName(r.band));
        q.mode = std::string(core::BandModeTables::modeName(r.mode));
        addToGroup(std::move(q));
        previous = group_->qsos.back().call;
        if (stopRequested()) return FillResult::Completed;
    }
    return closeGroup();
}

// Back to where the walk stood before the log update. A QSO that the
// update took out of the log window's filter is left where the log is.
bool PrintQueueFiller::returnTo(const dbase::Bookmark& here) {
    try {
        // Only dbase::Error counts as a lost place; other exceptions reach fillPrintQueue.
        log_->gotoBookmark(here);
        return true;
    } catch (const dbase::Error&) {
        return false;
    }
}

// Groups follow selection order, so the same call selected apart forms separate groups: A, B, A
// gives three groups.
FillResult PrintQueueFiller::walkSelection() {
    auto& log = *log_;
    std::string previous;
    for (const auto rec : selected_) {
        log.gotoRecord(rec);
        const std::string call = log.fieldText("CALL");
        if (call.empty()) continue;
        if (!previous.empty() && call != previous) {
            if (closeGroup() == FillResult::Stopped) return FillResult::Stopped;
            // Back on the record, since the log update in closeGroup moved the log.
            log.gotoRecord(rec);
        }
        collect(call);
        previous = call;
    }
    // With terminated at -1 the last group is dropped without labels.
    if (state_.terminated == -1) return FillResult::Completed;
    return closeGroup();
}

FillResult PrintQueueFiller::walkCurrent() {
    auto& log = *log_;
    if (log.isEmpty() || log.eof()) return FillResult::Completed;
    const std::string call = log.fieldText("CALL");
    if (call.empty()) return FillResult::Completed;
    const auto here = log.bookmark();
    collect(call);
    const FillResult r = closeGroup();
    if (state_.printRun) returnTo(here);
    return r;
}

void PrintQueueFiller::collect(const std::string& call) {
    auto& log = *log_;
    GroupQso q;
    q.rec = log.recNo();
    q.call = call;
    q.qsls = log.fieldText("QSLS");
    // In logs without a MARK field every QSO counts as unmarked.
    q.marked = log.hasField("MARK") && log.fieldBool("MARK");
    // A QSO whose card will never be sent is only remembered for its mark.
    if (q.qsls != "!") {
        q.date = log.fieldText("DATE");
        q.time = log.fieldText("TIME");
        q.band = log.fieldText("BAND");
        q.mode = log.fieldText("MODE");
        q.qmgr = log.fieldText("QMGR");
        // Fields that only reach the label are read on print runs only.
        if (state_.printRun) {
            q.subm = log.fieldText("SUBM");
            q.rsts = log.fieldText("RSTS");
            q.rstr = log.fieldText("RSTR");
            q.qslr = log.fieldText("QSLR");
            q.comm = log.fieldText("COMM");
            q.freq = log.fieldText("FREQ");
        }
    }
    addToGroup(std::move(q));
}

void PrintQueueFiller::addToGroup(GroupQso&& q) {
    // A "!" QSO gets no entry and no statistics; it stays in qsos so that updateLogAfterFill can
    // clear its mark.
    if (q.qsls != "!") {
        const int band = LabelValueFormatter::bandIndex(q.band);
        const int mode = LabelValueFormatter::modeIndex(q.mode);
        group_->entries.push_back(SelectionEntry::build(
            {q.qmgr, band, mode, q.date, q.time, static_cast<long>(q.rec), q.qsls},
            settings_.qsoOrderOnLabel));
        // Counted as sent unless QSLS is "N".
        stats_.collect(band, mode, q.qsls != "N");
        ++qsosFound_;
    }
    group_->qsos.push_back(std::move(q));
}

FillResult PrintQueueFiller::closeGroup() {
    // The log update runs after a stop too, so the QSOs already placed are marked before the walk
    // ends.
    const FillResult r = buildLabels();
    if (state_.printRun) updateLogAfterFill();
    group_->clear();
    return r;
}

FillResult PrintQueueFiller::buildLabels() {
    auto& entries = group_->entries;
    const bool printRun = state_.printRun;
    const ConfirmationRules rules{settings_.qsoOrderOnLabel, settings_.confirmAgainIfConfirmed, settings_.confirmAllQsos,
                                  settings_.confirmOnlyNewBands, settings_.earliestQsoFirst};
    // After this call, the entries the rules reject show up as left out through isLeftOut.
    chooseQsos(entries, rules);
    // A full label (or the last one) is complete: count it, or offer to stop.
    const auto labelComplete = [&] {
        if (!printRun) {
            ++stats_.LabelsNeeded;
            return FillResult::Completed;
        }
        return pageCheck();
    };
    FillResult result = FillResult::Completed;
    // n counts the lines of the label being filled. A label is complete when n reaches priRows_
    // before the next entry, or when the loop ends with n above 0.
    int n = 0;
    std::string labelManager;  // of the label being counted
    for (const auto& e : entries) {
        // Tested before the left-out check, so a full label is completed even when only left-out
        // entries follow.
        if (n == priRows_) {
            n = 0;
            if (labelComplete() == FillResult::Stopped) {
                result = FillResult::Stopped;
                break;
            }
        }
        if (SelectionEntry::isLeftOut(e)) continue;
        // Example with priRows_ 3 and one manager: seven counted entries complete labels after the
        // third and the sixth, and the seventh makes a third label at the end, so LabelsNeeded
        // rises by 3.
        if (!printRun) {
            // A print run gives every manager of the station a label of its
            // own, so the count starts a new one where the manager changes.
            const GroupQso* q = group_->byRecord(SelectionEntry::recordNumber(e));
            std::string manager = q && SelectionEntry::hasManager(q->qmgr) ? q->qmgr : "";
            if (n > 0 && manager != labelManager) {
                n = 0;
                // The result is ignored, as statistics runs never stop here.
                labelComplete();
            }
            labelManager = std::move(manager);
            ++n;
            continue;
        }
        const GroupQso* q = group_->byRecord(SelectionEntry::recordNumber(e));
        // placeQso returns the line index it used, so a merged label that already held two lines
        // gives n = 3.
        if (q) n = placeQso(*q) + 1;
    }
    if (result == FillResult::Completed && n > 0 && labelComplete() == FillResult::Stopped) result = FillResult::Stopped;
    entries.clear();
    stats_.closeStation();
    return result;
}

int PrintQueueFiller::placeQso(const GroupQso& q) {
    const bool hasManager = SelectionEntry::hasManager(q.qmgr);
    const std::string manager = hasManager ? q.qmgr : std::string();
    // The card travels to the manager, so the manager decides the bureau.
    const std::string bureauKey =
        formatter_.formatLabelValue(hasManager ? manager : q.call, LabelValueFormatter::BureauKey);
    const std::string printedCall = formatter_.slashZeros(q.call);
    const std::string managerText =
        hasManager ? settings_.managerText + " " + formatter_.slashZeros(manager) : std::string();
    // Formatted before the label is touched: a date that is no date stops the
    // fill without leaving a half-written label.
    const std::string date = formatter_.formatLabelValue(q.date, LabelValueFormatter::Date);
    const std::string time = formatter_.formatLabelValue(q.time, LabelValueFormatter::Time);
    const std::string band = formatter_.formatLabelValue(q.band, LabelValueFormatter::Band);

    // Leaves the queue table editing or inserting the chosen label; the fields below go to that
    // record until post.
    const int u = findOrCreateLabel(printedCall, managerText);
    auto& t = queue_.table();
    t.setField("INDEXB", bureauKey);
    t.setField("HISCALL", printedCall);
    t.setField("MANAGER", managerText);
    t.setField("MYCALL", ownCall_);
    // u lines were already used, so this QSO is line u + 1 and the label holds u + 1 QSOs.
    t.setField("NUMQSOS", std::to_string(u + 1));
    const auto& f = lineNames()[u];
    t.setField(f[kDate], date);
    t.setField(f[kTime], time);
    t.setField(f[kBand], band);
    t.setField(f[kMode], q.mode);
    t.setField(f[kSubm], q.subm);
    t.setField(f[kRsts], q.rsts);
    t.setField(f[kRstr], q.rstr);
    t.setField(f[kComm], q.comm);
    t.setField(f[kFreq], q.freq);
    // The PSE text when QSLR is "N", and the TNX text for any other received flag.
    t.setField(f[kPseq], q.qslr == "N" ? settings_.pseText : settings_.tnxText);
    t.post();

    convert::AdifQso a;
    a.call = q.call;
    a.date = q.date;
    a.time = q.time;
    a.band = q.band;
    a.mode = q.mode;
    a.submode = q.subm;
    a.frequency = q.freq;
    a.rstSent = q.rsts;
    a.rstReceived = q.rstr;
    a.comment = q.comm;
    a.qslSent = q.qsls;
    a.qslReceived = q.qslr;
    a.manager = manager;
    // Appended after post, so a label that fails to post leaves no shadow line.
    queue_.shadowFile().appendAdifShadowFile(convert::AdifWriter::shadowLine(a));
    // Read by updateLogAfterFill, which marks exactly these records in the log.
    placed_.push_back(q.rec);
    ++qsosPlaced_;
    return u;
}

int PrintQueueFiller::usedLines() {
    auto& t = queue_.table();
    int used = 0;
    for (int line = 0; line < priRows_; ++line) {
        // A band that is empty or the dash placeholder counts as free, so a dashed new label has 0
        // used lines.
        const std::string band = t.fieldText(lineNames()[line][kBand]);
        if (!band.empty() && band != PrintQueueSchema::kDashBand) ++used;
    }
    return used;
}

int PrintQueueFiller::findOrCreateLabel(const std::string& printedCall,
                                        const std::string& managerText) {
    auto& t = queue_.table();
    // Merging reuses the first label of the same call, manager and own call that still has a free
    // line; the index of that free line is the number of used lines.
    if (settings_.mergeLabels) {
        // In INDEXA order the labels of one call, manager and own call stand
        // together; compared as stored, so long manager texts merge too.
        const std::string c = stored(printedCall), m = stored(managerText), own = stored(ownCall_);
        // The loop walks on while all three fields, as stored, still match.
        t.findNearest(padded(c) + padded(m) + padded(own));
        while (!t.eof() && t.fieldText("HISCALL") == c && t.fieldText("MANAGER") == m &&
               t.fieldText("MYCALL") == own) {
            const int used = usedLines();
            if (used < priRows_) {
                t.edit();
                return used;
            }
            t.next();
        }
    }
    if (settings_.printQueueOrder != 0)
        t.insert();
    else
        t.append();
    char seq[16];
    // Right-aligned in six places: sequence 13 is stored as "    13", so text order in INDEXD
    // follows the numbers.
    std::snprintf(seq, sizeof seq, "%6d", queue_.nextSequence());
    t.setField("INDEXD", seq);
    // Example: three footer lines, a setting of 2 and a larger schema maximum write two footers; a
    // negative setting writes none.
    const size_t footers =
        std::min({footerLines_.size(), static_cast<size_t>(std::max(settings_.footerLinesPerLabel, 0)),
                  static_cast<size_t>(PrintQueueSchema::kFooterLines)});
    for (size_t i = 0; i < footers; ++i)
        t.setField(PrintQueueSchema::footerField(static_cast<int>(i) + 1), footerLines_[i]);
    if (settings_.fillEmptyLinesWithDashes) {
        const auto& suffixes = PrintQueueSchema::lineSuffixes();
        for (int line = 0; line < priRows_; ++line)
            for (int s = 0; s < kDashedFields; ++s)
                t.setField(lineNames()[line][s], std::string(suffixes[s].width, '-'));
    }
    // Only new labels raise the count, which pageCheck divides into pages.
    queue_.setLabelsInQueue(queue_.labelsInQueue() + 1);
    return 0;
}

FillResult PrintQueueFiller::pageCheck() {
    // Asks only when the count fills whole pages and their number is a multiple of askEveryPages:
    // with 24 labels per page and every 2 pages, 48 labels ask, while 24 or 72 do not.
    if (!state_.askToContinue || settings_.askEveryPages <= 0) return FillResult::Completed;
    const int labels = queue_.labelsInQueue();
    // A page size of 0 or less counts as 1.
    const int perPage = std::max(state_.labelsPerPage, 1);
    if (labels <= 0 || labels % perPage != 0 || (labels / perPage) % settings_.askEveryPages != 0)
        return FillResult::Completed;
    const std::string text = std::to_string(labels) +
                             " labels = " + std::to_string(labels / perPage) +
                             " page(s) in print queue. Continue?";
    // askToContinue is true here, so the box opens unticked; once it is ticked, later calls return
    // at the first test.
    bool dontShow = !state_.askToContinue;
    const ContinueChoice choice = continueDialog_.ask(text, dontShow);
    state_.askToContinue = !dontShow;
    switch (choice) {
        case ContinueChoice::Yes:
            return FillResult::Completed;
        case ContinueChoice::PrintLabels: {
            if (hooks_.printLabels) hooks_.printLabels();
            // Printing restores the queue's own order; merging needs INDEXA.
            auto& q = queue_.table();
            q.setActiveTag("INDEXA");
            q.cancelRange();
            queue_.countLabels();
            return FillResult::Completed;
        }
        case ContinueChoice::No:
            break;
    }
    // No stops the fill; the labels already written stay in the queue.
    return FillResult::Stopped;
}

void PrintQueueFiller::updateLogAfterFill() {
    auto& log = *log_;
    const bool hasDats = log.hasField("DATS");
    const bool hasDatr = log.hasField("DATR");
    const bool hasMark = log.hasField("MARK");
    const std::string& sentMark = settings_.qslSentMark;
    const std::string& receivedMark = settings_.qslReceivedMark;
    auto& qsos = group_->qsos;
    // Every QSO of the group is visited: placed ones get their QSL data, and unplaced marked ones
    // only lose their mark.
    for (auto it = qsos.rbegin(); it != qsos.rend(); ++it) {
        const auto placed = std::find(placed_.begin(), placed_.end(), it->rec);
        if (placed != placed_.end()) {
            log.gotoRecord(it->rec);
            log.edit();
            // A sent mark "N" writes no sent date, and a date is written only when the settings
            // hold one.
            if (hasDats && sentMark != "N" && settings_.qslSentDate)
                log.setField("DATS", yyyymmdd(*settings_.qslSentDate));
            if (hasDatr && receivedMark != "N" && settings_.qslReceivedDate)
                log.setField("DATR", yyyymmdd(*settings_.qslReceivedDate));
            // A mark "-" leaves the flag unchanged.
            if (sentMark != "-") log.setField("QSLS", sentMark);
            // "N" only fills an empty flag: a card that came in stays received.
            if (receivedMark != "-" && (receivedMark != "N" || log.fieldText("QSLR").empty()))
                log.setField("QSLR", receivedMark);
            if (hasMark) log.setLogical("MARK", false);
            log.post();
            // Each record is used once, and placed_ is empty for the next group.
            placed_.erase(placed);
        } else if (it->marked && hasMark) {
            log.gotoRecord(it->rec);
            log.edit();
            log.setLogical("MARK", false);
            log.post();
        }
    }
    placed_.clear();
}

void PrintQueueFiller::cancelPendingEdits() {
    // Each table is cancelled in its own try, so a failing cancel on the queue still lets the log
    // edit be cancelled.
    try {
        if (queue_.isOpen() && queue_.table().state() != dbase::Table::State::Browse)
            queue_.table().cancel();
    } catch (const std::exception&) {
    }
    try {
        if (log_ && log_->state() != dbase::Table::State::Browse) log_->cancel();
    } catch (const std::exception&) {
    }
}

bool PrintQueueFiller::stopRequested() {
    if (++steps_ % kPumpEvery == 0) ui_.processEvents();
    if (state_.printRun) {
        // Print runs stop on Escape or on a -1 set elsewhere, and statistics runs only on -1; each
        // stop shows its message.
        if (ui_.escapePressed() || state_.terminated == -1) {
            state_.terminated = -1;
            ui_.information("Print aborted");
            return true;
        }
    } else if (state_.terminated == -1) {
        ui_.information("Statistics Run aborted");
        return true;
    }
    return false;
}

bool PrintQueueFiller::beyondRangeEnd(const std::string& call) const {
    // Only a non-exact search in display order 0 has an end. The end key, or the begin key when
    // there is no end key, is compared with the call's first characters: with key "M", "L1" and
    // "M9" go on, while "N1" ends the walk.
    if (search_.exactMatch || search_.displayOrder != 0) return false;
    const std::string& key = search_.endKey.empty() ? search_.beginKey : search_.endKey;
    if (key.empty()) return false;
    return call.compare(0, key.size(), key) > 0;
}

}  // namespace kq::printqueue
