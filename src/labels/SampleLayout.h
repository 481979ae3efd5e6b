#pragma once
// The layout installed with the program (sample.kqd): a QSL label for the
// common A4 sheet of 3 x 8 labels of 70 x 37 mm, four QSO lines and a
// footer line.

#include "labels/TDesignQuickReport.h"

namespace kq::labels {

class SampleLayout {
  public:
    static TDesignQuickReport build();
};

}  // namespace kq::labels
