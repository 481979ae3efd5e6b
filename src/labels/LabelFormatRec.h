#pragma once
// One parsed line of the label formats catalogue; lengths in the layout's unit.

#include <cstdint>
#include <string>

namespace kq::labels {

struct LabelFormatRec {
    std::string name;
    double topMargin = 0;
    double leftMargin = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    double verticalPitch = 0;
    double horizontalPitch = 0;
    int paperSize = 9;
    bool landscape = false;
    double customWidth = 0;  // only for the paper codes P/PQ and M/MQ
    double customLength = 0;
};

}  // namespace kq::labels
