#pragma once

#include <string>
#include <vector>

#include "dbase/TagDef.h"

namespace kq::dbase {

struct OpenOptions {
    std::string folder;    // may be empty when fileName is a full path
    std::string fileName;  // "mine.dbf"; a name without extension gets ".dbf"
    // Production index file name in the folder ("mine.mdx"). Empty: the
    // table's base name + ".mdx" when the table header says it has one.
    std::string indexFile;
    std::string activeTag;  // empty: physical record order
    bool exclusive = false;
    bool readOnly = false;
    // Tags the caller relies on. When the index is missing or damaged it is
    // rebuilt with these (plus any it still could read); missing ones are
    // added when the table is opened for writing.
    std::vector<TagDef> expectedTags;
    // Fields this handle treats as required on top of those the table was
    // created with (the log writer also requires BAND and MODE).
    std::vector<std::string> requiredFields;
};

}  // namespace kq::dbase
