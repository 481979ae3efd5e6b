/*
 * Changes QSOs on the given table through edit, setField and post, and checks the call before each
 * store. Single changes go through change(). Bulk commands such as the flag cycle and mark removal
 * walk the records with one shared warned flag, so each command shows at most one message.
 * Commands that move the cursor first store any pending edit with post() and then work on stored
 * values. Most commands end by calling the refresh callback.
 */
#include "logs/QsoEditor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "core/Cp1252Text.h"

namespace kq::logs {

namespace {

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Assumes digits only; callers check the text with allDigits first.
int number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

QsoEditor::QsoEditor(dbase::Table& table, core::UserInterface& ui, std::function<void()> refresh)
    : table_(table), ui_(ui), refresh_(std::move(refresh)) {}

bool QsoEditor::validCall(std::string_view call) { return core::trim(call).size() >= 3; }

bool QsoEditor::validDate(std::string_view text) {
    // The text splits 4/2/2 into year, month and day, and isValidDate then rejects a day the month
    // does not have.
    if (text.size() != 8 || !allDigits(text)) return false;
    core::DateTime d;
    d.year = number(text.substr(0, 4));
    d.month = number(text.substr(4, 2));
    d.day = number(text.substr(6, 2));
    return d.isValidDate();
}

bool QsoEditor::validTime(std::string_view text) {
    // Compared as text, as the fields hold them; digits only are typed.
    if (text.size() < 4 || !allDigits(text.substr(0, 4))) return false;
    // Two-digit strings compare like their numbers, so "2360" fails because "60" > "59".
    // Characters after the fourth are not checked.
    return text.substr(0, 2) <= "23" && text.substr(2, 2) <= "59";
}

std::string QsoEditor::nextFlag(std::string_view flag) {
    static constexpr std::string_view kCycle = "NYBDI!";
    // An empty flag counts as '!' and so moves on to N. Multi-character or unknown flags are
    // returned unchanged.
    if (flag.empty()) flag = "!";
    if (flag.size() != 1) return std::string(flag);
    std::size_t i = kCycle.find(flag[0]);
    if (i == std::string_view::npos) return std::string(flag);
    return std::string(1, kCycle[(i + 1) % kCycle.size()]);
}

std::string QsoEditor::dateForFlag(std::string_view flag,
                                   const std::optional<core::DateTime>& date) {
    // N, ! and any other flag give an empty date, so stepping to them clears the date field.
    if (flag != "Y" && flag != "B" && flag != "D" && flag != "I") return {};
    if (!date) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date->year, date->month, date->day);
    return buf;
}

std::string QsoEditor::dateFieldFor(std::string_view flagField) {
    return flagField == "QSLR" ? "DATR" : "DATS";
}

void QsoEditor::refresh() {
    if (refresh_) refresh_();
}

// A refusal leaves the record in edit state. warned limits the message to one per command across a
// loop.
bool QsoEditor::postQuietly(bool& warned) {
    if (!validCall(table_.fieldText("CALL"))) {
        if (!warned) ui_.message(core::MessageKind::Error, kNoValidCallsign, core::ButtonOk);
        warned = true;
        return false;
    }
    try {
        table_.post();
        return true;
    } catch (const std::exception& e) {
        if (!warned) ui_.message(core::MessageKind::Error, e.what(), core::ButtonOk);
        warned = true;
        return false;
    }
}

bool QsoEditor::post() {
    auto s = table_.state();
    // With nothing pending the call succeeds without a refresh.
    if (s != dbase::Table::State::Edit && s != dbase::Table::State::Insert) return true;
    bool warned = false;
    bool ok = postQuietly(warned);
    if (ok) refresh();
    return ok;
}

void QsoEditor::cancel() {
    auto s = table_.state();
    if (s == dbase::Table::State::Edit || s == dbase::Table::State::Insert) table_.cancel();
    refresh();
}

bool QsoEditor::change(const std::function<void(dbase::Table&)>& apply) {
    if (table_.isEmpty()) return false;
    table_.edit();
    apply(table_);
    bool warned = false;
    // Unlike post(), a refused store is cancelled here, so the stored QSO stays untouched.
    if (!postQuietly(warned)) {
        table_.cancel();
        return false;
    }
    refresh();
    return true;
}

void QsoEditor::setDateFromFlag(std::string_view flagField,
                                const std::optional<core::DateTime>& workingDate) {
    if (table_.isEmpty()) return;
    auto s = table_.state();
    // Edit is entered only when not already editing, so a flag typed but not yet posted is the one
    // read for the date.
    if (s != dbase::Table::State::Edit && s != dbase::Table::State::Insert) table_.edit();
    table_.setField(dateFieldFor(flagField), dateForFlag(table_.fieldText(flagField), workingDate));
}

int QsoEditor::cycleFlag(std::string_view flagField, const std::set<std::uint32_t>& selection,
                         const std::optional<core::DateTime>& workingDate) {
    if (table_.isEmpty()) return 0;
    // A pending edit of the current QSO is stored first so the cycle reads
    // and writes stored values.
    if (!post()) return 0;
    std::vector<std::uint32_t> records;
    if (selection.empty()) {
        records.push_back(table_.recNo());
    } else {
        records.assign(selection.begin(), selection.end());
    }
    // home restores the cursor after the loops below visit each record.
    const auto home = table_.bookmark();
    // The value comes from the first selected QSO in display order.
    std::string from;
    {
        std::pair<std::string, std::uint32_t> best;
        bool have = false;
        for (std::uint32_t r : records) {
            table_.gotoRecord(r);
            // Pairs compare by key first and record number second, so the lowest key wins and ties
            // go to the lower record number. That QSO's flag decides the new flag for all records.
            std::pair<std::string, std::uint32_t> k{table_.currentKey(), r};
            if (!have || k < best) {
                best = k;
                have = true;
                from = table_.fieldText(flagField);
            }
        }
    }
    // The new flag is computed once and written to every record, so a mixed selection ends up
    // uniform.
    const std::string flag = nextFlag(from);
    int stored = 0;
    bool warned = false;
    for (std::uint32_t r : records) {
        table_.gotoRecord(r);
        table_.edit();
        table_.setField(flagField, flag);
        setDateFromFlag(flagField, workingDate);
        if (postQuietly(warned)) {
            ++stored;
        } else if (table_.state() != dbase::Table::State::Browse) {
            table_.cancel();
        }
    }
    if (table_.bookmarkValid(home)) table_.gotoBookmark(home);
    refresh();
    return stored;
}

bool QsoEditor::toggleMark() {
    if (table_.isEmpty() || table_.fieldText("CALL").empty()) return false;
    // The value is read before editing, so the lambda inverts the stored value.
    const bool marked = table_.fieldBool("MARK");
    return change([&](dbase::Table& t) { t.setLogical("MARK", !marked); });
}

int QsoEditor::removeAllMarks() {
    if (!post()) return 0;
    int cleared = 0;
    bool warned = false;
    // Walks only the QSOs the filter and range let through. A failed store is cancelled and the
    // walk goes on.
    for (table_.first(); !table_.eof(); table_.next()) {
        if (!table_.fieldBool("MARK")) continue;
        table_.edit();
        table_.setLogical("MARK", false);
        if (postQuietly(warned)) {
            ++cleared;
        } else if (table_.state() != dbase::Table::State::Browse) {
            table_.cancel();
        }
    }
    table_.first();
    refresh();
    return cleared;
}

std::set<std::uint32_t> QsoEditor::selectAllOfCall() {
    std::set<std::uint32_t> run;
    if (table_.isEmpty()) return run;
    const std::string call = table_.fieldText("CALL");
    for (;;) {
        // Steps back until the call changes, then forward one, to land on the run's first QSO.
        table_.prior();
        if (table_.bof()) break;  // on the first QSO, which belongs to the run
        if (table_.fieldText("CALL") != call) {
            table_.next();
            break;
        }
    }
    while (!table_.eof() && table_.fieldText("CALL") == call) {
        run.insert(table_.recNo());
        table_.next();
    }
    // The loop stops one past the run, and stepping back leaves the run's last QSO current. When
    // the run reaches the end, no step back is taken.
    if (!table_.eof()) table_.prior();
    return run;
}

bool QsoEditor::insertNew() {
    if (!post()) return false;
    static constexpr const char* kCopied[] = {"DATE", "TIME", "BAND", "MODE", "RSTS", "RSTR"};
    std::vector<std::pair<const char*, std::string>> values;
    if (!table_.isEmpty())
        for (const char* f : kCopied) values.emplace_back(f, table_.fieldText(f));
    table_.append();
    for (const auto& [f, v] : values) table_.setField(f, v);
    table_.setField("QSLS", "N");
    table_.setField("QSLR", "N");
    return true;
}

}  // namespace kq::logs
