/*
 * Drives the configuration dialog offscreen against a program folder whose kq7.ini the fixture
 * writes byte for byte. The tests check three things: what each page shows, which keys OK writes,
 * and the working settings in the data module. Apply and Cancel leave the file as it was;
 * applyAndWrite is the step that writes it. Before and after a write, entries and minus turn the
 * file into section-prefixed lines so the tests can compare them. Keystrokes go through type, so
 * the edits' input limits act as they would for a user. Every dialog is built after SetUp, so it
 * reads what the fixture stored.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "core/DataModule.h"
#include "core/ScriptedUserInterface.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/config/AutoOpenLogsPage.h"
#include "ui/config/BandsPage.h"
#include "ui/config/ConfigurationDialog.h"
#include "ui/config/ConfirmPage.h"
#include "ui/config/EmptyQueuePage.h"
#include "ui/config/FoldersPage.h"
#include "ui/config/FrequenciesPage.h"
#include "ui/config/HandlingPage.h"
#include "ui/config/ImportExportPage.h"
#include "ui/config/LabelDatePage.h"
#include "ui/config/ModesPage.h"
#include "ui/config/OtherPage.h"
#include "ui/config/SlashedZeroPage.h"
#include "ui/config/SortingPage.h"
#include "ui/widgets/HelpButton.h"

namespace {

namespace fs = std::filesystem;
using kq::core::Answer;
using kq::ui::ConfigurationDialog;

// Sends one key press per character, with no key code and the character as its text. Each
// character then goes through the edit's key handling, where validators and length limits apply;
// setText would skip that. No release events are sent, and focus is set first.
void type(QWidget* edit, const QString& text) {
    edit->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Reads the whole file as raw bytes, so the CRLF line ends stay and the before/after comparisons
// are byte for byte.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's lines with their section: "[Section]key=value".
std::multiset<std::string> entries(const fs::path& p) {
    // A multiset keeps repeated lines, so the same key and value written twice in one section
    // count twice.
    std::multiset<std::string> out;
    std::istringstream in(readFile(p));
    std::string line, section;
    while (std::getline(in, line)) {
        // The fixture writes CRLF, and getline leaves the \r, so it is dropped before the line is
        // stored.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A header line only sets the prefix for the lines after it. Lines before any header get
        // an empty prefix, and blank lines are skipped.
        if (!line.empty() && line.front() == '[')
            section = line;
        else if (!line.empty())
            out.insert(section + line);
    }
    return out;
}

// Gives the lines of a that are not in b; multisets are already sorted, as set_difference needs.
// For example, minus(now, old) lists the keys OK added or changed, and minus(old, now) lists the
// values they replaced.
std::set<std::string> minus(const std::multiset<std::string>& a,
                            const std::multiset<std::string>& b) {
    std::set<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// A program folder whose kq7.ini holds a mix of stored settings; the
// band section lacks keys "2" (160m, offered by default) and "4" (60m, not).
class ConfigurationDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kq::test::qtApp();
        // Written in binary mode so the CRLF bytes land as given. The band section has keys 1, 3,
        // 5 and 12, which leaves 2 and 4 to the defaults. OpenLogs names beta with its extension
        // and alpha without one.
        std::ofstream(home / "kq7.ini", std::ios::binary)
            << "[System]\r\nConfirmF2=0\r\nSlashedZero=232\r\nMergeLabels=1\r\n"
               "[Print]\r\nLabelDateFormat=dd.mm.yy\r\nLabelTimeFormat=1\r\nPseText=PLS\r\n"
               "ManagerText=mgr:\r\n"
               "[Sort]\r\nPageConf=5\r\nSortTyp=2\r\nIndexOnKQPQ=1\r\nCfmNewB=1\r\n"
               "[Convert]\r\nImportDupes=1\r\n"
               "[BandComboBox2]\r\n1=0\r\n3=1\r\n5=1\r\n12=1\r\n"
               "[ModeComboBox]\r\n1=1\r\n2=0\r\n5=1\r\n"
               "[OpenLogs]\r\n0=beta.kq7\r\n1=alpha\r\n"
               "[FreqFormats]\r\n80m=3.5\r\n2m=144 MHz\r\n";
        // The data module is created over the file written above, with a fixed date.
        dm.create(kq::core::DateTime{2026, 12, 12});
        // Four log files with placeholder content give the auto-open page names to show; beta and
        // alpha are already listed to open.
        for (const char* log : {"alpha", "beta", "gamma", "delta"})
            std::ofstream(home / "logs" / (std::string(log) + ".kq7")) << "x";
        // The snapshot is taken after create, so tests that expect no write compare against
        // exactly what start-up left.
        before = readFile(home / "kq7.ini");
        // Messages from start-up are dropped, so each test counts only those its own steps show.
        ui.shown.clear();
    }

    fs::path ini() const { return home / "kq7.ini"; }

    kq::test::TempFolder home;
    kq::core::ScriptedUserInterface ui;
    // Declared after home and ui because members are built in declaration order, so both exist
    // when this one is built.
    kq::core::DataModule dm{home.path(), ui};
    std::string before;
};

// checkedId is the id of the checked button, or -1 when none is checked.
QString checked(QButtonGroup* g) { return QString::number(g->checkedId()); }
QString yes(const QCheckBox* b) { return b->isChecked() ? "1" : "0"; }
// Gives one character per row for the first count rows, '1' for checked. count must not exceed the
// list's row count.
QString listChecks(const QListWidget* l, int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += l->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return s;
}

TEST_F(ConfigurationDialogTest, OpensWithTheStoredValues) {
    ConfigurationDialog dlg(dm);
    // Each row pairs the expected text with a getter that runs after the dialog is built; a
    // failure prints the row index.
    const std::pair<const char*, std::function<QString()>> cases[] = {
        {"0", [&] { return yes(dlg.handlingPage->ConfirmF2Box); }},
        {"5", [&] { return dlg.handlingPage->PageConfEdit->text(); }},
        {"0", [&] { return yes(dlg.handlingPage->ClearSearchFieldsBox); }},
        {"1", [&] { return yes(dlg.confirmPage->CfmNewBBox); }},
        {"1", [&] { return checked(dlg.sortingPage->SortTypGroup); }},  // SortTyp 2: "by modes"
        {"1", [&] { return checked(dlg.sortingPage->QueueOrderGroup); }},
        {"1", [&] { return yes(dlg.sortingPage->MergeLabelsBox); }},
        {"dd.mm.yy", [&] { return dlg.labelDatePage->DateFormatEdit->text(); }},
        {"1",
         [&] {
             // Matches a leading space, then three two-digit groups split by dots, as the stored
             // dd.mm.yy gives.
             const QRegularExpression sample(QStringLiteral("^ \\d\\d\\.\\d\\d\\.\\d\\d$"));
             return QString::number(sample.match(dlg.labelDatePage->DateSample->text()).hasMatch());
         }},
        {"1", [&] { return checked(dlg.otherPage->TimeGroup); }},
        {"PLS", [&] { return dlg.otherPage->PseEdit->text(); }},
        {"TNX", [&] { return dlg.otherPage->TnxEdit->text(); }},
        {"mgr:", [&] { return dlg.otherPage->ManagerEdit->text(); }},
        {"232", [&] { return dlg.slashedZeroPage->CodeEdit->currentText(); }},
        {"1", [&] { return yes(dlg.importExportPage->ImportDupesBox); }},
        {"0", [&] { return checked(dlg.frequenciesPage->BandFormatGroup); }},
        // Missing keys as at start-up: "2" offered, "4" not.
        {"01101111111100", [&] { return listChecks(dlg.bandsPage->List, 14); }},
        {"10101", [&] { return listChecks(dlg.modesPage->List, 5); }},
        {"80m|3.5|2m|144 MHz",
         [&] {
             // Reads the table row by row, name then value, which follows the order of the
             // FreqFormats section.
             QStringList s;
             for (int r = 0; r < dlg.frequenciesPage->FrequencyTable->rowCount(); ++r)
                 s << dlg.frequenciesPage->FrequencyTable->item(r, 0)->text()
                   << dlg.frequenciesPage->FrequencyTable->item(r, 1)->text();
             return s.join('|');
         }},
        {"beta|alpha", [&] { return dlg.autoOpenLogsPage->logsToOpen().join('|'); }},
        {"delta|gamma", [&] { return dlg.autoOpenLogsPage->availableLogs().join('|'); }},
        {"0", [&] { return QString::number(dlg.ApplyButton->isEnabled()); }},
        {"config00", [&] { return dlg.currentTopic(); }},
    };
    // TnxText and ClearSearchFields have no key in the file, so their rows show what the dialog
    // offers when a key is absent.
    for (size_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(cases[row].second().toStdString(), cases[row].first) << "row " << row;
}

TEST_F(ConfigurationDialogTest, OkWritesExactlyTheChangedKeys) {
    ConfigurationDialog dlg(dm);
    // A single change is enough to turn Apply on.
    dlg.handlingPage->ConfirmF2Box->setChecked(true);
    EXPECT_TRUE(dlg.ApplyButton->isEnabled());
    dlg.otherPage->PseEdit->setText("QSL?");
    dlg.confirmPage->CfmAllQBox->setChecked(true);
    // Each band item stands at its key minus one. Item 1 is key 2, which was absent and on by
    // default, so unchecking it writes 2=0; item 13 writes 14=1.
    dlg.bandsPage->List->item(1)->setCheckState(Qt::Unchecked);  // 160m, missing key
    dlg.bandsPage->List->item(13)->setCheckState(Qt::Checked);   // 2m
    dlg.frequenciesPage->FrequencyTable->item(1, 1)->setText("145");
    // Button 1 of the band format group adds LabelBandFormat=1, a key the file did not have.
    dlg.frequenciesPage->BandFormatGroup->button(1)->setChecked(true);
    // Taken after the edits but before the write, so old still holds the fixture's file.
    const auto old = entries(ini());
    ASSERT_TRUE(dlg.applyAndWrite());
    const auto now = entries(ini());
    // Seven lines are new or changed: three replace old values and four are new keys.
    EXPECT_EQ(minus(now, old),
              (std::set<std::string>{"[System]ConfirmF2=1", "[Print]PseText=QSL?",
                                     "[Sort]CfmAllQ=1", "[BandComboBox2]2=0", "[BandComboBox2]14=1",
                                     "[FreqFormats]2m=145", "[Print]LabelBandFormat=1"}));
    // Only replaced values disappear; untouched keys, such as the other bands, stay as they were.
    EXPECT_EQ(minus(old, now), (std::set<std::string>{"[System]ConfirmF2=0", "[Print]PseText=PLS",
                                                      "[FreqFormats]2m=144 MHz"}));
    // The working values follow at once.
    const auto& s = dm.settings;
    // ConfirmF2=1 in the file appears as confirmFillWithoutMatch in the working settings.
    EXPECT_TRUE(s.confirmFillWithoutMatch);
    EXPECT_EQ(s.pseText, "QSL?");
    EXPECT_EQ(s.labelBandFormat, 1);
    EXPECT_EQ(s.frequencyList, (std::vector<std::string>{"80m=3.5", "2m=145"}));
    // The checked bands become the pick list after an empty first entry: 160m is gone and 2m is
    // added.
    EXPECT_EQ(s.bandPickList, (std::vector<std::string>{"", "80m", "40m", "30m", "20m", "17m",
                                                        "15m", "12m", "10m", "6m", "2m"}));
    // FT8 and FT4, added to the mode table later, are offered by default.
    EXPECT_EQ(s.modePickList, (std::vector<std::string>{"", "SSB", "RTTY", "PKT", "FT8", "FT4"}));
}

// Keys new to the file stand in it in one fixed order, whatever order the
// user changed them in and whichever pages they are on.
TEST_F(ConfigurationDialogTest, NewKeysFollowOneOrderAcrossThePages) {
    ConfigurationDialog dlg(dm);
    // The changes are made in an order unlike the file's and spread over three pages.
    dlg.otherPage->FillDashesBox->setChecked(true);
    dlg.confirmPage->PriFiFoBox->setChecked(true);
    dlg.emptyQueuePage->AutoDeleteBox->setChecked(true);
    dlg.handlingPage->ClearSearchFieldsBox->setChecked(true);
    dlg.confirmPage->CfmAgnQBox->setChecked(true);
    ASSERT_TRUE(dlg.applyAndWrite());
    const std::string file = readFile(ini());
    const char* const order[] = {"[System]", "ClearSearchFields=1", "[Print]",   "FillDashes=1",
                                 "[Sort]",   "AutoDeleteKQPQ=1",    "CfmAgnQ=1", "PriFiFo=1",
                                 "[Convert]"};
    size_t at = 0;
    // Each line is searched for from where the previous one was found, so the file must hold them
    // in this order. The first miss ends the test and prints the file.
    for (const char* line : order) {
        const size_t next = file.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << " after " << at << "\n" << file;
        at = next;
    }
}

TEST_F(ConfigurationDialogTest, OkWithoutChangesLeavesTheFileAlone) {
    ConfigurationDialog dlg(dm);
    // The trailing blank makes the edit differ from mgr:, yet the value written equals the stored
    // one, so not one byte changes.
    dlg.otherPage->ManagerEdit->setText("mgr: ");  // the file drops the blank anyway
    ASSERT_TRUE(dlg.applyAndWrite());
    EXPECT_EQ(readFile(ini()), before);
}

TEST_F(ConfigurationDialogTest, CancelWritesNothingApplyKeepsWorkingValues) {
    {
        ConfigurationDialog dlg(dm);
        dlg.otherPage->ManagerEdit->setText("via ");
        // Cancel discards the edit, and the working manager text stays as stored.
        dlg.CancelButton->click();
        EXPECT_EQ(dm.settings.managerText, "mgr:");
    }
    {
        ConfigurationDialog dlg(dm);
        dlg.sortingPage->QueueOrderGroup->button(0)->setChecked(true);
        dlg.modesPage->List->item(1)->setCheckState(Qt::Checked);
        int applied = 0;
        // Counts the applied signals, to show that Apply emits exactly one.
        QObject::connect(&dlg, &ConfigurationDialog::applied, [&] { ++applied; });
        dlg.ApplyButton->click();
        EXPECT_EQ(applied, 1);
        // Apply turns itself off until the next change.
        EXPECT_FALSE(dlg.ApplyButton->isEnabled());
        // Escape rejects the dialog, yet wasApplied still reports the earlier Apply.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &escape);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(dlg.wasApplied());
    }
    // The applied values outlive the rejected dialog: queue order is 0 and CW is now offered.
    EXPECT_EQ(dm.settings.printQueueOrder, 0);
    EXPECT_EQ(dm.settings.modePickList,
              (std::vector<std::string>{"", "SSB", "CW", "RTTY", "PKT", "FT8", "FT4"}));
    // Neither Apply nor Escape wrote, so the file still holds the fixture's bytes.
    EXPECT_EQ(readFile(ini()), before);
}

TEST_F(ConfigurationDialogTest, TypedNumbersAndTextsAreRefusedOrFallBack) {
    ConfigurationDialog dlg(dm);
    dlg.handlingPage->PageConfEdit->clear();
    // The letter and the dash are refused, so typing 1x2- leaves 12.
    type(dlg.handlingPage->PageConfEdit, "1x2-");
    EXPECT_EQ(dlg.handlingPage->PageConfEdit->text(), "12");
    type(dlg.otherPage->PseEdit, "ABCDEFGH");
    EXPECT_EQ(dlg.otherPage->PseEdit->text(), "PLSABC");  // at most 6 characters
    dlg.otherPage->ManagerEdit->clear();
    type(dlg.otherPage->ManagerEdit, "QSL manager text is long");
    // The text is cut at 16 characters: "QSL manager text".
    EXPECT_EQ(dlg.otherPage->ManagerEdit->text(), "QSL manager text");
    // Characters a label cannot print are refused.
    dlg.otherPage->TnxEdit->clear();
    // The arrow is refused, while Ä and € are kept.
    type(dlg.otherPage->TnxEdit, QString::fromUtf8("T\u2192N\u00c4X\u20ac"));
    EXPECT_EQ(dlg.otherPage->TnxEdit->text(), QString::fromUtf8("TN\u00c4X\u20ac"));
    // The frequency editor likewise.
    const QModelIndex cell = dlg.frequenciesPage->FrequencyTable->model()->index(1, 1);
    // Asks the table's delegate for the editor of row 1, column 1, as editing would, so the same
    // character check runs on frequency text.
    std::unique_ptr<QWidget> editor(
        dlg.frequenciesPage->FrequencyTable->itemDelegate()->createEditor(
            dlg.frequenciesPage->FrequencyTable->viewport(), QStyleOptionViewItem(), cell));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    type(line, QString::fromUtf8("145\u2192"));
    EXPECT_EQ(line->text(), "145");
    dlg.apply();
    // Each kept character is held as one byte, so Ä and € come back as single bytes.
    EXPECT_EQ(dm.settings.tnxText, "TN\xC4X\x80");
    EXPECT_EQ(dm.settings.askEveryPages, 12);
    dlg.handlingPage->PageConfEdit->clear();
    dlg.apply();
    EXPECT_EQ(dm.settings.askEveryPages, 0);  // empty means no prompt

    // Slashed zero codes: typed text, the code used.
    const std::pair<const char*, int> codes[] = {{"248", 248}, {"32", 32},   {"255", 255},
                                                 {"31", 232},  {"256", 232}, {"", 232},
                                                 {"2a4", 232} /* "24" */};
    // Codes from 32 to 255 are used as typed. 31, 256 and the empty text fall back to the stored
    // 232. So does 2a4: the a is refused, and the resulting 24 is below 32.
    for (const auto& [typed, code] : codes) {
        auto* edit = dlg.slashedZeroPage->CodeEdit->lineEdit();
        edit->clear();
        type(edit, typed);
        EXPECT_EQ(dlg.slashedZeroPage->code(), code) << typed;
    }
}

