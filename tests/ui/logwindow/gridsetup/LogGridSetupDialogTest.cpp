// The log grid setup over a real log window: the entries it lists, the
// width conversion, confirming (the grid, kq7u.obj and the settings),
// cancelling, the predefined sets, the preview's dates, failures and help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/DataModule.h"
#include "core/IniFile.h"
#include "core/ScriptedUserInterface.h"
#include "logs/ColumnLayout.h"
#include "support/LogFolder.h"
#include "support/QtApp.h"
#include "ui/logwindow/LogTableModel.h"
#include "ui/logwindow/LogWindow.h"
#include "ui/logwindow/gridsetup/GridColourBox.h"
#include "ui/logwindow/gridsetup/GridWidthConversion.h"
#include "ui/logwindow/gridsetup/LogGridSetupDialog.h"
#include "ui/widgets/HelpButton.h"

using namespace kq;
using kq::test::LogFolder;
using kq::test::Qso;
using kq::ui::LogGridSetupDialog;

namespace {

namespace fs = std::filesystem;

// Reads a whole file as raw bytes. An unopenable file gives an empty string. Comparisons of these
// bytes catch any change to the ini or layout files.
std::string bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a QSO with only call, date and mark set; the date is not checked here.
Qso dated(const char* call, const char* date, bool mark = false) {
    Qso q;
    q.call = call;
    q.date = date;
    q.mark = mark;
    return q;
}

// Each test builds its own Harness: a temporary folder with a three-QSO log, a data module over
// that folder, and a log window on the log.
struct Harness {
    // Declared first so the Qt application exists before the folder, data module and window
    // members are built, since members are constructed in declaration order.
    struct QtFirst {
        QtFirst() { kq::test::qtApp(); }
    } qtFirst;
    LogFolder folder;
    core::ScriptedUserInterface ui;
    core::DataModule dm{folder.path(), ui};
    std::unique_ptr<ui::LogWindow> window;

    Harness() {
        // The second date is 30 February and the third has month 13. The third QSO is also marked,
        // for the preview's date and colour checks.
        folder.createLog("mylog", "Q9XYZ",
                         {dated("Q1AA", "20240305"), dated("Q2BB", "20240230"),
                          dated("Q3CC", "20241305", true)});
        // All three folders point at the temporary folder, so kq7.ini, kq7u.obj and the predefined
        // layouts are read and written there.
        dm.settings.logFolder = folder.folder();
        dm.settings.userFolder = folder.folder();
        dm.settings.tempFolder = folder.folder();
        window = std::make_unique<ui::LogWindow>(dm, "mylog");
        window->resize(700, 300);
    }
    // Copies the predefined layouts kq70.obj and kq71.obj from the source tree for the tests that
    // choose set 0, 1 or 2.
    void installDefaults() const {
        for (const char* name : {"kq70.obj", "kq71.obj"})
            fs::copy_file(fs::path(KQ_SOURCE_DIR) / "data/user" / name, folder / name);
    }
    fs::path ini() const { return folder / "kq7.ini"; }
    // Lists, in order, the fields of the columns the grid's model shows now.
    std::vector<std::string> shownFields() const {
        std::vector<std::string> fields;
        auto* model = static_cast<ui::LogTableModel*>(window->LogGrid->model());
        for (const auto& c : model->columns()) fields.push_back(c.field);
        return fields;
    }
};

// Returns the dialog row of the entry for a field, or -1 when no entry has that field.
int rowOf(const LogGridSetupDialog& d, const std::string& field) {
    const auto entries = d.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->field == field) return static_cast<int>(i);
    return -1;
}

