#pragma once
// Maps the label band and its elements to component-stream trees and back:
// the published properties in streaming order, only those that differ from
// their defaults, pictures inside the stream.

#include "labels/StreamValue.h"
#include "labels/LabelBand.h"

namespace kq::labels {

class BandStreamMapper {
  public:
    static StreamComponent toComponent(const LabelBand& band);
    // Unknown properties and classes are skipped; pixel values are taken
    // from Size.Values at the layout's zoom when present. Throws LabelsError
    // when the tree is not a band.
    static LabelBand fromComponent(const StreamComponent& c, double zoomPercent);
};

}  // namespace kq::labels