TEST_F(ConfigurationDialogTest, SlashedZeroTableFollowsTheCode) {
    ConfigurationDialog dlg(dm);
    auto* page = dlg.slashedZeroPage;
    // The table starts at code 32 with 16 codes a row, so 232 sits at row (232-32)/16 = 12, column
    // 200 % 16 = 8.
    EXPECT_EQ(page->CharTable->currentRow(), (232 - 32) / 16);
    EXPECT_EQ(page->CharTable->currentColumn(), (232 - 32) % 16);
    emit page->CharTable->cellDoubleClicked(13, 8);  // 13 * 16 + 8 + 32 = 248
    EXPECT_EQ(page->CodeEdit->currentText(), "248");
    // The sample shows the character with code 248, 0xF8.
    EXPECT_EQ(page->Sample->text(), QString(QChar(0xF8)));
    dlg.apply();
    EXPECT_EQ(dm.settings.slashedZeroCode, 248);
}

TEST_F(ConfigurationDialogTest, DatePresetsAndSample) {
    ConfigurationDialog dlg(dm);
    const std::pair<int, const char*> presets[] = {{2, "yyyy-mm-dd"}, {1, "c"}, {0, "dd.mm.yy"}};
    for (const auto& [index, pattern] : presets) {
        dlg.labelDatePage->DatePresetBox->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand; the preset
        // reaches the edit through it.
        emit dlg.labelDatePage->DatePresetBox->activated(index);
        EXPECT_EQ(dlg.labelDatePage->DateFormatEdit->text(), pattern);
    }
    dlg.labelDatePage->DateFormatEdit->setText("'Y'yyyy");
    // The sample starts with its space, then the quoted Y kept as is, then a year beginning with
    // 20.
    EXPECT_TRUE(dlg.labelDatePage->DateSample->text().startsWith(" Y20"))
        << dlg.labelDatePage->DateSample->text().toStdString();
}

