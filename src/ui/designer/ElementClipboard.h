#pragma once
// Elements on the system clipboard in the layout file's element form: a
// band component stream holding copies of the chosen elements.

#include <QString>
#include <string>
#include <vector>

#include "labels/LabelLayout.h"

namespace kq::ui {

class ElementClipboard {
  public:
    static const QString kMimeType;
    static std::string toBytes(const labels::LabelBand& band, const std::vector<int>& indexes);
    // Throws LabelsError when the bytes are no element stream.
    static std::vector<labels::LayoutElement> fromBytes(const std::string& bytes,
                                                           double zoomPercent);
    static void copy(const labels::LabelBand& band, const std::vector<int>& indexes);
    // Empty when the clipboard holds no elements.
    static std::vector<labels::LayoutElement> paste(double zoomPercent);
};

}  // namespace kq::ui
