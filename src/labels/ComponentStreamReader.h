#pragma once
// Reads binary component streams ("TPF0" + one root component) into a
// generic tree. Every length is checked, nesting is capped and an unknown
// value tag is an error: nothing after it could be trusted.

#include <string_view>
#include <vector>

#include "labels/ByteReader.h"
#include "labels/StreamValue.h"

namespace kq::labels {

class ComponentStreamReader {
  public:
    explicit ComponentStreamReader(ByteReader& in) : in_(in) {}

    // "TPF0" and one component.
    StreamComponent readStream();
    // Streams until the closing 0 byte (the band list of a layout file).
    std::vector<StreamComponent> readStreamList();

  private:
    StreamComponent readComponent(int depth);
    StreamValue readValue(int depth);
    ByteReader& in_;
};

}  // namespace kq::labels