TEST(GridWidthConversionTest, PixelsAndCharacters) {
    struct Case {
        int digit, overhang, characters, pixels;
    };
    // pixels = (d - o) * n + o + 4
    const Case cases[] = {
        {7, 0, 10, 74},
        {7, 0, 0, 4},
        {8, 2, 3, 24},
        {6, 0, 12, 76},
    };
    // Each case must convert both ways. For example, digit 8 and overhang 2 give (8-2)*3+2+4 = 24
    // pixels for 3 characters, and (24-2-4)/6 = 3 back.
    for (const Case& c : cases) {
        const ui::GridWidthConversion w(c.digit, c.overhang);
        EXPECT_EQ(w.pixels(c.characters), c.pixels) << c.digit << " " << c.characters;
        EXPECT_EQ(w.characters(c.pixels), c.characters) << c.digit << " " << c.pixels;
    }
    // With digit 7 and no overhang, characters are (pixels-4)/7 truncated: 80 gives 76/7 = 10.86,
    // so 10, and 36 gives 4. With digit 0 and overhang 0, the result 6 = 10-4 shows a divisor of 1
    // being used.
    const ui::GridWidthConversion seven(7, 0);
    EXPECT_EQ(seven.characters(80), 10);  // the built-in DATE column
    EXPECT_EQ(seven.characters(36), 4);   // truncated
    EXPECT_EQ(seven.characters(0), 0);    // toward zero, not -1
    // A digit no wider than the overhang does not divide by zero.
    EXPECT_EQ(ui::GridWidthConversion(0, 0).characters(10), 6);
}

TEST(LogGridSetupDialogTest, OpeningListsTheGridColumnsThenTheUnusedFields) {
    Harness h;  // no layout file: the grid shows the built-in set
    LogGridSetupDialog d(h.dm, *h.window);
    EXPECT_EQ(d.windowTitle(), "Log Grid Setup");
    // The 14 grid columns come first, checked, followed by the unused fields MARK (with an empty
    // title) and SUBM, unchecked.
    const std::vector<QString> expected = {
        "Call",     "Date",     "Time",     "Band",    "Mode",          "RST sent",
        "RST rcvd", "QSL sent", "QSL rcvd", "Manager", "Date QSL sent", "Date QSL rcvd",
        "Comment",  "Freqency", "X-Band",   "",        "Sub-Mode"};
    ASSERT_EQ(d.ColumnList->count(), static_cast<int>(expected.size()));
    for (int row = 0; row < d.ColumnList->count(); ++row) {
        EXPECT_EQ(d.ColumnList->item(row)->text(), expected[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(d.isChecked(row), row < 14) << row;
    }
    const auto entries = d.entries();
    EXPECT_EQ(entries[15]->field, "MARK");
    EXPECT_EQ(entries[16]->field, "SUBM");
    // An unused field is listed with width 12 and its field name as the title.
    EXPECT_EQ(entries[16]->width, 12);
    EXPECT_EQ(entries[16]->title, "SUBM");
    EXPECT_EQ(rowOf(d, "DXCC"), -1);
    // Entry widths are held in characters, converted from the grid's pixels.
    EXPECT_EQ(entries[1]->width, d.conversion().characters(80));
    EXPECT_EQ(entries[0]->width, 0);  // the grid default stays no width
    // First entry selected, page Display shown, the choice as LogGridSetup.
    EXPECT_EQ(d.ColumnList->currentRow(), 0);
    EXPECT_EQ(d.TitleCaption->text(), "Call");
    EXPECT_EQ(d.Pages->currentIndex(), 0);
    EXPECT_EQ(d.PredefinedChoice->currentIndex(), 0);
    // The preview shows only the 14 checked entries.
    EXPECT_EQ(d.PreviewGrid->model()->columnCount(), 14);
}

TEST(LogGridSetupDialogTest, UncheckingAColumnAndOkWritesLayoutAndSettings) {
    Harness h;
    LogGridSetupDialog d(h.dm, *h.window);
    const int comment = rowOf(d, "COMM");
    // Any change to the list switches the predefined choice to 2, the user settings, and the
    // preview drops the unchecked column.
    d.ColumnList->item(comment)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d.PredefinedChoice->currentIndex(), 2);
    EXPECT_EQ(d.PreviewGrid->model()->columnCount(), 13);
    d.TitleCaption->setText("Remarks");  // not an edit by the user: no effect
    d.OkButton->click();
    EXPECT_TRUE(d.written());

    EXPECT_EQ(h.dm.settings.logGridColumnSet, 2);
    // kq7u.obj in the user folder keeps all 17 entries, with a visible flag for each one.
    const auto saved = logs::ColumnLayout::load((h.folder / "kq7u.obj").string());
    ASSERT_EQ(saved.size(), 17u);  // unchecked entries stay, invisible
    EXPECT_EQ(saved[static_cast<std::size_t>(comment)].field, "COMM");
    EXPECT_EQ(saved[static_cast<std::size_t>(comment)].title, "Comment");
    EXPECT_FALSE(saved[static_cast<std::size_t>(comment)].visible);
    EXPECT_TRUE(saved[0].visible);
    EXPECT_EQ(saved[0].width, 0);
    EXPECT_FALSE(saved[16].visible);
    EXPECT_EQ(saved[16].field, "SUBM");

    const core::IniFile ini(h.ini());
    // The ini receives the set number, the date pattern, the titles flag and the background colour
    // the dialog held.
    EXPECT_EQ(ini.readInteger("System", "LogGridSetup", -1), 2);
    EXPECT_EQ(ini.readString("LogGridOptions", "DateDisplayFormat", "?"), "yyyymmdd");
    EXPECT_EQ(ini.readString("LogGridOptions", "dgTitles", "?"), "1");
    EXPECT_EQ(ini.readInteger("LogGridOptions", "Color", 0), -16777192);

    // The grid took the columns at once, and keeps them after a reload.
    auto fields = h.shownFields();
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "COMM"), 0);
    EXPECT_EQ(fields.size(), 13u);
    // reloadAppearance reads the settings again, so COMM staying hidden shows the layout was saved
    // and not only applied.
    h.window->reloadAppearance();
    fields = h.shownFields();
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "COMM"), 0);

    // Next time the column is offered again, unchecked.
    LogGridSetupDialog again(h.dm, *h.window);
    EXPECT_EQ(again.ColumnList->item(comment)->text(), "Comment");
    EXPECT_FALSE(again.isChecked(comment));
}

