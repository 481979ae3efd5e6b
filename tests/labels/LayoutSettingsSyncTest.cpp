/*
 * Checks that apply copies the QSO and footer line counts from an AfterLoadOrSaveResult into plain
 * settings, or into a DataModule together with the labels per page, and sets the last layout file
 * only when one is given. The history tests write History keys to an ini file and read them back
 * as a list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ScriptedUserInterface.h"
#include "labels/LayoutSettingsSync.h"
#include "support/TempFolder.h"

using namespace kq::labels;
namespace fs = std::filesystem;

namespace {

TEST(LayoutSettingsSync, CountsAndLastLayoutGoIntoTheSettings) {
    kq::core::Settings settings;
    AfterLoadOrSaveResult r;
    r.counts = {4, 1};
    r.lastKqd = "/layouts/qsl.kqd";
    LayoutSettingsSync::apply(r, settings);
    EXPECT_EQ(settings.qsoLinesPerLabel, 4);
    EXPECT_EQ(settings.footerLinesPerLabel, 1);
    EXPECT_EQ(settings.lastLayoutFile, "/layouts/qsl.kqd");
    r.lastKqd.reset();  // a template without a name keeps the last layout
    r.counts = {6, 0};
    LayoutSettingsSync::apply(r, settings);
    EXPECT_EQ(settings.lastLayoutFile, "/layouts/qsl.kqd");
    EXPECT_EQ(settings.qsoLinesPerLabel, 6);
}

TEST(LayoutSettingsSync, LabelsPerPageGoesToTheDataModule) {
    kq::core::ScriptedUserInterface ui;
    const kq::test::TempFolder home;
    // The data module gets a path under the temp folder that the test never uses.
    kq::core::DataModule dm(home / "unused", ui);
    AfterLoadOrSaveResult r;
    r.counts = {3, 2};
    r.labelsPerPage = 24;
    LayoutSettingsSync::apply(r, dm);
    EXPECT_EQ(dm.labelsPerPage, 24);
    EXPECT_EQ(dm.settings.qsoLinesPerLabel, 3);
    EXPECT_EQ(dm.settings.footerLinesPerLabel, 2);
}

TEST(LayoutSettingsSync, HistoryRoundTripsThroughTheIniFile) {
    const kq::test::TempFolder dir;
    const fs::path path = dir / "history.ini";
    // Removed first so the file starts with no keys.
    fs::remove(path);
    kq::core::IniFile ini(path);
    ini.writeString("History", "History9", "old.kqd");
    ini.writeString("History", "History3", "b.kqd");
    ini.writeString("History", "History2", std::string(250, 'x'));
    ini.writeString("History", "History1", "b.kqd");
    // Keys are read by number, not by write order: History9 is still read after the gap, the
    // repeated b.kqd under History3 is dropped and the 250-character entry comes back cut to 200.
    EXPECT_EQ(LayoutSettingsSync::readHistory(ini),
              (std::vector<std::string>{"b.kqd", std::string(200, 'x'), "old.kqd"}));
    fs::remove(path);
    kq::core::IniFile fresh(path);
    // Entries are numbered from History1 in list order.
    LayoutSettingsSync::writeHistory(fresh, {"a.kqd", "c.kqd"});
    EXPECT_EQ(fresh.readString("History", "History1", ""), "a.kqd");
    EXPECT_EQ(fresh.readString("History", "History2", ""), "c.kqd");
    EXPECT_EQ(LayoutSettingsSync::readHistory(fresh), (std::vector<std::string>{"a.kqd", "c.kqd"}));
    fs::remove(path);
}

}  // namespace
