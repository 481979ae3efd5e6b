#pragma once

#include <string>
#include <vector>

#include "dbase/FieldDef.h"

namespace kq::dbase {

// A tag's key expression: one character field, or character fields joined
// with "+". The key is the fields' stored bytes laid end to end.
class KeyExpression {
  public:
    // Throws Error naming file when the text is not such an expression.
    KeyExpression(const std::string& text, const std::vector<FieldDef>& fields,
                  const std::vector<int>& offsets, const std::string& file);

    int length() const { return length_; }
    void build(const char* record, char* key) const;
    std::string build(const char* record) const;
    // The single field the key consists of, or "" for a joined expression.
    std::string singleField() const;

  private:
    struct Part {
        std::string field;
        int offset;
        int width;
    };
    std::vector<Part> parts_;
    int length_ = 0;
};

}  // namespace kq::dbase
