#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbase/DbfFile.h"
#include "dbase/FileHandle.h"
#include "dbase/TagDef.h"

namespace kq::dbase {

// Writes a complete production index for a table in one pass: every tag's
// entries sorted and packed into full leaves, interior levels above them.
// This is what pack, regeneration and the repair of a bad index use.
class IndexBuilder {
  public:
    // Throws Error when a tag cannot be built (bad name or expression).
    static void checkTags(const std::vector<TagDef>& tags, const std::vector<FieldDef>& fields,
                          const std::vector<int>& offsets, const std::string& file);

    // Returns the number of records marked deleted.
    static std::uint32_t build(FileHandle& out, const DbfFile& table,
                               const std::vector<TagDef>& tags);
};

}  // namespace kq::dbase