TEST(LogGridSetupDialogTest, EditsGoToTheEntryAndWidthsConvertOnOk) {
    Harness h;
    LogGridSetupDialog d(h.dm, *h.window);
    // Page 1 holds the column edits, and ColumnsOkButton on it confirms like OK.
    d.Pages->setCurrentIndex(1);
    d.ColumnList->setCurrentRow(rowOf(d, "CALL"));
    d.TitleCaption->setText("Station");
    // setText alone does not change the entry. The textEdited signal copies the title into the
    // selected entry, and editingFinished does the same for the width.
    emit d.TitleCaption->textEdited("Station");
    d.WidthEdit->setText("12");
    emit d.WidthEdit->editingFinished();
    d.ColumnList->setCurrentRow(rowOf(d, "TIME"));
    // A width that does not parse is reset to 0 in the edit.
    d.WidthEdit->setText("abc");
    emit d.WidthEdit->editingFinished();
    EXPECT_EQ(d.WidthEdit->text(), "0");
    d.ColumnsOkButton->click();

    const auto saved = logs::ColumnLayout::load((h.folder / "kq7u.obj").string());
    EXPECT_EQ(saved[0].title, "Station");
    // The 12 typed characters are stored as pixels, while the TIME entry's invalid width is stored
    // as 0.
    EXPECT_EQ(saved[0].width, d.conversion().pixels(12));
    EXPECT_EQ(saved[2].width, 0);
    EXPECT_EQ(h.window->LogGrid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Station");
}

TEST(LogGridSetupDialogTest, CancelAndEscapeChangeNothing) {
    for (const bool escape : {false, true}) {
        Harness h;
        // Writing a colour first makes kq7.ini exist, so its bytes before and after can be
        // compared.
        h.dm.ini().writeString("LogGridOptions", "Color", "255");
        const std::string iniBefore = bytes(h.ini());
        const auto fieldsBefore = h.shownFields();
        {
            LogGridSetupDialog d(h.dm, *h.window);
            d.show();
            d.ColumnList->item(0)->setCheckState(Qt::Unchecked);
            d.IndicatorCheck->click();
            // Escape is sent to the dialog as a key press, the same path a user's key takes.
            if (escape) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&d, &press);
            } else
                d.CancelButton->click();
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
        EXPECT_FALSE(fs::exists(h.folder / "kq7u.obj"));
        EXPECT_EQ(bytes(h.ini()), iniBefore);
        EXPECT_EQ(h.shownFields(), fieldsBefore);
        // The column set stays 0, the set in use before the dialog opened.
        EXPECT_EQ(h.dm.settings.logGridColumnSet, 0);
    }
}

