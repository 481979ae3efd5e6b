#pragma once
// Writes the generic component tree back in the binary streaming format,
// each value with the tag it carries.

#include "labels/ByteWriter.h"
#include "labels/StreamValue.h"

namespace kq::labels {

class ComponentStreamWriter {
  public:
    explicit ComponentStreamWriter(ByteWriter& out) : out_(out) {}

    void writeStream(const StreamComponent& root);
    void writeComponent(const StreamComponent& c);
    void writeValue(const StreamValue& v);

  private:
    ByteWriter& out_;
};

}  // namespace kq::labels