TEST_F(ConfigurationDialogTest, PagesAndHelpTopics) {
    ConfigurationDialog dlg(dm);
    using Page = ConfigurationDialog::Page;
    // Gives the caption, shown page and help topic of each tree node, in tree order. Both group
    // nodes show the intro page with config00.
    const std::tuple<const char*, Page, const char*> nodes[] = {
        {"Print Queue", Page::Intro, "config00"},
        {"Handling", Page::Handling, "config01"},
        {"Confirm QSOs", Page::Confirm, "config02"},
        {"Sorting", Page::Sorting, "config03"},
        {"Empty", Page::EmptyQueue, "config04"},
        {"Print Formats", Page::Intro, "config00"},
        {"Date", Page::LabelDate, "config05"},
        {"Other", Page::Other, "config06"},
        {"Bands/Frequencies", Page::Frequencies, "config15"},
        {"Slashed Zero", Page::SlashedZero, "config07"},
        {"Import/Export", Page::ImportExport, "config13"},
        {"Bands", Page::Bands, "config08"},
        {"Modes", Page::Modes, "config09"},
        {"Auto Open Logs", Page::AutoOpenLogs, "config10"},
        {"Folders", Page::Folders, "config11"},
        {"BDE", Page::DatabaseEngine, "config12"}};
    QStringList captions;
    for (const auto& n : nodes) captions << std::get<0>(n);
    EXPECT_EQ(dlg.nodeCaptions(), captions);
    QStringList topics;
    // Records each topic the Help button asks for.
    QObject::connect(&dlg, &ConfigurationDialog::helpRequested,
                     [&](const QString& t) { topics << t; });
    for (const auto& [caption, page, topic] : nodes) {
        dlg.showNode(caption);
        EXPECT_EQ(dlg.currentPage(), page) << caption;
        dlg.Help->click();
        ASSERT_FALSE(topics.isEmpty());
        EXPECT_EQ(topics.last(), topic) << caption;
    }
    // One topic per click, for 16 nodes.
    EXPECT_EQ(topics.size(), 16);
    // The help files of every topic exist.
    for (const auto& n : nodes)
        EXPECT_TRUE(fs::exists(fs::path(KQ_SOURCE_DIR) / "data/help" /
                               (std::string(std::get<2>(n)) + ".html")));
}