// A click on the entry that is selected already is a choice too: it makes
// the predefined choice "User settings", so OK writes kq7u.obj.
TEST(LogGridSetupDialogTest, ClickingTheSelectedEntryChoosesUserSettings) {
    Harness h;
    // The predefined layouts are installed so choice 2 would have a default to copy.
    h.installDefaults();
    LogGridSetupDialog d(h.dm, *h.window);
    d.show();
    d.Pages->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(d.ColumnList->currentRow(), 0);
    ASSERT_EQ(d.PredefinedChoice->currentIndex(), 0);
    // A point two thirds across the row hits the text rather than the check box, so the check
    // state stays and only the selection click counts.
    const QRect item = d.ColumnList->visualItemRect(d.ColumnList->item(0));
    const QPoint at(item.left() + item.width() * 2 / 3,
                    item.center().y());  // the text, not the box
    QWidget* viewport = d.ColumnList->viewport();
    // Press and release go to the viewport, where the list takes mouse input; row 0 is already
    // current, so the selection does not change.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &click);
    }
    EXPECT_EQ(d.ColumnList->currentRow(), 0);
    EXPECT_TRUE(d.isChecked(0));
    EXPECT_EQ(d.PredefinedChoice->currentIndex(), 2);
    d.OkButton->click();
    EXPECT_TRUE(fs::exists(h.folder / "kq7u.obj"));
    EXPECT_EQ(h.dm.settings.logGridColumnSet, 2);
}

TEST(LogGridSetupDialogTest, UserSettingsWithoutTheFileCopiesTheDefaultAtOnce) {
    Harness h;
    h.installDefaults();
    {
        LogGridSetupDialog d(h.dm, *h.window);
        // Choosing user settings while kq7u.obj is missing writes it at once as a byte copy of
        // kq70.obj, and the reject below does not remove it.
        d.PredefinedChoice->setCurrentIndex(2);
        // setCurrentIndex does not load a set; the activated signal, as from a user's choice,
        // does.
        emit d.PredefinedChoice->activated(2);
        EXPECT_EQ(bytes(h.folder / "kq7u.obj"), bytes(h.folder / "kq70.obj"));
        d.reject();
    }
    EXPECT_TRUE(fs::exists(h.folder / "kq7u.obj"));
}

TEST(LogGridSetupDialogTest, PredefinedChoicesBringTheirOptions) {
    struct Case {
        int choice;
        std::int32_t colour;
        bool titles, others;
    };
    // Set 0 brings colour -16777192 with all options on. Set 1 brings colour 0 with titles on and
    // the indicator, column lines and row lines off.
    for (const Case& c : {Case{0, -16777192, true, true}, Case{1, 0, true, false}}) {
        Harness h;
        h.installDefaults();
        LogGridSetupDialog d(h.dm, *h.window);
        // The checks are first set away from the expected values, so the assertions show that the
        // choice set them.
        d.TitlesCheck->setChecked(false);
        d.RowLinesCheck->setChecked(!c.others);
        emit d.PredefinedChoice->activated(c.choice);
        EXPECT_EQ(d.PredefinedChoice->currentIndex(), c.choice);
        EXPECT_EQ(d.BackgroundColour->colour(), c.colour);
        EXPECT_EQ(d.TitlesCheck->isChecked(), c.titles);
        for (auto* box : {d.IndicatorCheck, d.ColLinesCheck, d.RowLinesCheck})
            EXPECT_EQ(box->isChecked(), c.others) << c.choice;
        const auto loaded =
            logs::ColumnLayout::load((h.folder / logs::ColumnLayout::fileName(c.choice)).string());
        EXPECT_EQ(d.entries().front()->field, loaded.front().field);
        d.OkButton->click();
        EXPECT_TRUE(d.written());
        // A predefined set is confirmed without writing kq7u.obj; only the set number and the
        // options reach the ini.
        EXPECT_FALSE(fs::exists(h.folder / "kq7u.obj"));
        const core::IniFile ini(h.ini());
        EXPECT_EQ(ini.readInteger("System", "LogGridSetup", -1), c.choice);
        EXPECT_EQ(ini.readInteger("LogGridOptions", "Color", 1), c.colour);
        EXPECT_EQ(ini.readBool("LogGridOptions", "dgIndicator", !c.others), c.others);
        h.window->reloadAppearance();
        std::vector<std::string> visible;
        for (const auto& col : loaded)
            if (col.visible) visible.push_back(col.field);
        // After a reload the grid shows the visible columns of the predefined layout file, in the
        // file's order.
        EXPECT_EQ(h.shownFields(), visible);
    }
}

