/*
 * Checks LogDeleter::deleteLog. It asks two questions and deletes only after Yes to both. On
 * success it closes the session, removes the log's .dbf, .mdx and .kq7 files, and confirms. When a
 * file cannot be removed, it keeps going with the others and ends with an error naming only that
 * file, without claiming success.
 */
#include <gtest/gtest.h>

#include "core/ScriptedUserInterface.h"
#include "logs/LogCatalogue.h"
#include "logs/LogDeleter.h"
#include "support/LogFolder.h"

using namespace kq::logs;
using kq::core::Answer;
using kq::core::ScriptedUserInterface;
using kq::test::LogFolder;
namespace fs = std::filesystem;

namespace {

TEST(LogDeleterTest, AnythingButTwiceYesKeepsTheLog) {
    LogFolder logs;
    logs.createLog("mine", "DL1AAA", {{"Q1AB"}});
    LogSession session(logs.folder(), "mine", DisplayOrder::Call);
    // A non-Yes answer to either question cancels the deletion and keeps the session open.
    for (auto answers : {std::deque<Answer>{Answer::No},
                         {Answer::Cancel},
                         {Answer::Yes, Answer::No},
                         {Answer::Yes, Answer::Cancel}}) {
        ScriptedUserInterface ui;
        ui.answers = answers;
        EXPECT_EQ(LogDeleter::deleteLog(session, ui), LogDeleter::Result::Cancelled);
        EXPECT_TRUE(session.isOpen());
    }
    EXPECT_TRUE(fs::exists(logs / "mine.dbf"));
}

TEST(LogDeleterTest, RemovesExactlyTheThreeFiles) {
    LogFolder logs;
    logs.createLog("mine", "DL1AAA", {{"Q1AB"}});
    logs.createLog("other", "DL2BBB", {{"Q1AB"}});
    LogSession session(logs.folder(), "mine", DisplayOrder::Call);
    // With no scripted answers both questions pass, as the Deleted result shows. The messages are
    // the two questions and the confirmation.
    ScriptedUserInterface ui;
    EXPECT_EQ(LogDeleter::deleteLog(session, ui), LogDeleter::Result::Deleted);
    const std::vector<std::string> expected{LogDeleter::kFirstQuestion, LogDeleter::kSecondQuestion,
                                            LogDeleter::kDeleted};
    EXPECT_EQ(ui.texts(), expected);
    // The first question comes as a warning.
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Warning);
    EXPECT_FALSE(session.isOpen());
    for (const char* f : {"mine.dbf", "mine.mdx", "mine.kq7"}) EXPECT_FALSE(fs::exists(logs / f));
    // The other log in the same folder is left alone.
    const auto listed = LogCatalogue::list(logs.folder());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "other");
}

TEST(LogDeleterTest, AFileThatStaysIsNamedAndNoSuccessClaimed) {
    LogFolder logs;
    logs.createLog("mine", "DL1AAA", {{"Q1AB"}});
    LogSession session(logs.folder(), "mine", DisplayOrder::Call);
    // Closed so the index can be swapped for a folder, then reopened for deleting.
    session.close();
    // A folder in place of the index cannot be removed as a file.
    fs::remove(logs / "mine.mdx");
    fs::create_directories(logs / "mine.mdx" / "keep");
    LogSession reopened(logs.folder(), "mine", DisplayOrder::Call);
    ScriptedUserInterface ui;
    EXPECT_EQ(LogDeleter::deleteLog(reopened, ui), LogDeleter::Result::PartlyDeleted);
    ASSERT_EQ(ui.shown.size(), 3u);
    // The third message is an error naming the index that stayed, and not the table that was
    // removed.
    EXPECT_EQ(ui.shown[2].kind, kq::core::MessageKind::Error);
    EXPECT_EQ(ui.shown[2].text.find(LogDeleter::kDeleted), std::string::npos);
    EXPECT_NE(ui.shown[2].text.find("mine.mdx"), std::string::npos);
    EXPECT_EQ(ui.shown[2].text.find("mine.dbf"), std::string::npos);
    // The descriptor is still removed after the index fails.
    EXPECT_FALSE(fs::exists(logs / "mine.kq7"));
}

}  // namespace
