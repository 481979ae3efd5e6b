/*
 * Tests the layout file format through KqdFile and through the LayoutDocument that opens and saves
 * it. Save and load must reproduce both the layout and the exact bytes, a reference file pins the
 * bytes written for the template, and the header offsets are checked one by one. Truncated,
 * bit-flipped and patched files must be refused with the single message "Error in report file!". A
 * failed load through LayoutDocument leaves the current layout and file name unchanged. Further
 * tests cover the backup kept on the second save, the values stored after a save, the recent-file
 * history, the locale defaults, the zoom steps and undo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "LayoutFixtures.h"
#include "labels/KqdFile.h"
#include "labels/LabelsError.h"
#include "labels/LayoutDocument.h"
#include "labels/PaperTable.h"
#include "support/TempFolder.h"

using namespace kq::labels;
using namespace kq::labels::test;
namespace fs = std::filesystem;

namespace {

// Each test gets its own TempFolder; path names a file inside it, and read returns a file's whole
// contents as bytes.
class KqdFileTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return dir.file(name); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    kq::test::TempFolder dir;
};

// Every kind of element with properties away from their defaults.
LabelLayout richLayout() {
    // Three QSO lines and two footers; the header test reads these counts back at fixed offsets.
    LabelLayout r = templateLayout(3, 2);
    r.ReportTitle = "QSL labels";
    r.Description = {"Zweckform 3474", "3 x 8, A4"};
    r.Units = LengthUnit::Inches;
    r.Page.QSOLineSpace = 12.7;
    r.Page.LabelName = "Zweckform";
    r.Page.LabelType = "3474 (70 x 37)";
    r.Printer.copies = 2;
    r.Script = "line one\r\nline two\r\n";
    auto& els = r.labelBand()->elements;
    LayoutElement memo = makeElement(ElementKind::Memo);
    memo.Name = r.newComponentName("QRMemo");
    // An empty line and non-ASCII text check that memo lines keep blank entries and multibyte
    // characters through save and load.
    memo.Lines = {"73 de OE3XYZ", "", "Ä€"};
    memo.Color = clNone;
    memo.Transparent = true;
    memo.setBounds(5, 300, 100, 40, r.Zoom);
    els.push_back(memo);
    LayoutElement shape = makeElement(ElementKind::Shape);
    shape.Name = r.newComponentName("QRShape");
    shape.Shape = qrsHorLine;
    shape.Pen = {clRed, 4, psDot, 2};
    shape.Brush = {0x123456, bsClear};
    shape.setBounds(0, 70, 400, 65, r.Zoom);
    els.push_back(shape);
    LayoutElement image = makeElement(ElementKind::Image);
    image.Name = r.newComponentName("QRImage");
    image.PictureClass = "TBitmap";
    // The picture contains zero bytes, so it is built with an explicit length; a plain literal
    // would stop at the first zero.
    image.Picture = std::string("BM\x1e\0\0\0", 6) + std::string(24, '\x01');
    image.Stretch = true;
    image.Filename = "logo.bmp";
    image.setBounds(300, 5, 40, 40, r.Zoom);
    els.push_back(image);
    LayoutElement rotated = makeElement(ElementKind::Label);
    rotated.Name = r.newComponentName("QRLabel");
    rotated.Caption = "SWL";
    rotated.Degree = 900;
    rotated.ParentFont = false;
    rotated.Font = {"Courier New", 8, fsItalic | fsUnderline, clMaroon, 0, 2};
    rotated.Frame = {clGray, true, true, false, true, psDash, 3};
    rotated.Enabled = false;
    rotated.setBounds(3, 3, 30, 50, r.Zoom);
    els.push_back(rotated);
    r.labelBand()->Frame.drawTop = true;
    r.labelBand()->Color = 0x00F0FBFF;
    return r;
}

// The second save comes from the loaded copy and must match the first byte for byte, so load keeps
// everything that save writes.
TEST_F(KqdFileTest, SaveThenLoadGivesTheSameLayoutAndTheSameBytes) {
    const LabelLayout original = richLayout();
    KqdFile::save(original, path("rich.kqd"));
    const std::string first = read(path("rich.kqd"));
    const LabelLayout loaded = KqdFile::load(path("rich.kqd"));
    EXPECT_TRUE(loaded == original);
    EXPECT_EQ(loaded.labelBand()->elements.size(), original.labelBand()->elements.size());
    KqdFile::save(loaded, path("again.kqd"));
    EXPECT_EQ(read(path("again.kqd")), first);
}

// template.kqd: the standard template with 4 QSO lines and 1 footer, as
// reviewed; any change of the written bytes shows here. KQ_UPDATE_REFERENCE=1
// rewrites it.
TEST_F(KqdFileTest, TemplateLayoutIsWrittenAsTheReviewedFile) {
    const std::string golden = KQ_TEST_DATA_DIR "/labels/template.kqd";
    const std::string bytes = KqdFile::toBytes(templateLayout(4, 1));
    // Setting KQ_UPDATE_REFERENCE overwrites the reference with the current bytes before the
    // comparison, so the check then passes whatever was written.
    if (std::getenv("KQ_UPDATE_REFERENCE")) std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(read(golden), bytes);
    EXPECT_TRUE(KqdFile::load(golden) == templateLayout(4, 1));
}

TEST_F(KqdFileTest, HeaderRecordsAreWhereTheFormatPutsThem) {
    LabelLayout r = richLayout();
    const std::string b = KqdFile::toBytes(r);
    // Reads the little-endian 16-bit value at a byte offset.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(b[at]) |
                                     (static_cast<unsigned char>(b[at + 1]) << 8));
    };
    // The file opens with one 16-bit value, then records made of a 16-bit tag and a 16-bit length:
    // tag 254 of length 256 holds the title as a length-prefixed string, and tag 255 of length 913
    // starts at 262, which puts its content at 266.
    EXPECT_EQ(u16(0), 1030u);
    EXPECT_EQ(u16(2), 254u);
    EXPECT_EQ(u16(4), 256u);
    EXPECT_EQ(b.substr(6, 11), std::string("\x0aQSL labels"));
    EXPECT_EQ(u16(262), 255u);
    EXPECT_EQ(u16(264), 913u);
    const size_t block = 266;
    EXPECT_EQ(u16(block), 65535u);
    EXPECT_EQ(u16(block + 101), 3u);                 // QSOLines
    EXPECT_EQ(u16(block + 89), 2u);                  // FooterLines
    EXPECT_EQ(static_cast<int>(b[block + 900]), 1);  // inches
    EXPECT_EQ(static_cast<int>(b[block + 57]), 9);   // A4
    EXPECT_EQ(extendedToDouble(*reinterpret_cast<const Extended80*>(b.data() + block + 69)),
              50 / 254.0);
    // The table name follows directly after the 913 bytes of the settings block, as a short
    // string.
    EXPECT_EQ(b.substr(block + 913, 10), std::string("\x09KQPQTable"));
    // The literal is split after \x0b so the hex escape does not absorb the letters of the
    // component name.
    EXPECT_NE(b.find("TPF0\x0dTQRDesignBand\x0b"
                     "Detailband1"),
              std::string::npos);
    EXPECT_EQ(b.back(), '\0');
}

TEST_F(KqdFileTest, CharactersUnitKeepsItsPageLengthsAsFilesHoldThem) {
    LabelLayout r = templateLayout();
    r.Units = LengthUnit::Characters;
    r.Font.size = 10;
    r.Page.TopMargin = 200;
    KqdFile::save(r, path("chars.kqd"));
    // Offset 69 of the settings block: the top margin in the file's
    // characters, 200 tenths × 10 / k with k = 145.3 / 25.4 for portrait.
    const std::string bytes = read(path("chars.kqd"));
    // 2 + 4 + 256 + 4 is the same 266: the leading value, the title record header, the title, and
    // the settings record header.
    const size_t block = 2 + 4 + 256 + 4;
    Extended80 raw;
    std::copy_n(bytes.begin() + block + 69, 10, raw.begin());
    // Worked example: 200 × 10 / (145.3 / 25.4) ≈ 349.6, and loading must turn that value back
    // into 200.
    EXPECT_NEAR(extendedToDouble(raw), 200 * 10 / (145.3 / 25.4), 1e-9);
    LayoutDocument doc;
    kq::core::ScriptedUserInterface ui;
    ASSERT_TRUE(doc.load(path("chars.kqd"), ui));
    EXPECT_NEAR(doc.layout.Page.TopMargin, 200, 1e-9);
}

TEST_F(KqdFileTest, LoadErrorsKeepTheCurrentLayout) {
    kq::core::ScriptedUserInterface ui;
    LayoutDocument doc;
    doc.layout = richLayout();
    const LabelLayout before = doc.layout;

    // A missing file, a wrong leading value and a wrong record tag each fail, and each adds one
    // message in that order.
    EXPECT_FALSE(doc.load(path("missing.kqd"), ui));
    std::string bytes = KqdFile::toBytes(templateLayout());
    // 1029 replaces the leading value 1030 that the header test expects.
    bytes[0] = static_cast<char>(1029 & 0xFF);
    bytes[1] = static_cast<char>(1029 >> 8);
    std::ofstream(path("old.kqd"), std::ios::binary) << bytes;
    EXPECT_FALSE(doc.load(path("old.kqd"), ui));
    std::string badTag = KqdFile::toBytes(templateLayout());
    badTag[2] = 7;  // record tag 7 in place of 254
    std::ofstream(path("tag.kqd"), std::ios::binary) << badTag;
    EXPECT_FALSE(doc.load(path("tag.kqd"), ui));
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Report file " + path("missing.kqd") + " not found!",
                                        "Error in report file!", "Error in report file!"}));
    EXPECT_TRUE(doc.layout == before);
    EXPECT_EQ(doc.fileName, "");
}

TEST_F(KqdFileTest, UnknownRecordsOfTheContainerAreSkipped) {
    const LabelLayout r = templateLayout();
    std::string b = KqdFile::toBytes(r);
    // A record 58 of 3 bytes and a title record of unexpected length.
    b.insert(2, std::string("\x3a\x00\x03\x00xyz\xfe\x00\x02\x00zz", 13));
    EXPECT_TRUE(KqdFile::fromBytes(b) == r);
}

TEST_F(KqdFileTest, TruncatedAndCorruptedFilesAreRefusedNeverACrash) {
    LabelLayout small = sheetLayout();
    small.labelBand()->elements.push_back(LayoutTools::newDataField(small, "HISCALL"));
    LayoutElement image = makeElement(ElementKind::Image);
    image.Name = "QRImage1";
    image.PictureClass = "TJPEGImage";
    image.Picture = "\xff\xd8\xff\xd9";
    small.labelBand()->elements.push_back(image);
    const std::string good = KqdFile::toBytes(small);
    // Every prefix must fail with the one file-error message; a prefix that loads counts as a
    // failure.
    for (size_t n = 0; n < good.size(); ++n) {
        try {
            KqdFile::fromBytes(good.substr(0, n));
            ADD_FAILURE() << "truncated at " << n << " was accepted";
        } catch (const LabelsError& e) {
            EXPECT_EQ(e.userMessage(), "Error in report file!");
        }
    }
    // One extra byte after the end is refused as well.
    EXPECT_THROW(KqdFile::fromBytes(good + "x"), LabelsError);
    std::mt19937 rng(7);
    // A random single-bit flip may be accepted, but when it throws it must be a LabelsError with
    // the same message; any other exception fails the test.
    for (int i = 0; i < 3000; ++i) {
        std::string bad = good;
        bad[rng() % bad.size()] ^= static_cast<char>(1 << (rng() % 8));
        try {
            KqdFile::fromBytes(bad);  // some flips only change a value, which is fine
        } catch (const LabelsError& e) {
            EXPECT_EQ(e.userMessage(), "Error in report file!");
        }
    }
}

TEST_F(KqdFileTest, ValuesNoLayoutCanHaveAreRefused) {
    LabelLayout r = sheetLayout();
    r.labelBand()->elements.push_back(LayoutTools::newDataField(r, "HISCALL"));
    const std::string good = KqdFile::toBytes(r);
    // Replaces the first occurrence of from with to in a copy of good, and records a failure when
    // from is absent.
    auto patched = [&](const std::string& from, const std::string& to) {
        std::string b = good;
        const size_t at = b.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return b.replace(at, from.size(), to);
    };
    const size_t block = 266;
    std::string columns = good;
    // Each variant puts a value into an otherwise valid file that no layout can hold: 0xFFFF at
    // settings offset 24, a zoom byte with its top bit set, a NaN in the first Size.Values item,
    // and FontSize as the largest Int32.
    columns[block + 24] = static_cast<char>(0xFF);
    columns[block + 25] = static_cast<char>(0xFF);
    std::string zoom = good;
    zoom[block + 904] = static_cast<char>(0x80);
    std::string sizes = good;
    // Adding 12 skips "Size.Values" and the list tag to the first item; its 11 bytes are the
    // item's tag and its ten-byte value.
    const size_t list = sizes.find("Size.Values\x01", sizes.find("QRDBText1")) + 12;
    // These ten bytes after the tag are the pattern that the extended tests read as NaN.
    sizes.replace(list, 11, std::string("\x05\x00\x00\x00\x00\x00\x00\x00\xc0\xff\x7f", 11));
    // The "\x08" literal is split off so that the hex escape does not absorb the F of FontSize.
    for (const auto& bad : {columns, zoom, sizes,
                            patched("\x08"
                                    "FontSize\x02\x0a",
                                    std::string("\x08"
                                                "FontSize\x04\xff\xff\xff\x7f",
                                                14))}) {
        try {
            KqdFile::fromBytes(bad);
            ADD_FAILURE() << "accepted";
        } catch (const LabelsError& e) {
            EXPECT_EQ(e.userMessage(), "Error in report file!");
        }
    }
}

TEST_F(KqdFileTest, SavingTwiceKeepsABackupAndFailuresSayWhere) {
    LabelLayout r = templateLayout();
    // The first save leaves no .BAK file; the second save moves the first file's bytes to a file
    // whose extension is replaced by BAK, and leaves no .tmp file behind.
    KqdFile::save(r, path("label.kqd"));
    EXPECT_FALSE(fs::exists(path("label.BAK")));
    const std::string first = read(path("label.kqd"));
    r.ReportTitle = "second";
    KqdFile::save(r, path("label.kqd"));
    EXPECT_EQ(read(path("label.BAK")), first);
    EXPECT_NE(read(path("label.kqd")), first);
    EXPECT_FALSE(fs::exists(path("label.kqd.tmp")));
    try {
        // A missing folder must raise LabelsError with a message that names the full path.
        KqdFile::save(r, path("no/such/folder/x.kqd"));
        FAIL();
    } catch (const LabelsError& e) {
        EXPECT_EQ(e.userMessage(), "Error writing " + path("no/such/folder/x.kqd") + "!");
    }
}

TEST_F(KqdFileTest, AfterSaveTheCountsAreStoredAndTheFileWrittenAgain) {
    kq::core::ScriptedUserInterface ui;
    LayoutDocument doc;
    doc.layout = templateLayout(4);
    doc.layout.Page.QSOLines = 6;  // stale
    doc.layout.Page.StartAt = 5;
    doc.keptReverse = true;
    doc.modified = true;
    AfterLoadOrSaveResult result;
    // save recounts the layout, so the stale 6 becomes 4 QSO lines with no footer and two labels
    // per page, and that count is written to the file again.
    ASSERT_TRUE(doc.save(path("four.kqd"), ui, &result));
    EXPECT_EQ(result.counts, (LineCounts{4, 0}));
    EXPECT_EQ(result.labelsPerPage, 2);
    EXPECT_EQ(result.lastKqd, path("four.kqd"));
    EXPECT_EQ(result.caption, "KQ Label Designer  [four.kqd]");
    EXPECT_EQ(KqdFile::load(path("four.kqd")).Page.QSOLines, 4);
    EXPECT_TRUE(fs::exists(path("four.BAK")));  // the second write kept the first
    EXPECT_FALSE(doc.modified);
    // After the save StartAt is back at 1, and keptReverse has been copied into Page.Reverse.
    EXPECT_EQ(doc.layout.Page.StartAt, 1);
    EXPECT_TRUE(doc.layout.Page.Reverse);
    EXPECT_EQ(doc.history, (std::vector<std::string>{"four.kqd"}));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(LayoutDocument, HistoryKeepsNineWithoutDuplicates) {
    LayoutDocument doc;
    // Ten additions keep the newest nine, newest first; adding l5 again moves it to the front
    // without a second copy.
    for (int i = 1; i <= 10; ++i) doc.addToHistory("l" + std::to_string(i) + ".kqd");
    ASSERT_EQ(doc.history.size(), 9u);
    EXPECT_EQ(doc.history.front(), "l10.kqd");
    EXPECT_EQ(doc.history.back(), "l2.kqd");
    doc.addToHistory("l5.kqd");
    EXPECT_EQ(doc.history.front(), "l5.kqd");
    EXPECT_EQ(doc.history.size(), 9u);
    // Menu entries are prefixed with an ampersand and their number.
    EXPECT_EQ(LayoutDocument::historyCaption(1, "l5.kqd"), "&1 l5.kqd");
    EXPECT_EQ(LayoutDocument::caption(""), "KQ QSL Label Designer");
}

TEST(LayoutDocument, NewLayoutFollowsTheLocaleMeasure) {
    const LayoutDocument metric;
    EXPECT_EQ(metric.layout.Units, LengthUnit::MM);
    EXPECT_EQ(metric.layout.Page.paperSize(), kPaperA4);
    // Passing true selects inches and Letter paper, with a top margin of 127 and the band named
    // Detailband1.
    const LayoutDocument inches(true);
    EXPECT_EQ(inches.layout.Units, LengthUnit::Inches);
    EXPECT_EQ(inches.layout.Page.paperSize(), kPaperLetter);
    EXPECT_DOUBLE_EQ(inches.layout.Page.TopMargin, 127);
    EXPECT_EQ(inches.layout.labelBand()->Name, "Detailband1");
    EXPECT_TRUE(inches.fileName.empty());
    EXPECT_FALSE(inches.modified);
}

TEST(LayoutDocument, ZoomStepsAndUndo) {
    LayoutDocument doc;
    doc.layout = templateLayout();
    doc.layout.setZoom(200);
    const int topAt200 = doc.layout.labelBand()->elements[0].Top;
    std::vector<int> zooms;
    doc.zoomIn();
    zooms.push_back(doc.layout.Zoom);
    doc.zoomIn();
    zooms.push_back(doc.layout.Zoom);
    for (int i = 0; i < 5; ++i) {
        doc.zoomOut();
        zooms.push_back(doc.layout.Zoom);
    }
    // Starting at 200, zoomIn stops at 300; zoomOut then halves 300 → 150 → 75 → 38 → 19, rounding
    // 37.5 up, and goes no lower than 19.
    EXPECT_EQ(zooms, (std::vector<int>{300, 300, 150, 75, 38, 19, 19}));
    EXPECT_TRUE(doc.modified);
    doc.defaultSize();
    EXPECT_EQ(doc.layout.Zoom, 200);
    // defaultSize returns to zoom 200 with element positions equal to those seen at 200, so
    // zooming out and back does not shift Top.
    EXPECT_EQ(doc.layout.labelBand()->elements[0].Top, topAt200);

    // markModified sets the undo point, so after one undo nothing is left to undo.
    doc.markModified();
    const LabelLayout before = doc.layout;
    doc.layout.labelBand()->elements.clear();
    ASSERT_TRUE(doc.canUndo());
    doc.undo();
    EXPECT_TRUE(doc.layout == before);
    EXPECT_FALSE(doc.canUndo());
}

}  // namespace
