#pragma once
// Pictures of image elements: JPEG through libjpeg(-turbo), BMP and PNG
// through Qt. Pictures live inside the layout as their file bytes.

#include <QImage>
#include <string>

#include "labels/LayoutElement.h"

namespace kq::render {

class PictureDecoder {
  public:
    // A null image when the bytes are not a picture we can read.
    static QImage decode(const std::string& pictureClass, const std::string& bytes);
    static QImage decodeJpeg(const std::string& bytes);
    // Reads a picture file into the element (class by the file's signature).
    // Throws kq::labels::LabelsError "Imagefile <path> not found!" when missing
    // and a LabelsError naming the file when it is no picture.
    static void loadFile(const std::string& path, labels::LayoutElement& image);
};

}  // namespace kq::render
