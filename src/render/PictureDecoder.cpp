/*
 * Turns picture bytes kept in layout elements into QImages: JPEG through libjpeg, with its fatal
 * errors redirected into a longjmp back into decodeJpeg, BMP and PNG through Qt's loaders chosen
 * by the leading bytes, and icons by the stored class name alone. loadFile reads a whole file,
 * names its class from the same signatures, and stores it in the element only after decode accepts
 * it, so both agree on what counts as a picture.
 */
#include "render/PictureDecoder.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "labels/LabelsError.h"

namespace kq::render {

namespace {

// base must stay the first member: libjpeg hands back a pointer to it, and jpegErrorExit casts
// that pointer to the whole struct to reach jump.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default fatal-error handler; it never returns, but jumps to the setjmp in
// decodeJpeg, which destroys the decompressor and returns a null image.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(err->jump, 1);
}

// Discards libjpeg's warnings and messages so nothing is written out.
void jpegSilent(j_common_ptr) {}

bool startsWith(const std::string& s, const char* sig, size_t n) {
    return s.size() >= n && s.compare(0, n, sig, n) == 0;
}

}  // namespace

QImage PictureDecoder::decodeJpeg(const std::string& bytes) {
    // Fewer than 4 bytes cannot hold a JPEG header, so this returns a null image without calling
    // libjpeg.
    if (bytes.size() < 4) return {};
    jpeg_decompress_struct info;
    JpegErrorManager err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.output_message = jpegSilent;
    // Everything that must be freed after a longjmp lives outside this frame.
    QImage image;
    std::vector<JSAMPROW> rows;
    // setjmp returns nonzero only when jpegErrorExit jumps back, so any fatal error from header
    // reading to the last scanline ends here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    // Requests three bytes per pixel so libjpeg's rows match the Format_RGB888 rows written below,
    // whatever the source colour space.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width);
    const int h = static_cast<int>(info.output_height);
    // Refuses empty or huge pictures; for example 20000 x 6000 is 120 million pixels and is
    // refused, and the product is taken in long long so it cannot overflow int.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 100'000'000LL) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    image = QImage(w, h, QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        // libjpeg writes each scanline straight into the QImage's row, one row per call.
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

QImage PictureDecoder::decode(const std::string& pictureClass, const std::string& bytes) {
    // The JPEG signature goes to libjpeg whatever pictureClass says; pictureClass decides only for
    // bytes matching none of the three signatures, where "TIcon" tries the ICO loader and anything
    // else yields a null image.
    if (startsWith(bytes, "\xFF\xD8", 2)) return decodeJpeg(bytes);
    QImage image;
    const auto data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (startsWith(bytes, "BM", 2))
        image.loadFromData(data, "BMP");
    else if (startsWith(bytes, "\x89PNG", 4))
        image.loadFromData(data, "PNG");
    else if (pictureClass == "TIcon")
        image.loadFromData(data, "ICO");
    return image;
}

void PictureDecoder::loadFile(const std::string& path, labels::LayoutElement& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw labels::LabelsError(path + ": picture file not found",
                                  "Imagefile " + path + " not found!");
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    std::string cls;
    if (startsWith(bytes, "\xFF\xD8", 2))
        cls = "TJPEGImage";
    else if (startsWith(bytes, "BM", 2))
        cls = "TBitmap";
    else if (startsWith(bytes, "\x89PNG", 4))
        cls = "TPngImage";
    // Throws before any assignment, so a rejected file leaves the element unchanged.
    if (cls.empty() || decode(cls, bytes).isNull())
        throw labels::LabelsError(path + ": not a JPEG, BMP or PNG picture");
    image.PictureClass = cls;
    image.Picture = bytes;
    image.Filename = path;
}

}  // namespace kq::render