TEST_F(ConfigurationDialogTest, DefaultButtonsCheckTheStartUpSets) {
    ConfigurationDialog dlg(dm);
    // The Default buttons replace the stored checks with the start-up sets.
    dlg.bandsPage->DefaultButton->click();
    dlg.modesPage->DefaultButton->click();
    // Every band and mode of the tables is offered; of those added later
    // only FT8 and FT4 are checked.
    ASSERT_EQ(dlg.bandsPage->List->count(), 34);
    ASSERT_EQ(dlg.modesPage->List->count(), 70);
    EXPECT_EQ(dlg.bandsPage->List->item(29)->text().toStdString().substr(0, 4), "630m");
    EXPECT_EQ(dlg.modesPage->List->item(32)->text().toStdString(), "FT8");
    // There are 34 characters. The first 14 match the stored list except index 11, key 12, which
    // is off, and no later band is checked.
    EXPECT_EQ(listChecks(dlg.bandsPage->List, 34), QString("01101111111000000000000000000"
                                                           "00000"));
    // 32 + 2 + 36 = 70: the first three modes are checked, plus FT8 and FT4 at indexes 32 and 33.
    EXPECT_EQ(listChecks(dlg.modesPage->List, 70),
              QString::fromStdString("11100000000000000000000000000000"
                                     "11" +
                                     std::string(36, '0')));
    // Unchecking every band leaves only the empty entry.
    for (int i = 0; i < 34; ++i) dlg.bandsPage->List->item(i)->setCheckState(Qt::Unchecked);
    dlg.apply();
    EXPECT_EQ(dm.settings.bandPickList, std::vector<std::string>{""});
}

