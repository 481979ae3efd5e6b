/*
 * Reads and writes a whole layout file as one byte string. toBytes writes the version, a 256-byte
 * title record, the fixed 913-byte settings block and its variable part, the script, the end tag,
 * then each band as a component stream and a closing 0 byte. fromBytes walks the tagged records
 * until the end tag, then reads the band streams and checks that nothing follows and that a label
 * band exists. Each page length read is kept with its raw 80-bit bytes in loadedLengths, so an
 * unchanged length is written back byte for byte. save writes through a temporary file and a .BAK
 * copy; load reads the file and passes it to fromBytes.
 */
#include "labels/KqdFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "labels/BandStreamMapper.h"
#include "labels/ByteReader.h"
#include "labels/ByteWriter.h"
#include "labels/ComponentStreamReader.h"
#include "labels/ComponentStreamWriter.h"
#include "labels/LabelsError.h"

namespace kq::labels {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kTagUserData = 58;
constexpr std::uint16_t kTagPrinterSetup = 102;
constexpr std::uint16_t kTagScript = 253;
constexpr std::uint16_t kTagTitle = 254;
constexpr std::uint16_t kTagSettings = 255;
constexpr std::uint16_t kTagEnd = 256;
constexpr std::uint16_t kTagDataSets = 257;
// The settings block has this fixed size; every offset below indexes into it.
constexpr std::uint16_t kSettingsSize = 913;
// When the settings block starts with this index, a data set name follows in the variable part.
constexpr std::uint16_t kNoOwnDataSet = 65535;

// The page lengths in the order of the settings block.
enum LengthField {
    // The order of these values indexes both kLengthOffsets and loadedLengths, so reordering them
    // changes which bytes each length uses.
    kBottom,
    kColumnSpace,
    kLeft,
    kLength,
    kRight,
    kTop,
    kWidth,
    kFooterSpace,
    kQsoSpace,
    kRowSpace,
    kLengthCount
};

// Little-endian, into bytes that must already exist: the buffers are sized up front and these
// helpers never grow them.
void putU16(std::string& b, size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}
void putU32(std::string& b, size_t at, std::uint32_t v) {
    putU16(b, at, static_cast<std::uint16_t>(v));
    putU16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}
// A length byte then up to 255 characters; the field spans 256 bytes and the buffer's size does
// not change.
void putShortString(std::string& b, size_t at, const std::string& s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    b[at] = static_cast<char>(n);
    b.replace(at + 1, n, s.substr(0, n));
}

// The page value in tenths of a millimetre for each LengthField; kRowSpace is reached through the
// default.
double pageLength(const PageSettings& p, int f) {
    switch (f) {
        case kBottom:
            return p.BottomMargin;
        case kColumnSpace:
            return p.ColumnSpace;
        case kLeft:
            return p.LeftMargin;
        case kLength:
            return p.length();
        case kRight:
            return p.RightMargin;
        case kTop:
            return p.TopMargin;
        case kWidth:
            return p.width();
        case kFooterSpace:
            return p.FooterLineSpace;
        case kQsoSpace:
            return p.QSOLineSpace;
        default:
            return p.RowSpace;
    }
}

// Each length takes 10 bytes; the gaps between them hold the columns at 24, orientation and paper
// at 56 and 57, the ruler at 68, footer lines at 89, QSO lines at 101 and rows at 113.
constexpr size_t kLengthOffsets[kLengthCount] = {14, 26, 36, 46, 58, 69, 79, 91, 103, 115};

// Reuses the bytes read from the file while the length in tenths is still the one loaded, so
// converting through the unit cannot alter an untouched value; otherwise converts the tenths into
// the stored unit.
Extended80 lengthBytes(const LabelLayout& r, int f) {
    const double tenths = pageLength(r.Page, f);
    if (f < static_cast<int>(r.loadedLengths.size()) && r.loadedLengths[f] &&
        r.loadedLengths[f]->tenths == tenths)
        return r.loadedLengths[f]->raw;
    return doubleToExtended(r.unitContext().tenthsToStored(tenths));
}

std::string settingsBlock(const LabelLayout& r) {
    // Zero-filled, so bytes this code never sets, such as 640 and 898, are written as 0.
    std::string b(kSettingsSize, '\0');
    const PageSettings& p = r.Page;
    putU16(b, 0, kNoOwnDataSet);
    putU32(b, 2, static_cast<std::uint32_t>(r.Frame.color));
    b[6] = r.Frame.drawBottom;
    b[7] = r.Frame.drawLeft;
    b[8] = r.Frame.drawRight;
    b[9] = r.Frame.drawTop;
    b[10] = static_cast<char>(r.Frame.style);
    putU16(b, 11, static_cast<std::uint16_t>(r.Frame.width));
    b[13] = static_cast<char>(r.Options);
    for (int f = 0; f < kLengthCount; ++f) {
        const Extended80 e = lengthBytes(r, f);
        b.replace(kLengthOffsets[f], 10, reinterpret_cast<const char*>(e.data()), 10);
    }
    putU16(b, 24, static_cast<std::uint16_t>(p.columns()));
    b[56] = static_cast<char>(p.orientation());
    b[57] = static_cast<char>(p.paperSize());
    b[68] = p.Ruler;
    putU16(b, 89, p.FooterLines);
    putU16(b, 101, p.QSOLines);
    putU16(b, 113, static_cast<std::uint16_t>(p.rows()));
    putShortString(b, 125, p.LabelName);
    putShortString(b, 381, p.LabelType);
    putU16(b, 637, r.Printer.copies);
    b[639] = static_cast<char>(r.Printer.duplex);
    b[641] = static_cast<char>(r.Printer.outputBin);
    putShortString(b, 642, r.ReportTitle);
    b[899] = r.SnapToGrid;
    b[900] = static_cast<char>(r.Units);
    putU32(b, 901, static_cast<std::uint32_t>(r.Zoom));
    putU32(b, 905, static_cast<std::uint32_t>(r.FirstLabel));
    putU32(b, 909, static_cast<std::uint32_t>(r.LabelCount));
    return b;
}

// Its order must match the variable part read at the end of readSettings. The font name is cut to
// 254 characters and one space appended, which the reader strips again; the pixel height is
// written but ignored when read.
void writeSettingsVariablePart(ByteWriter& w, const LabelLayout& r) {
    w.shortString(r.DataSetName);
    w.u16(static_cast<std::uint16_t>(r.Description.size()));
    for (const auto& line : r.Description) w.shortString(line);
    const ReportFont& f = r.Font;
    const std::string name = f.name.substr(0, 254) + " ";
    w.u32(static_cast<std::uint32_t>(f.color));
    w.u16(static_cast<std::uint16_t>(f.height()));
    w.u8(f.pitch);
    w.u16(static_cast<std::uint16_t>(f.size));
    w.u16(f.style);
    w.u8(static_cast<std::uint8_t>(name.size()));
    w.bytes(name);
    w.u8(f.charset);
    w.shortString(r.Hint);
    w.shortString(r.ComponentName);
}

// Reads a 256-byte field and returns the characters its length byte counts; the length is at most
// 255, so it stays inside the field.
std::string fixedString(ByteReader& in) {
    const std::string raw = in.bytes(256);
    return raw.substr(1, static_cast<unsigned char>(raw[0]));
}

void readSettings(ByteReader& in, LabelLayout& r) {
    // The fixed block is decoded from its own copy; the variable part is then read from the main
    // reader, which is left just past it.
    const std::string block = in.bytes(kSettingsSize);
    ByteReader b(block);
    const std::uint16_t dataSetIndex = b.u16();
    r.Frame.color = b.i32();
    r.Frame.drawBottom = b.u8();
    r.Frame.drawLeft = b.u8();
    r.Frame.drawRight = b.u8();
    r.Frame.drawTop = b.u8();
    r.Frame.style = b.u8();
    r.Frame.width = b.u16();
    r.Options = b.u8();

    // The unit comes first; the lengths are in it.
    const auto unitByte = static_cast<unsigned char>(block[900]);
    // Unit bytes above 4 fall back to unit 0.
    r.Units = static_cast<LengthUnit>(unitByte <= 4 ? unitByte : 0);
    ByteReader z(std::string_view(block).substr(901));
    const std::int32_t zoom = z.i32();
    // Zoom must lie in 1..10000; the band reader further down receives it.
    if (zoom < 1 || zoom > 10000)
        throw LabelsError("zoom " + std::to_string(zoom) + " out of range");
    r.Zoom = zoom;
    const auto orientation = block[56] == 1 ? Orientation::Landscape : Orientation::Portrait;
    const int paper = static_cast<unsigned char>(block[57]);
    // The characters unit depends on the orientation, so it is known before
    // the lengths are converted.
    r.Page.restoreExtent(paper, orientation, r.Page.width(), r.Page.length());
    UnitContext unit = r.unitContext();

    double tenths[kLengthCount];
    r.loadedLengths.assign(kLengthCount, std::nullopt);
    for (int f = 0; f < kLengthCount; ++f) {
        ByteReader e(std::string_view(block).substr(kLengthOffsets[f], 10));
        const Extended80 raw = e.extended();
        // A raw value that converts to NaN or infinity rejects the whole file.
        tenths[f] = unit.storedToTenths(extendedToDouble(raw));
        if (!std::isfinite(tenths[f])) throw LabelsError("page length is not a number");
        r.loadedLengths[f] = LabelLayout::LoadedLength{tenths[f], raw};
    }
    ByteReader rest(std::string_view(block).substr(24));
    const int columns = rest.u16();
    ByteReader rowCount(std::string_view(block).substr(113));
    // The row count is read here only for this check and read again below.
    if (columns > 999 || rowCount.u16() > 999) throw LabelsError("more than 999 columns or rows");
    PageSettings& p = r.Page;
    // Now with the file's width and length.
    p.restoreExtent(paper, orientation, tenths[kWidth], tenths[kLength]);
    p.BottomMargin = tenths[kBottom];
    p.ColumnSpace = tenths[kColumnSpace];
    p.LeftMargin = tenths[kLeft];
    p.RightMargin = tenths[kRight];
    p.TopMargin = tenths[kTop];
    p.FooterLineSpace = tenths[kFooterSpace];
    p.QSOLineSpace = tenths[kQsoSpace];
    p.RowSpace = tenths[kRowSpace];
    p.setColumns(columns);
    p.Ruler = block[68] != 0;
    ByteReader counts(std::string_view(block).substr(89));
    p.FooterLines = counts.u16();
    ByteReader q(std::string_view(block).substr(101));
    p.QSOLines = q.u16();
    ByteReader rows(std::string_view(block).substr(113));
    p.setRows(rows.u16());
    ByteReader names(std::string_view(block).substr(125));
    p.LabelName = fixedString(names);
    p.LabelType = fixedString(names);
    ByteReader printer(std::string_view(block).substr(637));
    r.Printer.copies = printer.u16();
    r.Printer.duplex = printer.u8();
    // Byte 640 is skipped.
    printer.u8();
    r.Printer.outputBin = printer.u8();
    r.ReportTitle = fixedString(printer);
    r.SnapToGrid = block[899] != 0;
    ByteReader labels(std::string_view(block).substr(905));
    r.FirstLabel = labels.i32();
    r.LabelCount = labels.i32();

    // Variable part.
    if (dataSetIndex == kNoOwnDataSet) r.DataSetName = in.shortString();
    r.Description.clear();
    const std::uint16_t lines = in.u16();
    for (int i = 0; i < lines; ++i) r.Description.push_back(in.shortString());
    ReportFont& f = r.Font;
    f.color = in.i32();
    // The pixel height written by the writer is read past.
    in.i16();  // pixel height: the point size below is authoritative
    f.pitch = in.u8();
    f.size = in.i16();
    // Sizes beyond ±1638 reject the file.
    if (f.size < -1638 || f.size > 1638) throw LabelsError("report font size out of range");
    f.style = in.u16();
    std::string name = in.bytes(in.u8());
    // Drops the one space the writer appends.
    if (!name.empty() && name.back() == ' ') name.pop_back();
    f.name = name;
    f.charset = in.u8();
    r.Hint = in.shortString();
    r.ComponentName = in.shortString();
}

}  // namespace

