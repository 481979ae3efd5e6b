/*
 * Compiles a small Free Pascal program that calls ObjectBinaryToText. The test then saves the
 * template layout with a memo, a shape and an image added, cuts the band's component stream out of
 * the saved file and decodes it. The decoded text must contain each expected object and property
 * line, and exactly one object for the band plus one for each element. That shows the stream from
 * ComponentStreamWriter is readable by an independent reader of the format. The test is skipped
 * when fpc is not installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LayoutFixtures.h"
#include "labels/BandStreamMapper.h"
#include "labels/ByteWriter.h"
#include "labels/ComponentStreamWriter.h"
#include "labels/KqdFile.h"
#include "support/TempFolder.h"

using namespace kq::labels;
using namespace kq::labels::test;
namespace fs = std::filesystem;

namespace {

// A few lines of our own Pascal: Free Pascal's classes unit turns a binary
// component stream into its text form.
constexpr const char* kDecoder = R"(program decode;
{$mode objfpc}
uses Classes, SysUtils;
var
  input, output: TFileStream;
begin
  input := TFileStream.Create(ParamStr(1), fmOpenRead);
  output := TFileStream.Create(ParamStr(2), fmCreate);
  try
    ObjectBinaryToText(input, output);
  finally
    output.Free;
    input.Free;
  end;
end.
)";

using kq::test::readFile;

TEST(FpcInterop, BandStreamsOfASavedLayoutDecodeWithEveryElement) {
    // command -v returns nonzero when fpc is not on the path, and the test then skips instead of
    // failing.
    if (std::system("command -v fpc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Free Pascal (fpc) is not installed; install fp-compiler and fp-units-rtl";
    const kq::test::TempFolder folder;
    const fs::path& dir = folder.path();
    std::ofstream(dir / "decode.pas") << kDecoder;
    // Compiler output goes to fpc.log so that a failed build prints it in the assertion message.
    const std::string compile =
        "cd '" + dir.string() + "' && fpc -v0 -odecode decode.pas >fpc.log 2>&1";
    ASSERT_EQ(std::system(compile.c_str()), 0) << readFile(dir / "fpc.log");

    LabelLayout layout = templateLayout(2, 1);
    auto& els = layout.labelBand()->elements;
    LayoutElement memo = makeElement(ElementKind::Memo);
    memo.Name = "QRMemo1";
    memo.Lines = {"73 de OE3XYZ", "Vienna"};
    els.push_back(memo);
    LayoutElement shape = makeElement(ElementKind::Shape);
    shape.Name = "QRShape1";
    shape.Shape = qrsHorLine;
    shape.Pen.style = psDot;
    els.push_back(shape);
    LayoutElement image = makeElement(ElementKind::Image);
    image.Name = "QRImage1";
    image.PictureClass = "TJPEGImage";
    image.Picture = "\xff\xd8\xff\xd9";
    image.Stretch = true;
    els.push_back(image);
    KqdFile::save(layout, (dir / "layout.kqd").string());

    // The band stream as it stands in the saved file.
    const std::string file = readFile(dir / "layout.kqd");
    // The band is written again on its own; finding these bytes inside the saved file shows that
    // the file embeds the same stream, and that slice is what gets decoded.
    ByteWriter band;
    ComponentStreamWriter(band).writeStream(BandStreamMapper::toComponent(*layout.labelBand()));
    const size_t at = file.find(band.data());
    ASSERT_NE(at, std::string::npos);
    std::ofstream(dir / "band.bin", std::ios::binary) << file.substr(at, band.data().size());

    const std::string run = "cd '" + dir.string() + "' && ./decode band.bin band.txt";
    ASSERT_EQ(std::system(run.c_str()), 0);
    // In the text form a quote inside a string is doubled, so 'MYCALL+'' is the start of an
    // expression that holds a string literal.
    const std::string text = readFile(dir / "band.txt");
    // Class names as the layout files store them.
    for (const char* expected : {"object Detailband1: TQRDesignBand",
                                 "BandType = rbDetail",
                                 "BlockDelete = True",
                                 "object QRLabel1: TQRDesignLabel",
                                 "Caption = 'To Radio:'",
                                 "object QRDBText1: TQRDesignDBText",
                                 "DataField = 'MANAGER'",
                                 "Alignment = taRightJustify",
                                 "Font.Color = clBlue",
                                 "Font.Style = [fsBold]",
                                 "ParentFont = False",
                                 "FontSize = 14",
                                 "object QRExpr1: TQRDesignExpr",
                                 "Expression = 'MYCALL+''",
                                 "DataField = 'B_RSTS'",
                                 "DataField = 'FOOTER1'",
                                 "Size.Values = (",
                                 "Frame.DrawTop = False",
                                 "object QRMemo1: TQRDesignMemo",
                                 "Lines.Strings = (",
                                 "'73 de OE3XYZ'",
                                 "object QRShape1: TQRDesignShape",
                                 "Pen.Style = psDot",
                                 "Shape = qrsHorLine",
                                 "object QRImage1: TQRDesignImage",
                                 "Picture.Data = {",
                                 "Stretch = True"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Every element of the band appears once as an object.
    size_t objects = 0;
    // Searching again from p + 1 moves past the current match, so each "object " is counted once.
    for (size_t p = text.find("object "); p != std::string::npos; p = text.find("object ", p + 1))
        ++objects;
    EXPECT_EQ(objects, 1 + els.size());
}

}  // namespace