TEST_F(ConfigurationDialogTest, AutoOpenListsMoveAndAreWrittenInOrder) {
    // Forty more logs, log10 to log49, give the lists enough names to reach the 16 and 32 limits.
    for (int i = 0; i < 40; ++i)
        std::ofstream(home / "logs" / ("log" + std::to_string(10 + i) + ".kq7")) << "x";
    ConfigurationDialog dlg(dm);
    auto* page = dlg.autoOpenLogsPage;
    ASSERT_EQ(page->availableLogs().size(), 42);  // delta, gamma, log10..log49
    // ">" moves the selection and selects what now stands in its place.
    page->AvailableList->item(1)->setSelected(true);  // gamma
    // The available list is sorted as delta, gamma, log10, log11, so rows 1 and 3 are gamma and
    // log11.
    page->AvailableList->item(3)->setSelected(true);  // log11
    page->RightButton->click();
    EXPECT_EQ(page->logsToOpen(), (QStringList{"beta", "alpha", "gamma", "log11"}));
    // Once both have moved, log10 rises to row 1, where gamma stood, and becomes current.
    EXPECT_EQ(page->AvailableList->currentItem()->text(), "log10");
    // "<" back again.
    page->OpenList->clearSelection();
    page->OpenList->item(0)->setSelected(true);
    page->LeftButton->click();
    EXPECT_EQ(page->logsToOpen(), (QStringList{"alpha", "gamma", "log11"}));
    // alpha now stands at row 0, where beta was.
    EXPECT_EQ(page->OpenList->currentItem()->text(), "alpha");
    EXPECT_TRUE(page->availableLogs().contains("beta"));
    // ">>" stops at 16, then the arrows to the right are off.
    page->AllRightButton->click();
    // ">>" fills up to 16: the 3 open logs plus 13 moved.
    EXPECT_EQ(page->logsToOpen().size(), 16);
    EXPECT_FALSE(page->RightButton->isEnabled());
    EXPECT_FALSE(page->AllRightButton->isEnabled());
    // Of 44 logs in all, 16 are open and 28 are left.
    EXPECT_EQ(page->availableLogs().size(), 44 - 16);
    // Dragging goes on beyond 16, up to the 32 the start-up reads.
    EXPECT_FALSE(page->acceptsDrop(page->OpenList, page->OpenList));
    for (int i = 0; i < page->AvailableList->count(); ++i)
        page->AvailableList->item(i)->setSelected(true);
    // Every remaining row is selected, but the drop fills only up to 32 and leaves 12 behind.
    EXPECT_TRUE(page->drop(page->AvailableList, page->OpenList));
    EXPECT_EQ(page->logsToOpen().size(), 32);
    EXPECT_EQ(page->AvailableList->count(), 44 - 32);
    // At 32, a further drop is refused.
    EXPECT_FALSE(page->drop(page->AvailableList, page->OpenList));
    const QStringList open = page->logsToOpen();
    ASSERT_TRUE(dlg.applyAndWrite());
    kq::core::IniFile file(ini());
    // Keys 0 to 31 hold the names in list order, and no other key follows.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(file.readString("OpenLogs", std::to_string(i), ""), open[i].toStdString());
    EXPECT_EQ(file.readSection("OpenLogs").size(), 32u);
    // "<<" empties the list; OK erases the section's keys.
    ConfigurationDialog again(dm);
    again.autoOpenLogsPage->AllLeftButton->click();
    // With the open list empty, "<" has nothing to move and is off.
    EXPECT_FALSE(again.autoOpenLogsPage->LeftButton->isEnabled());
    ASSERT_TRUE(again.applyAndWrite());
    EXPECT_TRUE(file.readSection("OpenLogs").empty());
}