std::string KqdFile::toBytes(const LabelLayout& r) {
    ByteWriter w;
    w.u16(kVersion);
    w.u16(kTagTitle);
    // The title record is always 256 bytes; the reader skips any other length.
    w.u16(256);
    std::string title(256, '\0');
    putShortString(title, 0, r.ReportTitle);
    w.bytes(title);
    w.u16(kTagSettings);
    w.u16(kSettingsSize);
    w.bytes(settingsBlock(r));
    writeSettingsVariablePart(w, r);
    w.u16(kTagScript);
    w.u32(static_cast<std::uint32_t>(r.Script.size()));
    w.bytes(r.Script);
    w.u16(kTagEnd);
    ComponentStreamWriter cw(w);
    // The bands go in list order and fromBytes reads them back in that order.
    for (const auto& band : r.bands) cw.writeStream(BandStreamMapper::toComponent(band));
    // The 0 byte closes the band list.
    w.u8(0);
    return w.data();
}

LabelLayout KqdFile::fromBytes(const std::string& bytes, const std::string& fileName) {
    // Errors carry the file name, or "layout" when none is given.
    const std::string where = fileName.empty() ? "layout" : fileName;
    try {
        ByteReader in(bytes);
        const std::uint16_t version = in.u16();
        if (version != kVersion)
            throw LabelsError("version " + std::to_string(version) + " is not " +
                              std::to_string(kVersion));
        LabelLayout r;
        // The band list holds only the bands read from the file.
        r.bands.clear();
        bool sawSettings = false;
        for (bool done = false; !done;) {
            const std::uint16_t tag = in.u16();
            switch (tag) {
                case kTagTitle: {
                    const std::uint16_t length = in.u16();
                    // A title record of another length is skipped, and the title comes from the
                    // settings record; of the title and settings records, whichever comes later
                    // sets ReportTitle.
                    if (length != 256) {
                        in.skip(length);  // unexpected content: skipped by its length
                        break;
                    }
                    r.ReportTitle = fixedString(in);
                    break;
                }
                // Known records that the layout does not use are skipped by their 16-bit length.
                case kTagUserData:
                case kTagPrinterSetup:
                case kTagDataSets:
                    in.skip(in.u16());
                    break;
                case kTagSettings:
                    if (in.u16() != kSettingsSize)
                        throw LabelsError("report settings of wrong size");
                    readSettings(in, r);
                    sawSettings = true;
                    break;
                case kTagScript:
                    // The script length is 32-bit, unlike the other records.
                    r.Script = in.bytes(in.u32());
                    break;
                case kTagEnd:
                    done = true;
                    break;
                default:
                    // An unknown tag has no known length to skip by, so the file is rejected.
                    throw LabelsError("unknown record tag " + std::to_string(tag));
            }
        }
        // The page, font and zoom come only from the settings record, so it is required.
        if (!sawSettings) throw LabelsError("report settings missing");
        ComponentStreamReader cr(in);
        for (const auto& c : cr.readStreamList())
            r.bands.push_back(BandStreamMapper::fromComponent(c, r.Zoom));
        if (!in.atEnd()) throw LabelsError("data after the band list");
        if (!r.labelBand()) throw LabelsError("no label band");
        // Data fields are bound to the print queue again and show their field.
        for (auto& band : r.bands)
            for (auto& e : band.elements)
                if (e.kind == ElementKind::DBText && e.Caption.empty()) e.Caption = e.DataField;
        return r;
    } catch (const LabelsError& e) {
        // Only LabelsError is caught; the rethrown error keeps the technical text and gives the
        // user "Error in report file!".
        throw LabelsError(where + ": " + e.what(), "Error in report file!");
    }
}

