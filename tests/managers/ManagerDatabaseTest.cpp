#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ScriptedUserInterface.h"
#include "managers/ManagerDatabase.h"
#include "support/TempFolder.h"

namespace {

using kq::core::MessageKind;
using kq::managers::ManagerDatabase;

struct Entry {
    std::string call, manager, dateFrom;
};

class ManagerDatabaseTest : public ::testing::Test {
  protected:
    ManagerDatabaseTest() { settings.managerFolder = home.path().string(); }

    ManagerDatabase& open(const std::vector<Entry>& entries = {}) {
        db = std::make_unique<ManagerDatabase>(settings, ui);
        EXPECT_TRUE(db->openManagerDatabase());
        for (const Entry& e : entries) {
            kq::dbase::Table& t = *db->table();
            t.append();
            t.setField("CALL", e.call);
            t.setField("MGR", e.manager);
            t.setField("DATEFROM", e.dateFrom);
            t.post();
        }
        return *db;
    }

    // Every entry in CALL order as "CALL MGR DATEFROM".
    std::vector<std::string> entries() {
        std::vector<std::string> all;
        db->resetManagerView();
        kq::dbase::Table& t = *db->table();
        for (t.first(); !t.eof(); t.next())
            all.push_back(t.fieldText("CALL") + " " + t.fieldText("MGR") + " " +
                          t.fieldText("DATEFROM"));
        return all;
    }

    kq::test::TempFolder home;
    kq::core::Settings settings;
    kq::core::ScriptedUserInterface ui;
    std::unique_ptr<ManagerDatabase> db;
};

const std::vector<Entry> kThreeManagers = {
    {"VP8ABC", "M3", "20050601"}, {"VP8ABC", "M1", ""},   {"VP8ABC", "M2", "2003"},
    {"VP8ABC/P", "PX", ""},       {"VP8AB", "SHORT", ""},
};

TEST_F(ManagerDatabaseTest, CreatesTheTableWithItsFieldsAndTags) {
    open();
    EXPECT_TRUE(std::filesystem::exists(home / "kqmgr.dbf"));
    EXPECT_TRUE(std::filesystem::exists(home / "kqmgr.mdx"));
    kq::dbase::Table& t = *db->table();
    std::vector<std::string> fields;
    for (const auto& f : t.fields())
        fields.push_back(f.name + ":" + std::to_string(f.width) + (f.required ? "!" : ""));
    EXPECT_EQ(fields, (std::vector<std::string>{"CALL:16!", "MGR:16!", "DATEFROM:8", "DATETO:8",
                                                "MODE:8", "BAND:6", "STATUS:1", "ADDRESS:1"}));
    std::vector<std::string> tags;
    for (const auto& tag : t.tags()) tags.push_back(tag.name + "=" + tag.expression);
    EXPECT_EQ(tags, (std::vector<std::string>{"CALL=CALL+DATEFROM+MGR", "MGR=MGR"}));
    EXPECT_EQ(t.activeTag(), "CALL");
    EXPECT_TRUE(ui.shown.empty());

    // A required field left empty is refused.
    t.append();
    t.setField("CALL", "K1ABC");
    EXPECT_THROW(t.post(), kq::dbase::Error);
    t.cancel();
    EXPECT_EQ(db->managerRecordCount(), 0u);
}

TEST_F(ManagerDatabaseTest, ReopensWhatIsThere) {
    open({{"K1ABC", "W1XYZ", ""}});
    db->closeManagerDatabase();
    EXPECT_EQ(db->managerRecordCount(), 0u);
    std::filesystem::remove(home / "kqmgr.mdx");  // rebuilt from the table
    ASSERT_TRUE(db->openManagerDatabase());
    EXPECT_EQ(db->managerRecordCount(), 1u);
    EXPECT_EQ(db->lookupManager("K1ABC", "20200101", "").manager, "W1XYZ");
}

TEST_F(ManagerDatabaseTest, CreationFailureSwitchesTheManagerFunctionsOff) {
    // The manager folder is a file: nothing can be created in it.
    std::ofstream(home / "notafolder") << "x";
    settings.managerFolder = (home / "notafolder").string();
    ManagerDatabase broken(settings, ui);
    EXPECT_FALSE(broken.openManagerDatabase());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.shown[0].text, "Error: Manager database could not be created!");
    EXPECT_FALSE(settings.useManagerDatabase);
    EXPECT_EQ(broken.managerRecordCount(), 0u);
    EXPECT_EQ(broken.lookupManager("K1ABC", "20200101", "OWN").manager, "");
    EXPECT_NO_THROW(broken.updateManagerEntry("K1ABC", "", "W1XYZ"));
    // Off: not even tried again.
    EXPECT_FALSE(broken.openManagerDatabase());
    EXPECT_EQ(ui.shown.size(), 1u);
}

