#include <gtest/gtest.h>

#include <filesystem>

#include "labels/LayoutSettingsSync.h"

using namespace kq::labels;
namespace fs = std::filesystem;

namespace {

TEST(LayoutSettingsSync, CountsAndLastLayoutGoIntoTheSettings) {
    kq::core::Settings settings;
    AfterLoadOrSaveResult r;
    r.counts = {4, 1};
    r.lastKqd = "/layouts/qsl.kqd";
    LayoutSettingsSync::apply(r, settings);
    EXPECT_EQ(settings.PriRows, 4);
    EXPECT_EQ(settings.PriBoLN, 1);
    EXPECT_EQ(settings.LastKQD, "/layouts/qsl.kqd");
    r.lastKqd.reset();  // a template without a name keeps the last layout
    r.counts = {6, 0};
    LayoutSettingsSync::apply(r, settings);
    EXPECT_EQ(settings.LastKQD, "/layouts/qsl.kqd");
    EXPECT_EQ(settings.PriRows, 6);
}

TEST(LayoutSettingsSync, HistoryRoundTripsThroughTheIniFile) {
    const fs::path path = fs::temp_directory_path() / "kq-history-test.ini";
    fs::remove(path);
    kq::core::IniFile ini(path);
    ini.writeString("History", "History9", "old.kqd");
    ini.writeString("History", "History3", "b.kqd");
    ini.writeString("History", "History2", std::string(250, 'x'));
    ini.writeString("History", "History1", "b.kqd");
    EXPECT_EQ(LayoutSettingsSync::readHistory(ini),
              (std::vector<std::string>{"b.kqd", std::string(200, 'x'), "old.kqd"}));
    fs::remove(path);
    kq::core::IniFile fresh(path);
    LayoutSettingsSync::writeHistory(fresh, {"a.kqd", "c.kqd"});
    EXPECT_EQ(fresh.readString("History", "History1", ""), "a.kqd");
    EXPECT_EQ(fresh.readString("History", "History2", ""), "c.kqd");
    EXPECT_EQ(LayoutSettingsSync::readHistory(fresh), (std::vector<std::string>{"a.kqd", "c.kqd"}));
    fs::remove(path);
}

}  // namespace