void KqdFile::save(const LabelLayout& layout, const std::string& path) {
    // The bytes are built before any file is touched, so an error in building leaves the disk
    // unchanged.
    const std::string bytes = toBytes(layout);
    const std::string failed = "Error writing " + path + "!";
    std::error_code ec;
    const fs::path target(path);
    // The temporary file sits beside the target, as "<path>.tmp".
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw LabelsError(path + ": cannot create the layout file", failed);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush comes before the state check so that a failed write is caught while the old
        // file is still in place.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            throw LabelsError(path + ": writing the layout failed", failed);
        }
    }
    // Step order: new content in the temporary file, any older .BAK removed, the current file
    // renamed to .BAK, then the temporary file renamed to the target.
    if (fs::exists(target, ec)) {
        fs::path backup = target;
        // "labels.kqd" keeps its previous content as "labels.BAK".
        backup.replace_extension(".BAK");
        fs::remove(backup, ec);
        fs::rename(target, backup, ec);
        if (ec) {
            fs::remove(temp, ec);
            throw LabelsError(path + ": cannot keep the previous version as .BAK", failed);
        }
    }
    // On failure the temporary file is removed and the error thrown.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw LabelsError(path + ": cannot put the new layout in place", failed);
    }
}

LabelLayout KqdFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A directory path is reported as not found too.
    if (!in || fs::is_directory(path))
        throw LabelsError(path + ": not found", "Report file " + path + " not found!");
    // The whole file is read into memory, since fromBytes decodes a complete byte string.
    std::ostringstream s;
    s << in.rdbuf();
    return fromBytes(s.str(), path);
}

}  // namespace kq::labels
