// A log opened or made whose bands or modes the band and mode lists do not
// show: the program offers once to show them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>

#include "support/MainWindowProgram.h"
#include "ui/logwindow/SearchToolbar.h"
#include "ui/shell/MainWindow.h"

using kq::core::Answer;
using kq::test::Qso;

namespace {

Qso qso(const std::string& call, const std::string& band, const std::string& mode) {
    Qso q{call};
    q.band = band;
    q.mode = mode;
    return q;
}

// Logs of a user with the lists of the first start (160m-10m; SSB, CW, RTTY).
struct Program : kq::test::MainWindowProgram {
    static Options options() {
        Options o;
        o.logs = {{"vhf",
                   "DL1ONE",
                   {qso("Q1AB", "2m", "FM"), qso("Q2AB", "60m", "PSK31"), qso("Q3AB", "20m", "CW"),
                    qso("Q4AB", "20m", "XYZ")}},  // a mode of no table is not offered
                  {"more", "DL1ONE", {qso("Q5AB", "60m", "FM"), qso("Q6AB", "6m", "SSB")}},
                  {"plain", "DL1ONE", {qso("Q7AB", "40m", "SSB")}}};
        return o;
    }
    Program() : MainWindowProgram(options()) {}
    void close() {
        form->closeLogWindows();
        QApplication::processEvents();
        form->updateCommands();
    }
    QStringList bandItems() const {
        QStringList items;
        for (int i = 0; i < form->SearchToolbar->BandComboBox->count(); ++i)
            items << form->SearchToolbar->BandComboBox->itemText(i);
        return items;
    }
};

constexpr const char* kOfferVhf =
    "The log uses bands and modes that the band and mode lists do not show: "
    "60m, 2m, FM, PSK31.\r\nShow them from now on?";

// The sample log and a new log open the same way (the logs-to-open list).
TEST(PickListOfferTest, YesShowsTheBandsAndModesOfTheLogAndAsksNoMore) {
    Program p;
    p.open({"plain"});
    EXPECT_TRUE(p.ui.shown.empty());
    p.form->SearchToolbar->BandComboBox->setCurrentText("40m");
    p.ui.answers = {Answer::Yes};
    p.open({"vhf"});
    ASSERT_EQ(p.ui.texts(), (std::vector<std::string>{kOfferVhf}));
    EXPECT_EQ(p.form->SearchToolbar->BandComboBox->currentText(), "40m");  // still searched
    EXPECT_EQ(p.ui.shown[0].kind, kq::core::MessageKind::Confirmation);
    EXPECT_TRUE(p.bandItems().contains("60m"));
    EXPECT_TRUE(p.bandItems().contains("2m"));
    EXPECT_EQ(p.bandItems().indexOf("60m"), p.bandItems().indexOf("80m") + 1);  // table order
    auto& ini = p.dm->ini();
    EXPECT_EQ(ini.readString("BandComboBox2", "4", ""), "1");
    EXPECT_EQ(ini.readString("BandComboBox2", "14", ""), "1");
    EXPECT_EQ(ini.readString("ModeComboBox", "7", ""), "1");
    EXPECT_EQ(ini.readString("ModeComboBox", "15", ""), "1");
    EXPECT_EQ(ini.readString("BandComboBox2", "12", ""), "0");  // 6m stays off

    p.close();
    p.open({"vhf"});
    EXPECT_EQ(p.ui.shown.size(), 1u);

    // Switched off again in the configuration: not offered again either.
    p.close();
    p.dm->ini().writeBool("BandComboBox2", "4", false);
    auto& bands = p.dm->settings.bandPickList;
    bands.erase(std::find(bands.begin(), bands.end(), "60m"));
    p.open({"vhf"});
    EXPECT_EQ(p.ui.shown.size(), 1u);
}

TEST(PickListOfferTest, NoIsRememberedAndOnlyNewBandsAreOfferedLater) {
    Program p;
    p.ui.answers = {Answer::No};
    p.open({"vhf"});
    ASSERT_EQ(p.ui.texts(), (std::vector<std::string>{kOfferVhf}));
    EXPECT_FALSE(p.bandItems().contains("60m"));
    EXPECT_EQ(p.dm->ini().readString("BandComboBox2", "4", ""), "0");

    p.close();
    p.open({"vhf"});
    EXPECT_EQ(p.ui.shown.size(), 1u);
    // A later log asks only about what was never offered: 6m.
    p.ui.answers = {Answer::No};
    p.open({"more"});
    ASSERT_EQ(p.ui.shown.size(), 2u);
    EXPECT_EQ(p.ui.shown[1].text,
              "The log uses bands and modes that the band and mode lists do not show: "
              "6m.\r\nShow them from now on?");
}

TEST(PickListOfferTest, SeveralLogsOpenedTogetherAskOnce) {
    Program p;
    p.ui.answers = {Answer::Yes};
    p.open({"vhf", "more", "plain"});
    ASSERT_EQ(p.ui.shown.size(), 1u);
    EXPECT_EQ(p.ui.shown[0].text,
              "The logs use bands and modes that the band and mode lists do not show: "
              "60m, 6m, 2m, FM, PSK31.\r\nShow them from now on?");
    EXPECT_TRUE(p.bandItems().contains("6m"));
}

}  // namespace
