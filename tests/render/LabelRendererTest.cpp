/*
 * Tests LabelRenderer, PictureDecoder, FontTextMeasure and SheetPlacement by rendering layouts to
 * QImage and probing pixels. Most tests start from templateLayout and replace the label band's
 * elements with ones placed in millimetres. They render at 254 dpi so that a millimetre is ten
 * pixels, then check colours at chosen points within a tolerance, or count rows that hold dark
 * ink. Pictures are encoded here with libjpeg and Qt so the decoder sees real JPEG, BMP and PNG
 * bytes.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <QBuffer>
#include <filesystem>
#include <fstream>

#include "RenderFixtures.h"
#include "labels/LabelsError.h"
#include "labels/SheetPlacement.h"
#include "render/FontTextMeasure.h"
#include "render/LabelRenderer.h"
#include "render/PictureDecoder.h"
#include "support/TempFolder.h"

using namespace kq::labels;
using namespace kq::render;
using namespace kq::render::test;

namespace {

class LabelRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { app(); }
};

// Encodes with libjpeg directly. The image is converted to 24-bit RGB so each scanline matches
// three input components, compressed at quality 95 into a buffer libjpeg allocates, copied into a
// string, and then the buffer is freed.
std::string encodeJpeg(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(img.width());
    info.image_height = static_cast<JDIMENSION>(img.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes a non-const row pointer but only reads the row.
        JSAMPROW row = const_cast<uchar*>(img.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

// Has Qt write the image into an in-memory buffer in the named format.
std::string encodeWithQt(const QImage& img, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return data.toStdString();
}

// 32 by 16 pixels, left half red and right half blue, so a decoded or drawn copy can be checked at
// one point in each half.
QImage halfRedHalfBlue() {
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) img.setPixel(x, y, qRgb(0, 0, 255));
    return img;
}

// True when every colour channel is within tolerance, which absorbs JPEG loss and antialiasing.
bool near(QRgb p, QColor c, int tolerance = 40) {
    return std::abs(qRed(p) - c.red()) <= tolerance &&
           std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

// Pixel at a point given in millimetres of a label rendered at 254 dpi (10 px per mm).
QRgb at(const QImage& img, double xMm, double yMm) {
    return img.pixel(static_cast<int>(xMm * 10), static_cast<int>(yMm * 10));
}

LayoutElement placed(ElementKind kind, double left, double top, double width, double height) {
    // Geometry is stored as millimetres times ten, so at 254 dpi one layout unit is one pixel.
    LayoutElement e = makeElement(kind);
    e.sizeLeft = left * 10;
    e.sizeTop = top * 10;
    e.sizeWidth = width * 10;
    e.sizeHeight = height * 10;
    return e;
}

TEST_F(LabelRendererTest, TemplateMatchesTheReviewedReference) {
    const LabelLayout layout = templateLayout();
    LabelRenderer renderer(layout);
    // Rendered at 150 dpi. A copy always goes to the build folder, the reference is rewritten only
    // when updatingReferences() is true, and the test passes while under 0.5 % of pixels differ.
    const QImage image = renderer.renderToImage(sampleRecord(), 150);
    const std::string reference = KQ_TEST_DATA_DIR "/render/template-label.png";
    image.save(QString::fromStdString(std::string(KQ_BINARY_DIR) + "/template-label.png"));
    if (updatingReferences()) image.save(QString::fromStdString(reference));
    const QImage expected(QString::fromStdString(reference));
    ASSERT_FALSE(expected.isNull()) << reference;
    EXPECT_LT(differingFraction(image, expected), 0.005);
}

TEST_F(LabelRendererTest, ElementTextsComeFromTheRecord) {
    LabelLayout layout = templateLayout();
    LabelRenderer renderer(layout);
    const auto& els = layout.labelBand()->elements;
    const QueueRecord record =
        queueRecordFromMap({{"HISCALL", "DL1ABC      "}, {"MYCALL", "OE3XYZ"}});
    std::vector<std::string> texts;
    for (const auto& e : els) texts.push_back(renderer.elementText(e, record));
    EXPECT_EQ(texts[0], "To Radio:");
    EXPECT_EQ(texts[2], "OE3XYZ confirms the following QSO(s):");
    EXPECT_EQ(texts[3], "DL1ABC");  // padding of the table field is not printed
    LayoutElement memo = makeElement(ElementKind::Memo);
    memo.Lines = {"a", "b"};
    EXPECT_EQ(renderer.elementText(memo, record), "a\nb");
    LayoutElement number = makeElement(ElementKind::Expr);
    // The mask formats a numeric result: 7 / 2 is 3.5, shown as "3.50".
    number.Expression = "7 / 2";
    number.Mask = "0.00";
    EXPECT_EQ(renderer.elementText(number, record), "3.50");
    number.Expression = "HISCALL";  // a mask leaves texts alone
    EXPECT_EQ(renderer.elementText(number, record), "DL1ABC");
}

TEST_F(LabelRendererTest, ShapesFramesBackgroundsAndRotation) {
    LabelLayout layout = templateLayout();
    auto& els = layout.labelBand()->elements;
    els.clear();
    // The box spans 5 to 25 mm across and 5 to 15 mm down, so its centre is at 15, 10 and its left
    // edge at 5 mm.
    auto box = placed(ElementKind::Shape, 5, 5, 20, 10);
    box.Brush = {clRed, bsSolid};
    box.Pen = {clBlue, 4, psSolid, 3};
    els.push_back(box);
    auto opaque = placed(ElementKind::Label, 40, 5, 20, 10);
    opaque.Caption = " ";
    opaque.AutoSize = false;
    opaque.Color = 0x00FF00;  // lime background
    opaque.Frame = {clBlack, true, true, true, true, psSolid, 2};
    els.push_back(opaque);
    // The copy moves to 65 mm and becomes transparent, so the page stays white at 75 mm despite
    // its lime colour.
    auto clear = opaque;
    clear.sizeLeft = 650;
    clear.Transparent = true;
    els.push_back(clear);
    auto turned = placed(ElementKind::Label, 5, 30, 10, 40);
    turned.Caption = "ROTATED TEXT";
    turned.AutoSize = false;
    turned.Transparent = true;
    // Degree 900 turns the text inside a box 10 mm wide and 40 mm high.
    turned.Degree = 900;
    els.push_back(turned);
    auto disabled = placed(ElementKind::Shape, 80, 30, 10, 10);
    disabled.Brush.color = clRed;
    disabled.Enabled = false;
    els.push_back(disabled);

    const QImage img = LabelRenderer(layout).renderToImage(QueueRecord(), 254);
    EXPECT_TRUE(near(at(img, 15, 10), Qt::red));
    EXPECT_TRUE(near(at(img, 5.2, 10), Qt::blue));          // pen on the edge
    EXPECT_TRUE(near(at(img, 50, 10), QColor(0, 255, 0)));  // opaque background
    EXPECT_TRUE(near(at(img, 50, 5.1), Qt::black));         // frame line
    EXPECT_TRUE(near(at(img, 75, 10), Qt::white));          // transparent: nothing behind
    EXPECT_TRUE(near(at(img, 85, 35), Qt::white));          // disabled: not printed

    // The turned text runs down the narrow box: ink spans more height than width.
    int top = img.height(), bottom = 0, left = img.width(), right = 0;
    // The scan covers the turned box, 5 to 15 mm by 30 to 70 mm, with a 2 mm margin; dark pixels
    // widen the ink's bounding box.
    for (int y = 280; y < 720; ++y)
        for (int x = 30; x < 170; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_LT(top, bottom);
    EXPECT_GT(bottom - top, 3 * (right - left));
}

// Rows of a rendered image that hold ink between two columns.
int inkRows(const QImage& img, int fromX, int toX) {
    // A row counts once, as soon as one pixel in [fromX, toX) is darker than mid grey.
    int rows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(LabelRendererTest, WordWrapAutoStretchAndAutoSize) {
    LabelLayout layout = templateLayout();
    auto& els = layout.labelBand()->elements;
    els.clear();
    const std::vector<std::string> words = {"PSE QSL via bureau, TNX and 73 from Vienna"};
    auto memo = placed(ElementKind::Memo, 5, 5, 30, 5);  // one line high
    memo.Lines = words;
    memo.AutoSize = false;
    memo.Transparent = true;
    els.push_back(memo);
    auto stretched = memo;
    stretched.sizeLeft = 500;
    stretched.AutoStretch = true;
    els.push_back(stretched);
    auto single = memo;
    single.sizeLeft = 900;
    single.WordWrap = false;
    els.push_back(single);
    const QImage img = LabelRenderer(layout).renderToImage(QueueRecord(), 254);
    // The plain memo spans pixels 50 to 350 and is 50 pixels high, so at most 55 rows may hold
    // ink; the autostretched copy at 500 must show more than twice as many.
    const int clipped = inkRows(img, 50, 350), grown = inkRows(img, 500, 800);
    EXPECT_LE(clipped, 55);         // wrapped, but cut at the element's height
    EXPECT_GT(grown, 2 * clipped);  // autostretch shows every wrapped line
    // Without word wrap the text forms a single line, between 20 and 55 rows high.
    EXPECT_LE(inkRows(img, 900, 1200), 55);
    EXPECT_GT(inkRows(img, 900, 1200), 20);
    EXPECT_EQ(inkRows(img, 1201, 1400), 0);  // one line, cut at the box's right edge
    // Right-aligned autosize keeps the right edge.
    els.clear();
    // The box spans pixels 500 to 1100. Right alignment puts the last ink between 1080 and 1100,
    // and the short call starts right of 800.
    auto call = placed(ElementKind::Label, 50, 40, 60, 10);
    call.Caption = "DL1ABC";
    call.Alignment = taRightJustify;
    call.Transparent = true;
    els.push_back(call);
    const QImage right = LabelRenderer(layout).renderToImage(QueueRecord(), 254);
    int lastInk = 0, firstInk = right.width();
    for (int y = 400; y < 500; ++y)
        for (int x = 0; x < right.width(); ++x)
            if (qGray(right.pixel(x, y)) < 128) {
                firstInk = std::min(firstInk, x);
                lastInk = std::max(lastInk, x);
            }
    EXPECT_GT(lastInk, 1080);
    EXPECT_LE(lastInk, 1100);
    EXPECT_GT(firstInk, 800);
}

TEST_F(LabelRendererTest, FontMeasureFollowsTheZoom) {
    const FontTextMeasure m;
    const ReportFont f;
    // Doubling the zoom must at least nearly double the width (more than 1.9 times); at zoom 100
    // the default font is 14 to 17 pixels high.
    EXPECT_GT(m.width(f, "DL1ABC", 200), m.width(f, "DL1ABC", 100) * 19 / 10);
    EXPECT_GE(m.height(f, 100), 14);
    EXPECT_LE(m.height(f, 100), 17);
}

TEST_F(LabelRendererTest, PicturesInJpegBmpAndPng) {
    const QImage source = halfRedHalfBlue();
    const std::string jpeg = encodeJpeg(source);
    const std::string bmp = encodeWithQt(source, "BMP");
    const std::string png = encodeWithQt(source, "PNG");
    // The class name selects the decoder; each format must give back 32 by 16 pixels with red at x
    // 4 and blue at x 28.
    for (const auto& [cls, bytes] :
         {std::pair{"TJPEGImage", jpeg}, {"TBitmap", bmp}, {"TPngImage", png}}) {
        const QImage decoded = PictureDecoder::decode(cls, bytes);
        ASSERT_EQ(decoded.size(), source.size()) << cls;
        EXPECT_TRUE(near(decoded.pixel(4, 8), Qt::red)) << cls;
        EXPECT_TRUE(near(decoded.pixel(28, 8), Qt::blue)) << cls;
    }
    // Damaged pictures decode to nothing instead of failing the label.
    for (size_t cut = 0; cut < jpeg.size(); cut += 7)
        PictureDecoder::decode("TJPEGImage", jpeg.substr(0, cut));
    // Short invalid byte strings under either class give a null image.
    EXPECT_TRUE(PictureDecoder::decode("TJPEGImage", "\xFF\xD8garbage").isNull());
    EXPECT_TRUE(PictureDecoder::decode("TBitmap", "BMxx").isNull());

    LabelLayout layout = templateLayout();
    layout.labelBand()->elements.clear();
    // Stretched, the picture fills its box from 10 to 50 mm, so the red half reaches 15 mm and the
    // blue half 45 mm.
    auto stretched = placed(ElementKind::Image, 10, 10, 40, 20);
    stretched.PictureClass = "TJPEGImage";
    stretched.Picture = jpeg;
    stretched.Stretch = true;
    layout.labelBand()->elements.push_back(stretched);
    auto natural = placed(ElementKind::Image, 60, 10, 40, 20);
    natural.PictureClass = "TBitmap";
    natural.Picture = bmp;
    layout.labelBand()->elements.push_back(natural);
    const QImage img = LabelRenderer(layout).renderToImage(QueueRecord(), 254);
    EXPECT_TRUE(near(at(img, 15, 25), Qt::red));
    EXPECT_TRUE(near(at(img, 45, 25), Qt::blue));
    // 32 screen pixels are 8.5 mm: the unstretched bitmap ends there.
    EXPECT_TRUE(near(at(img, 62, 11), Qt::red));
    EXPECT_TRUE(near(at(img, 80, 11), Qt::white));
}

TEST_F(LabelRendererTest, PictureFilesAreReadOrRefused) {
    const kq::test::TempFolder dir;
    const std::string png = (dir / "logo.png").string();
    halfRedHalfBlue().save(QString::fromStdString(png));
    LayoutElement image = makeElement(ElementKind::Image);
    // loadFile reads the file into the element and sets its class and Filename.
    PictureDecoder::loadFile(png, image);
    EXPECT_EQ(image.PictureClass, "TPngImage");
    EXPECT_EQ(image.Filename, png);
    const std::string missing = (dir / "none.jpg").string();
    try {
        PictureDecoder::loadFile(missing, image);
        FAIL();
    } catch (const LabelsError& e) {
        EXPECT_EQ(e.userMessage(), "Imagefile " + missing + " not found!");
    }
    // A file that is not a picture throws as well, and leaves the element's class as before.
    const std::string text = (dir / "notes.txt").string();
    std::ofstream(text) << "not a picture";
    EXPECT_THROW(PictureDecoder::loadFile(text, image), LabelsError);
    EXPECT_EQ(image.PictureClass, "TPngImage");  // unchanged
}

TEST_F(LabelRendererTest, SheetPutsEachRecordOnItsLabel) {
    LabelLayout layout = templateLayout();
    layout.labelBand()->elements.clear();
    layout.labelBand()->Color = clRed;
    // StartAt 2 skips the first label position; fitBandToLabel then sizes the band to one label of
    // the two-column page.
    layout.Page.StartAt = 2;
    layout.Page.RightMargin = 0;
    layout.Page.setColumns(2);
    layout.fitBandToLabel();
    const auto placements = SheetPlacement::place(2, layout.Page);
    // At 1 px per mm, pixel coordinates on this 210 by 297 page read directly as millimetres.
    QImage page(210, 297, QImage::Format_RGB32);  // 1 px per mm
    page.fill(Qt::white);
    QPainter p(&page);
    // Two records fill positions 2 and 3, each painted in the band's red.
    LabelRenderer(layout).renderSheet(p, placements, {QueueRecord(), QueueRecord()}, 1.0);
    p.end();
    // Position 1 (top left) stays empty, positions 2 and 3 run down column 1.
    EXPECT_TRUE(near(page.pixel(50, 30), Qt::white));
    EXPECT_TRUE(near(page.pixel(50, 100), Qt::red));
    EXPECT_TRUE(near(page.pixel(50, 170), Qt::red));
    EXPECT_TRUE(near(page.pixel(150, 100), Qt::white));
}

}  // namespace