TEST(LogGridSetupDialogTest, UnreadableLayoutIsReportedAndChangesNothing) {
    Harness h;
    // Text that is not a layout makes loading set 1 fail, and the error message names the file.
    std::ofstream(h.folder / "kq71.obj") << "not a layout\r\n";
    LogGridSetupDialog d(h.dm, *h.window);
    const auto before = d.entries();
    emit d.PredefinedChoice->activated(1);
    ASSERT_EQ(h.ui.shown.size(), 1u);
    EXPECT_NE(h.ui.shown[0].text.find("kq71.obj"), std::string::npos);
    EXPECT_EQ(d.entries(), before);
    // Set 1 would switch the indicator off, so it still being on shows the options were left
    // alone.
    EXPECT_TRUE(d.IndicatorCheck->isChecked());
}

TEST(LogGridSetupDialogTest, LayoutThatCannotBeWrittenIsReportedAndSettingsStay) {
    Harness h;
    // A user folder that does not exist makes writing kq7u.obj fail with an error.
    h.dm.settings.userFolder = (h.folder / "missing" / "folder").string();
    LogGridSetupDialog d(h.dm, *h.window);
    d.ColumnList->item(rowOf(d, "COMM"))->setCheckState(Qt::Unchecked);
    d.OkButton->click();
    EXPECT_FALSE(d.written());
    ASSERT_EQ(h.ui.shown.size(), 1u);
    EXPECT_EQ(h.ui.shown[0].kind, core::MessageKind::Error);
    EXPECT_NE(h.ui.shown[0].text.find("kq7u.obj"), std::string::npos);
    // After the failed layout write, kq7.ini is never created.
    EXPECT_FALSE(fs::exists(h.ini()));
    EXPECT_EQ(h.shownFields().size(), 13u);  // the grid has taken the columns
}

