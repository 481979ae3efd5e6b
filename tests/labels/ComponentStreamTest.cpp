/*
 * Checks the binary component-stream reader and writer against byte strings built by hand. hex and
 * sstr build raw bytes and length-prefixed short strings. parse reads one stream through
 * ComponentStreamReader and requires every byte to be consumed, and write serializes a
 * StreamComponent back through ComponentStreamWriter. The tests compare the parsed fields, then
 * require write(parse(bytes)) to give back the input exactly, so any tag or width the writer
 * chooses differently from the input shows as a byte mismatch. The last test feeds every prefix of
 * a valid stream, and several malformed streams, and expects LabelsError each time.
 */
#include <gtest/gtest.h>

#include "labels/ByteReader.h"
#include "labels/ByteWriter.h"
#include "labels/ComponentStreamReader.h"
#include "labels/ComponentStreamWriter.h"
#include "labels/LabelsError.h"

using namespace kq::labels;

namespace {

// Each int is narrowed to one char, so the values 0..255 give the raw byte; the name only reflects
// how callers spell the values.
std::string hex(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
// Puts the length in front as a single byte, so only strings of up to 255 bytes are built
// correctly this way; sstr("Height") gives byte 6 followed by the six letters.
std::string sstr(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

// The worked example of a band with one label, assembled byte by byte
// (TQRBand and TQRLabel: class names as stored in layout files).
std::string workedExample() {
    // A stream starts with the four-character signature, then the class name and the component
    // name, then property name and value pairs.
    std::string s = "TPF0" + sstr("TQRBand") + sstr("DetailBand1");
    // Tag 0x02 carries one signed byte; 0x28 is the 40 that the test checks through
    // find("height").
    s += sstr("Height") + hex({0x02, 0x28});
    // After tag 0x07 the value is itself a length-prefixed string, which the test reads back from
    // the bytes field.
    s += sstr("Color") + hex({0x07}) + sstr("clWhite");
    // Tag 0x01 opens a list, each item here is tag 0x05 followed by ten bytes, and the trailing
    // 0x00 closes the list; the two items read back near 105.8333 and 1899.708.
    s += sstr("Size.Values") +
         hex({0x01, 0x05, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xD3, 0x05, 0x40,
              0x05, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x76, 0xED, 0x09, 0x40, 0x00});
    s += sstr("BandType") + hex({0x07}) + sstr("rbDetail");
    // This zero ends the band's properties, and the child components follow until another zero.
    s += hex({0x00});
    s += sstr("TQRLabel") + sstr("QRLabel1");
    // Tag 0x03 is a little-endian 16-bit value: 0xCE + 0x02 × 256 = 718.
    s += sstr("Width") + hex({0x03, 0xCE, 0x02});
    s += sstr("Caption") + hex({0x06}) + sstr("Name:");
    // Tag 0x0B is a set: its names follow as short strings until a zero length byte.
    s += sstr("Font.Style") + hex({0x0B}) + sstr("fsBold") + sstr("fsItalic") + hex({0x00});
    // Tag 0x08 has no payload, and asBool reads it as false.
    s += sstr("ParentFont") + hex({0x08});
    // These three zeros end the label's properties, the label's children and the band's children.
    s += hex({0x00, 0x00, 0x00});
    return s;
}

// Fails the current test without throwing when bytes are left unread, so trailing bytes are caught
// in every test that uses it.
StreamComponent parse(const std::string& bytes) {
    ByteReader in(bytes);
    StreamComponent c = ComponentStreamReader(in).readStream();
    EXPECT_TRUE(in.atEnd());
    return c;
}

std::string write(const StreamComponent& c) {
    ByteWriter w;
    ComponentStreamWriter(w).writeStream(c);
    return w.data();
}

TEST(ComponentStream, WorkedExampleParsesAndWritesBackByteForByte) {
    const std::string bytes = workedExample();
    const StreamComponent band = parse(bytes);
    EXPECT_EQ(band.className, "TQRBand");
    EXPECT_EQ(band.name, "DetailBand1");
    ASSERT_EQ(band.properties.size(), 4u);
    // The lookup "height" finds the stored "Height", so find does not depend on letter case.
    EXPECT_EQ(band.find("height")->integer, 40);
    EXPECT_EQ(band.find("Color")->bytes, "clWhite");
    const StreamValue* size = band.find("Size.Values");
    ASSERT_EQ(size->items.size(), 2u);
    EXPECT_NEAR(*size->items[0].asReal(), 105.8333, 1e-4);
    EXPECT_NEAR(*size->items[1].asReal(), 1899.708, 1e-3);
    ASSERT_EQ(band.children.size(), 1u);
    const StreamComponent& label = band.children[0];
    EXPECT_EQ(label.name, "QRLabel1");
    EXPECT_EQ(label.find("Width")->integer, 718);
    EXPECT_EQ(*label.find("Caption")->asText(), "Name:");
    EXPECT_EQ(label.find("Font.Style")->names, (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_EQ(label.find("ParentFont")->asBool(), false);
    // Equality here shows the writer picked the same tags as the hand-built bytes, for example
    // Int8 for 40 and Int16 for 718.
    EXPECT_EQ(write(band), bytes);
}

TEST(ComponentStream, ValuesRoundTripWithTheirTags) {
    struct Case {
        const char* what;
        std::string payload;  // tag and payload
    };
    const Case cases[] = {
        {"empty set", hex({0x0B, 0x00})},
        {"empty string", hex({0x06, 0x00})},
        {"int8 127", hex({0x02, 0x7F})},
        {"int16 128", hex({0x03, 0x80, 0x00})},
        {"int8 -128", hex({0x02, 0x80})},
        {"int16 -129", hex({0x03, 0x7F, 0xFF})},
        {"int32 32768", hex({0x04, 0x00, 0x80, 0x00, 0x00})},
        {"int64", hex({0x13, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"binary", hex({0x0A, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xD8})},
        {"lstring", hex({0x0C, 0x01, 0x00, 0x00, 0x00, 'x'})},
        {"wstring", hex({0x12, 0x01, 0x00, 0x00, 0x00, 'x', 0x00})},
        {"utf8", hex({0x14, 0x01, 0x00, 0x00, 0x00, 'x'})},
        {"nil", hex({0x0D})},
        {"single", hex({0x0F, 0, 0, 0x80, 0x3F})},
        {"double", hex({0x15, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"currency", hex({0x10, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"date", hex({0x11, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"collection with order",
         hex({0x0E, 0x02, 0x05, 0x01, 0x01, 'A', 0x08, 0x00, 0x01, 0x00, 0x00})},
        {"list of strings", hex({0x01, 0x06, 0x01, 'a', 0x06, 0x00, 0x00})},
    };
    for (const auto& c : cases) {
        // Each case becomes the single property P of a component X of class TX, and the two
        // closing zeros end its property list and its child list.
        const std::string stream =
            "TPF0" + sstr("TX") + sstr("X") + sstr("P") + c.payload + hex({0, 0});
        EXPECT_EQ(write(parse(stream)), stream) << c.what;
    }
    // The writer picks the smallest integer tag and vaLString past 255 bytes.
    EXPECT_EQ(StreamValue::ofInteger(127).tag, ValueTag::Int8);
    EXPECT_EQ(StreamValue::ofInteger(128).tag, ValueTag::Int16);
    EXPECT_EQ(StreamValue::ofInteger(-32769).tag, ValueTag::Int32);
    EXPECT_EQ(StreamValue::ofString(std::string(256, 'a')).tag, ValueTag::LString);
    EXPECT_EQ(StreamValue::ofString(std::string(255, 'a')).tag, ValueTag::String);
    // asReal also accepts an integer tag, so the Int8 value 5 reads as 5.0.
    EXPECT_EQ(*parse("TPF0" + sstr("TX") + sstr("X") + sstr("P") + hex({0x02, 0x05, 0, 0}))
                   .properties[0]
                   .value.asReal(),
              5.0);
}

TEST(ComponentStream, FilerPrefixAndBandListAreKept) {
    // The 0xF3 byte before the class name is read as a prefix with filerFlags 3, and the Int8
    // after it as childPos 5; the writer must emit both again in the same place.
    const std::string prefixed =
        "TPF0" + hex({0xF3, 0x02, 0x05}) + sstr("TX") + sstr("A") + hex({0, 0});
    const StreamComponent c = parse(prefixed);
    EXPECT_EQ(c.filerFlags, 3);
    ASSERT_TRUE(c.childPos);
    EXPECT_EQ(c.childPos->integer, 5);
    EXPECT_EQ(write(c), prefixed);

    // readStreamList reads streams back to back until a lone zero byte, which here comes after two
    // streams.
    const std::string list = workedExample() + prefixed + hex({0x00});
    ByteReader in(list);
    EXPECT_EQ(ComponentStreamReader(in).readStreamList().size(), 2u);
    EXPECT_TRUE(in.atEnd());
}

TEST(ComponentStream, DamagedStreamsAreRefusedAtEveryTruncation) {
    const std::string bytes = workedExample();
    // Every proper prefix, the empty one included, must throw rather than return a partial
    // component.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ByteReader in(std::string_view(bytes).substr(0, n));
        EXPECT_THROW(ComponentStreamReader(in).readStream(), LabelsError) << "cut at " << n;
    }
    const std::string unknownTag = "TPF0" + sstr("TX") + sstr("X") + sstr("P") + hex({0x16, 0, 0});
    // This long string declares a length of 0x7FFFFFFF bytes while only two bytes follow it.
    const std::string longString =
        "TPF0" + sstr("TX") + sstr("X") + sstr("P") + hex({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0});
    // This wide string declares 0xFFFFFFFF characters with nothing behind them.
    const std::string hugeWide =
        "TPF0" + sstr("TX") + sstr("X") + sstr("P") + hex({0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
    std::string deep = "TPF0";
    // Each step opens a child of the previous component with an empty property list, and none of
    // them is ever closed.
    for (int i = 0; i < 200; ++i) deep += sstr("TX") + sstr("X") + hex({0});
    // The last input has the wrong signature.
    for (const auto& bad : {unknownTag, longString, hugeWide, deep, std::string("TPF1xx")}) {
        ByteReader in(bad);
        EXPECT_THROW(ComponentStreamReader(in).readStream(), LabelsError);
    }
}

}  // namespace
