#pragma once
// The layout installed with the program (sample.kqd): a QSL label for the
// common A4 sheet of 3 x 8 labels of 70 x 37 mm, four QSO lines and a
// footer line.

#include "labels/LabelLayout.h"

namespace kq::labels {

class SampleLayout {
  public:
    static LabelLayout build();
};

}  // namespace kq::labels
