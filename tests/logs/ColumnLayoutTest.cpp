/*
 * Checks ColumnLayout, the grid column set that ships built in and can be saved to and loaded from
 * a per-setup file that begins with a signature line. Saving must keep every property, any file
 * that fails to load must raise kq::core::Error, and forSetup must fall back to the built-in set
 * instead of failing. The last test reads LogGridOptions from an ini section, where missing keys
 * keep their defaults.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/Error.h"
#include "core/IniFile.h"
#include "logs/ColumnLayout.h"
#include "logs/LogGridOptions.h"
#include "support/LogFolder.h"

using namespace kq::logs;
using kq::test::LogFolder;

namespace {

TEST(ColumnLayoutTest, BuiltInSet) {
    const auto& c = ColumnLayout::builtIn();
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(c[0].field, "CALL");
    EXPECT_EQ(c[0].width, 0);
    EXPECT_EQ(c[7].title, "Qs");
    EXPECT_EQ(c[7].width, 20);
    EXPECT_EQ(c[12].width, 200);
    EXPECT_EQ(c[14].title, "XBND");
    EXPECT_FALSE(c[15].visible);
    // The layout file for setup 2 is named as shown. forSetup below looks up this same name in the
    // folder.
    EXPECT_EQ(ColumnLayout::fileName(2), "kq7u.obj");
}

TEST(ColumnLayoutTest, SaveAndLoadKeepEveryProperty) {
    LogFolder folder;
    auto columns = ColumnLayout::builtIn();
    columns[1].titleAlignment = Alignment::Center;
    columns[1].dataColour = 0x00FFFF;
    columns[1].dataFont = "Courier New,10,B,255";
    columns[2].title = "Zeit\tUTC";  // a tab would split the line
    const std::string path = (folder / "kq7u.obj").string();
    ColumnLayout::save(path, columns);
    // A saved tab comes back as a space, so the expected copy is adjusted before comparing.
    columns[2].title = "Zeit UTC";
    EXPECT_EQ(ColumnLayout::load(path), columns);
    // forSetup locates the file written above and returns the same columns as a direct load.
    EXPECT_EQ(ColumnLayout::forSetup(folder.folder(), 2), columns);
}

TEST(ColumnLayoutTest, UnreadableFilesLeaveTheBuiltInSet) {
    LogFolder folder;
    std::ofstream(folder / "kq70.obj") << "something else\r\n";
    // One file lacks the signature and the other has a column line that is too short. The third
    // name does not exist in the folder.
    std::ofstream(folder / "kq71.obj") << ColumnLayout::kSignature << "\r\nCALL\tCall\t9\r\n";
    for (const char* name : {"kq70.obj", "kq71.obj", "kq7u.obj"})
        EXPECT_THROW(ColumnLayout::load((folder / name).string()), kq::core::Error) << name;
    // Setup 0 has a damaged file and setup 2 has none, and both still yield the built-in columns.
    EXPECT_EQ(ColumnLayout::forSetup(folder.folder(), 0), ColumnLayout::builtIn());
    EXPECT_EQ(ColumnLayout::forSetup(folder.folder(), 2), ColumnLayout::builtIn());
}

TEST(ColumnLayoutTest, InstalledLayoutsLoad) {
    // Loads the layout files kept in the source tree, whose path comes from a build definition.
    // The first of them must equal the built-in set.
    const std::string user = std::string(KQ_SOURCE_DIR) + "/data/user";
    EXPECT_EQ(ColumnLayout::load(user + "/kq70.obj"), ColumnLayout::builtIn());
    const auto favourite = ColumnLayout::load(user + "/kq71.obj");
    EXPECT_EQ(favourite.front().field, "CALL");
}

TEST(LogGridOptionsTest, ReadsTheSectionWithDefaults) {
    LogFolder folder;
    kq::core::IniFile ini(folder / "kq7.ini");
    // With no LogGridOptions section yet, Color takes its default.
    EXPECT_EQ(LogGridOptions::read(ini).Color, -16777192);
    ini.writeString("LogGridOptions", "DateDisplayFormat", "dd.mm.yyyy");
    ini.writeBool("LogGridOptions", "dgRowLines", false);
    ini.writeInteger("LogGridOptions", "Color", 0);
    const LogGridOptions o = LogGridOptions::read(ini);
    EXPECT_EQ(o.DateDisplayFormat, "dd.mm.yyyy");
    EXPECT_FALSE(o.dgRowLines);
    // A key that was never written keeps its default.
    EXPECT_TRUE(o.dgTitles);
    EXPECT_EQ(o.Color, 0);
}

}  // namespace
