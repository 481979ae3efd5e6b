/*
 * Tests ManagerLogFill, which walks a log table, looks up a manager for each QSO whose QMGR is
 * empty and hands that manager to a Store callback to write. The fixture gives two undated manager
 * entries and a six-QSO log opened on its QMGR tag. Each store therefore changes the key of a
 * record while the walk goes on, and the counts check that every fillable QSO is visited exactly
 * once. Escape comes from the scripted answers, and the closing callback simulates the program
 * shutting down.
 */
#include <gtest/gtest.h>

#include "core/ScriptedUserInterface.h"
#include "managers/ManagerLogFill.h"
#include "support/TempFolder.h"

namespace {

using kq::dbase::Table;
using kq::managers::ManagerDatabase;
using kq::managers::ManagerLogFill;

// A log with the fields the fill reads, opened in manager order, so that a
// filled QSO moves in the order it is walked in.
class ManagerLogFillTest : public ::testing::Test {
  protected:
    // Undated entries, so a lookup for the QSOs' date of 20200101 finds VP8ABC as M1 and 3B8X as
    // G4XYZ.
    ManagerLogFillTest() {
        settings.managerFolder = home.path().string();
        db.openManagerDatabase();
        for (auto [call, manager] : {std::pair{"VP8ABC", "M1"}, {"3B8X", "G4XYZ"}}) {
            db.table()->append();
            db.table()->setField("CALL", call);
            db.table()->setField("MGR", manager);
            db.table()->post();
        }
        const std::string path = (home / "log.dbf").string();
        Table::create(
            path,
            {kq::dbase::FieldDef::character("CALL", 16), kq::dbase::FieldDef::character("DATE", 8),
             kq::dbase::FieldDef::character("QMGR", 16)},
            {kq::dbase::TagDef::field("QMGR")});
        kq::dbase::OpenOptions o;
        o.fileName = path;
        o.activeTag = "QMGR";
        log = std::make_unique<Table>(o);
        // Four of the six are fillable. The VP8ABC QSO with "OWN" already has a manager, and
        // K1NONE has no entry.
        for (auto [call, manager] : {std::pair{"VP8ABC", ""},
                                     {"3B8X", ""},
                                     {"VP8ABC", "OWN"},
                                     {"K1NONE", ""},
                                     {"3B8X", ""},
                                     {"VP8ABC", ""}}) {
            log->append();
            log->setField("CALL", call);
            log->setField("DATE", "20200101");
            log->setField("QMGR", manager);
            log->post();
        }
    }

    // QMGR of every QSO in record order.
    std::vector<std::string> managers() {
        std::vector<std::string> all;
        // Walks by physical record number, not by tag, so the order is the order of appending
        // whatever QMGR became.
        for (std::uint32_t r = 1; r <= log->physicalRecordCount(); ++r) {
            log->gotoRecord(r);
            all.push_back(log->fieldText("QMGR"));
        }
        return all;
    }

    // Writes the manager and reports success. It also checks that the filler says it is running
    // while a store is under way.
    ManagerLogFill::Store store = [this](Table& t, const std::string& manager) {
        ++stores;
        EXPECT_TRUE(filler.running());
        t.edit();
        t.setField("QMGR", manager);
        t.post();
        return true;
    };

    kq::test::TempFolder home;
    kq::core::Settings settings;
    kq::core::ScriptedUserInterface ui;
    ManagerDatabase db{settings, ui};
    std::unique_ptr<Table> log;
    ManagerLogFill filler{db, ui};
    int stores = 0;
};

TEST_F(ManagerLogFillTest, FillsEveryQsoWithoutManagerOnce) {
    // Expected: M1 and G4XYZ filled in, OWN left as it was, K1NONE still empty.
    ui.escapes = {true};  // pressed before the fill: cleared, no stop
    const auto result = filler.fill(*log, store);
    EXPECT_FALSE(result.aborted);
    EXPECT_EQ(result.filled, 4);
    EXPECT_EQ(stores, 4);
    EXPECT_FALSE(filler.running());
    EXPECT_EQ(managers(), (std::vector<std::string>{"M1", "G4XYZ", "OWN", "", "G4XYZ", "M1"}));
    EXPECT_TRUE(ui.shown.empty());  // the end of the log is reached silently
    EXPECT_GT(ui.eventsProcessed, 0);
}

TEST_F(ManagerLogFillTest, EscapeStopsAndKeepsWhatWasFilled) {
    // The third answer stops the fill after two stores. Which QSOs got them depends on the tag
    // walk, so only the filled ones are counted.
    ui.escapes = {false, false, true};
    const auto result = filler.fill(*log, store);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(result.filled, 2);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"QSL Manager Update aborted"});
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Information);
    int filled = 0;
    for (const auto& m : managers()) filled += m == "M1" || m == "G4XYZ";
    EXPECT_EQ(filled, 2);
}

TEST_F(ManagerLogFillTest, ClosingProgramStops) {
    // Turns true once the first store has happened, so the fill stops with one QSO filled and
    // shows the same aborted message as Escape.
    filler.closing = [this] { return stores == 1; };
    const auto result = filler.fill(*log, store);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(result.filled, 1);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{ManagerLogFill::kAborted});
}

TEST_F(ManagerLogFillTest, RefusedStoreGoesOn) {
    int tries = 0;
    // The first two stores are refused. The fill still tries all four fillable QSOs once each, and
    // counts only the two accepted ones as filled.
    const auto result = filler.fill(*log, [&](Table&, const std::string&) { return ++tries > 2; });
    EXPECT_FALSE(result.aborted);
    EXPECT_EQ(tries, 4);
    EXPECT_EQ(result.filled, 2);
}

}  // namespace