TEST_F(ConfigurationDialogTest, NewFoldersWaitForTheNextStart) {
    fs::create_directory(home / "elsewhere");
    ConfigurationDialog dlg(dm);
    auto* page = dlg.foldersPage;
    // The folder list starts on the layouts row.
    EXPECT_EQ(page->KindList->currentRow(), kq::ui::FoldersPage::Layouts);
    page->KindList->setCurrentRow(kq::ui::FoldersPage::Logs);
    EXPECT_EQ(page->OldFolder->text().toStdString(), dm.settings.logFolder);
    // Sets the chosen folder directly.
    page->selectFolder(QString::fromStdString((home / "elsewhere").string()));
    // The first Set is answered Cancel, so nothing is set; the second is answered Ok and sets the
    // new folder.
    ui.answers = {Answer::Cancel, Answer::Ok};
    page->SetButton->click();
    EXPECT_TRUE(page->NewFolder->text().isEmpty());
    page->SetButton->click();
    // Each press showed the warning once.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text, kq::ui::FoldersPage::kWarning);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Warning);
    EXPECT_EQ(page->NewFolder->text().toStdString(), (home / "elsewhere").string());
    ASSERT_TRUE(dlg.applyAndWrite());
    // The new folder is only noted, and the working log folder stays home/logs.
    EXPECT_EQ(dm.settings.newLogFolder, (home / "elsewhere").string());
    EXPECT_EQ(dm.settings.logFolder, (home / "logs").string());
    EXPECT_EQ(readFile(ini()), before);  // written at shutdown only
}

TEST_F(ConfigurationDialogTest, AFileThatCannotBeWrittenKeepsTheDialogOpen) {
    ConfigurationDialog dlg(dm);
    dlg.handlingPage->ConfirmF2Box->setChecked(true);
    // The ini is replaced by a folder of the same name, so writing it fails.
    fs::remove(ini());
    fs::create_directory(ini());  // no file can replace a folder
    // Answers the error message that follows.
    ui.defaultAnswer = Answer::Ok;
    // A false result reports the failed write and keeps the dialog open.
    EXPECT_FALSE(dlg.applyAndWrite());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, kq::core::MessageKind::Error);
    // The message names the file that could not be written.
    EXPECT_NE(ui.shown[0].text.find("kq7.ini"), std::string::npos) << ui.shown[0].text;
}

}  // namespace
