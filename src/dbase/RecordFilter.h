#pragma once

#include <string>
#include <vector>

#include "dbase/FieldDef.h"

namespace kq::dbase {

// A filter text: conditions joined by "and"; each is a field compared with
// "=" or "<>" to a quoted text (trailing blanks ignored on both sides), or a
// logical field standing alone (true passes), optionally preceded by "not".
class RecordFilter {
  public:
    RecordFilter() = default;
    RecordFilter(const std::string& text, const std::vector<FieldDef>& fields,
                 const std::vector<int>& offsets, const std::string& file);

    bool empty() const { return conditions_.empty(); }
    bool matches(const char* record) const;

  private:
    struct Condition {
        int offset = 0;
        int width = 0;
        bool logical = false;
        bool negate = false;
        std::string value;  // right-trimmed
    };
    std::vector<Condition> conditions_;
};

}  // namespace kq::dbase