TEST(LogGridSetupDialogTest, PreviewShowsDatesInThePatternBeingEdited) {
    Harness h;
    LogGridSetupDialog d(h.dm, *h.window);
    d.DatePattern->setText("dd.mm.yyyy");
    // Typing a pattern selects date choice 0, and the preview formats dates with the typed
    // pattern.
    emit d.DatePattern->textEdited("dd.mm.yyyy");
    EXPECT_EQ(d.DateChoice->currentIndex(), 0);
    auto* model = d.PreviewGrid->model();
    ASSERT_EQ(model->rowCount(), 3);
    const int date = 1;
    EXPECT_EQ(model->index(0, date).data().toString(), "05.03.2024");
    EXPECT_TRUE(model->index(1, date).data().toString().contains("???"));
    EXPECT_EQ(model->index(2, date).data().toString(), "20241305");
    // Row 2 holds the marked QSO, whose cells have a red background.
    EXPECT_EQ(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(d.DateSample->text().isEmpty());

    // Choice 2 fills in yyyymmdd, choice 1 fills in c, and choice 0 brings back the pattern in use
    // rather than the dd.mm.yyyy typed above.
    emit d.DateChoice->activated(2);
    EXPECT_EQ(d.DatePattern->text(), "yyyymmdd");
    emit d.DateChoice->activated(1);
    EXPECT_EQ(d.DatePattern->text(), "c");
    emit d.DateChoice->activated(0);
    EXPECT_EQ(d.DatePattern->text(), "yyyymmdd");  // the working pattern
    // Changing the date pattern leaves the predefined choice at 0.
    EXPECT_EQ(d.PredefinedChoice->currentIndex(), 0);
}

TEST(LogGridSetupDialogTest, ColourForAllColumnsAndFontOfTheSelectedEntry) {
    Harness h;
    LogGridSetupDialog d(h.dm, *h.window);
    // chooseFont replaces the font dialog, so the font button gets Courier 14 bold without a
    // window.
    d.chooseFont = [](const QFont&) {
        QFont f("Courier");
        f.setPointSize(14);
        f.setBold(true);
        return std::optional<QFont>(f);
    };
    d.ColumnList->setCurrentRow(2);
    // With DataColourAll checked, the data colour goes to every entry. The font and the title
    // colour go only to the selected entry, row 2.
    d.DataColourAll->setChecked(true);
    d.DataColour->setCurrentIndex(d.DataColour->findText("Yellow"));
    emit d.DataColour->activated(d.DataColour->currentIndex());
    d.DataFontButton->click();
    d.TitleColour->setCurrentIndex(d.TitleColour->findText("Aqua"));
    emit d.TitleColour->activated(d.TitleColour->currentIndex());
    // Colours are stored with red in the low byte, so yellow is 0x00FFFF and aqua is 0xFFFF00.
    for (const auto* e : d.entries()) EXPECT_EQ(e->dataColour, 0x00FFFF) << e->field;
    EXPECT_EQ(d.entries()[2]->titleColour, 0xFFFF00);
    EXPECT_EQ(d.entries()[1]->titleColour, logs::GridColumn::kButtonFaceColour);
    auto* preview = d.PreviewGrid->model();
    EXPECT_EQ(preview->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(preview->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::cyan));
    // An entry left at kButtonFaceColour gives its preview header no background.
    EXPECT_FALSE(preview->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
    // The font is stored as name, size and B for bold, and shown as name and size.
    EXPECT_EQ(d.entries()[2]->dataFont, "Courier,14,B");
    EXPECT_EQ(d.entries()[1]->dataFont, "");
    EXPECT_EQ(d.DataFontText->text(), "Courier, 14");
}

TEST(LogGridSetupDialogTest, MovingAPreviewColumnMovesItsEntry) {
    Harness h;
    LogGridSetupDialog d(h.dm, *h.window);
    // Moving preview section 0 to 2 moves the CALL entry to row 2, brings DATE to row 0, and
    // counts as a user change.
    d.PreviewGrid->horizontalHeader()->moveSection(0, 2);
    QApplication::processEvents();
    EXPECT_EQ(d.entries()[2]->field, "CALL");
    EXPECT_EQ(d.entries()[0]->field, "DATE");
    EXPECT_TRUE(d.isChecked(2));
    EXPECT_EQ(d.PreviewGrid->model()->headerData(2, Qt::Horizontal).toString(), "Call");
    EXPECT_EQ(d.PredefinedChoice->currentIndex(), 2);
}

TEST(LogGridSetupDialogTest, DraggingAnEntryMovesItAndItsPreviewColumn) {
    Harness h;
    LogGridSetupDialog d(h.dm, *h.window);
    const int subMode = rowOf(d, "SUBM");
    // SUBM is checked first so that after the move it shows in the preview and in the grid.
    d.ColumnList->item(subMode)->setCheckState(Qt::Checked);
    // The list's own drop moves the row as this does.
    ASSERT_TRUE(d.ColumnList->model()->moveRow({}, subMode, {}, 1));
    QApplication::processEvents();
    EXPECT_EQ(d.entries()[1]->field, "SUBM");
    EXPECT_TRUE(d.isChecked(1));
    // The moved row becomes current, so TitleCaption shows its title.
    EXPECT_EQ(d.ColumnList->currentRow(), 1);
    EXPECT_EQ(d.TitleCaption->text(), "SUBM");
    EXPECT_EQ(d.PreviewGrid->model()->headerData(1, Qt::Horizontal).toString(), "SUBM");
    d.OkButton->click();
    const auto fields = h.shownFields();
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[1], "SUBM");
}

TEST(LogGridSetupDialogTest, HelpAndTheEntryForTheMainWindow) {
    Harness h;
    // Without a window, the static edit returns false at once, since no modal dialog blocks here.
    EXPECT_FALSE(LogGridSetupDialog::edit(h.dm, nullptr, nullptr, nullptr));
    QString topic;
    // edit runs the dialog modally, so a zero-delay timer queued before the call acts on the
    // dialog once its event loop runs.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<LogGridSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Help passes the topic log_grid_setup to the callback, and Cancel makes edit return
        // false; OK below makes it return true.
        d->HelpBtn->click();
        d->CancelButton->click();
    });
    EXPECT_FALSE(LogGridSetupDialog::edit(
        h.dm, h.window.get(), [&](const QString& t) { topic = t; }, nullptr));
    EXPECT_EQ(topic, "log_grid_setup");

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<LogGridSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->OkButton->click();
    });
    EXPECT_TRUE(LogGridSetupDialog::edit(h.dm, h.window.get(), nullptr, nullptr));
}

}  // namespace
