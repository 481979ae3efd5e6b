#pragma once
// The one path by which a log window changes its QSOs: the edit window's
// posts, the QSL flag cycle with its dates, marks, selecting a call's run
// and new QSOs. Every store goes through post(), which refuses a call of
// fewer than 3 characters ("No valid callsign!") and leaves the stored QSO
// unchanged. A refused post keeps the record in edit state with what was
// typed, so nothing is lost; the caller stays on that QSO until the call
// is mended or the edit cancelled.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/UserInterface.h"
#include "dbase/Table.h"

namespace kq::logs {

class QsoEditor {
  public:
    static constexpr const char* kNoValidCallsign = "No valid callsign!";

    // refresh is called once after every command that changed the table,
    // so every view of the log shows the new values.
    QsoEditor(dbase::Table& table, core::UserInterface& ui, std::function<void()> refresh = {});

    static bool validCall(std::string_view call);
    // "yyyymmdd" forming a real date.
    static bool validDate(std::string_view text);
    // At least 4 characters, hours not above "23", minutes not above "59".
    static bool validTime(std::string_view text);
    // N -> Y -> B -> D -> I -> ! -> N; empty counts as "!"; others stay.
    static std::string nextFlag(std::string_view flag);
    // The date field text for a flag: the working date for Y, B, D, I.
    static std::string dateForFlag(std::string_view flag,
                                   const std::optional<core::DateTime>& date);

    // Stores the pending edit or insert. False (message shown) when the
    // call is refused or the engine fails; the record then stays in edit
    // state unless the engine itself dropped it.
    bool post();
    // Drops the pending edit or insert.
    void cancel();
    // Edits the current QSO, applies the change and posts it; a refused
    // post cancels, so the stored QSO stays as it was.
    bool change(const std::function<void(dbase::Table&)>& apply);

    // The flag cycle on flagField ("QSLS" or "QSLR") of the current QSO, or
    // of every selected QSO (record numbers); the date field (DATS/DATR)
    // follows the new flag. Returns how many QSOs were stored.
    int cycleFlag(std::string_view flagField, const std::set<std::uint32_t>& selection,
                  const std::optional<core::DateTime>& workingDate);
    // Sets DATS (for QSLS) or DATR (for QSLR) of the current QSO from its
    // flag; stored with the next post.
    void setDateFromFlag(std::string_view flagField,
                         const std::optional<core::DateTime>& workingDate);

    // Inverts MARK of the current QSO when its call is not empty.
    bool toggleMark();
    // Clears every MARK in the visible QSOs; ends on the first QSO.
    int removeAllMarks();
    // Selects the run of neighbouring QSOs with the current call; the
    // current QSO ends as the run's last.
    std::set<std::uint32_t> selectAllOfCall();
    // Appends a QSO with date, time, band, mode and reports of the current
    // one and both flags "N"; it stays in insert state for the user.
    // False when a pending edit of the current QSO could not be stored.
    bool insertNew();

  private:
    static std::string dateFieldFor(std::string_view flagField);
    bool postQuietly(bool& warned);
    void refresh();

    dbase::Table& table_;
    core::UserInterface& ui_;
    std::function<void()> refresh_;
};

}  // namespace kq::logs