// A damaged table is reported and kept as it is, never replaced.
TEST_F(ManagerDatabaseTest, DamagedTableIsReportedAndKept) {
    const std::string garbage = "this is no dBase table";
    std::ofstream(home / "kqmgr.dbf", std::ios::binary) << garbage;
    ManagerDatabase damaged(settings, ui);
    EXPECT_FALSE(damaged.openManagerDatabase());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Error: Manager database could not be created!");
    EXPECT_EQ(damaged.lookupManager("K1ABC", "20200101", "").manager, "");
    std::ifstream in(home / "kqmgr.dbf", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(ManagerDatabaseTest, LookupFollowsTheValidityDates) {
    open(kThreeManagers);
    struct Case {
        const char* call;
        const char* date;
        const char* own;
        const char* manager;
        int count;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"VP8ABC", "20040315", "", "M2", 3, {"M2   (2003)", "M1", "-", "M3   (20050601)"}},
        {"VP8ABC", "20050601", "", "M3", 3, {"M3   (20050601)", "M2   (2003)", "M1"}},
        {"VP8ABC", "20021231", "", "M1", 3, {"M1", "-", "M2   (2003)", "M3   (20050601)"}},
        // Dated entries win over the QSO's own manager, undated ones do not.
        {"VP8ABC", "20040315", "OWN", "M2", 3, {"M2   (2003)", "M1", "-", "M3   (20050601)"}},
        {"VP8ABC", "20021231", "OWN", "OWN", 3, {"M1", "-", "M2   (2003)", "M3   (20050601)"}},
        // A call that only begins with another call never matches.
        {"VP8ABC/P", "20040315", "", "PX", 1, {"PX"}},
        {"VP8AB", "20040315", "", "SHORT", 1, {"SHORT"}},
        {"VP8A", "20040315", "", "", 0, {}},
        {"VP8ABC/", "20040315", "OWN", "OWN", 0, {}},
        // Without date or call only the QSO's own manager.
        {"VP8ABC", "", "OWN", "OWN", 0, {}},
        {"", "20040315", "", "", 0, {}},
        // A year of the QSO's date equal to a four-character start applies.
        {"VP8ABC", "20030101", "", "M2", 3, {"M2   (2003)", "M1", "-", "M3   (20050601)"}},
    };
    for (const Case& c : cases) {
        const auto r = db->lookupManager(c.call, c.date, c.own);
        EXPECT_EQ(r.manager, c.manager) << c.call << " " << c.date << " " << c.own;
        EXPECT_EQ(r.count, c.count) << c.call << " " << c.date;
        EXPECT_EQ(db->candidates(), c.candidates) << c.call << " " << c.date << " " << c.own;
    }
    // The lookup leaves no range behind.
    EXPECT_EQ(db->managerRecordCount(), 5u);
}

TEST_F(ManagerDatabaseTest, LookupIsOffWithTheSetting) {
    open(kThreeManagers);
    settings.useManagerDatabase = false;
    const auto r = db->lookupManager("VP8ABC", "20040315", "OWN");
    EXPECT_EQ(r.manager, "");
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(db->candidates().empty());
}

TEST_F(ManagerDatabaseTest, CallOfTheFullWidthFindsItsDatedEntries) {
    const std::string call = "ABCDEFGHIJKLMNOP";
    open({{call, "OLD", ""}, {call, "NEW", "2010"}});
    const auto r = db->lookupManager(call, "20200101", "");
    EXPECT_EQ(r.manager, "NEW");
    EXPECT_EQ(r.count, 2);
}

TEST_F(ManagerDatabaseTest, LearningChangesDeletesAndAdds) {
    open(kThreeManagers);
    // A correction of the suggested manager changes that entry only.
    db->updateManagerEntry("VP8ABC", "M2", "M9");
    // A cleared field deletes the entry the suggestion came from.
    db->updateManagerEntry("VP8ABC", "M1", "");
    // A new manager for a call without entries becomes an undated entry.
    db->updateManagerEntry("ZS6NEW", "", "ZS6MGR");
    // Nothing when old and new are equal, nor for a call merely beginning
    // with the one asked for.
    db->updateManagerEntry("VP8ABC", "M3", "M3");
    db->updateManagerEntry("VP8AB", "PX", "");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"VP8AB SHORT ", "VP8ABC M9 2003", "VP8ABC M3 20050601",
                                        "VP8ABC/P PX ", "ZS6NEW ZS6MGR "}));
    // An old manager the call does not have adds the new one.
    db->updateManagerEntry("VP8AB", "NOSUCH", "SHORT2");
    EXPECT_EQ(db->lookupManager("VP8AB", "20200101", "").count, 2);
    EXPECT_EQ(db->lookupManager("ZS6NEW", "20200101", "").manager, "ZS6MGR");
}

TEST_F(ManagerDatabaseTest, EmptyAndPackKeepTheTableOpen) {
    open(kThreeManagers);
    db->updateManagerEntry("VP8ABC", "M1", "");
    EXPECT_EQ(db->managerRecordCount(), 4u);
    const auto before = std::filesystem::file_size(home / "kqmgr.dbf");
    db->packManagerDatabase();
    ASSERT_TRUE(db->isOpen());
    EXPECT_EQ(db->managerRecordCount(), 4u);
    EXPECT_LT(std::filesystem::file_size(home / "kqmgr.dbf"), before);
    EXPECT_EQ(db->lookupManager("VP8ABC", "20040315", "").manager, "M2");

    db->emptyManagerDatabase();
    ASSERT_TRUE(db->isOpen());
    EXPECT_EQ(db->managerRecordCount(), 0u);
    EXPECT_EQ(db->table()->physicalRecordCount(), 0u);
    EXPECT_EQ(db->lookupManager("VP8ABC", "20040315", "").count, 0);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ManagerDatabaseTest, FailedPackStillReopensTheTable) {
    open(kThreeManagers);
    // Another handle holds the table, so it cannot be opened exclusively.
    kq::dbase::OpenOptions o;
    o.folder = home.path().string();
    o.fileName = "kqmgr.dbf";
    auto other = std::make_unique<kq::dbase::Table>(o);
    EXPECT_THROW(db->packManagerDatabase(), kq::dbase::Error);
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(db->managerRecordCount(), 5u);
    EXPECT_THROW(db->emptyManagerDatabase(), kq::dbase::Error);
    EXPECT_EQ(db->managerRecordCount(), 5u);
    other.reset();
    EXPECT_TRUE(settings.useManagerDatabase);
}

}  // namespace
