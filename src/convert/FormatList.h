#pragma once
// The list of log formats a conversion offers: for every format its display
// name, file extension, whether it can be read and written, whether it
// carries (or needs) the operator's own call, and which kind of import
// specification it needs. The reader/writer dispatch, the conversion wizard
// and kq7cli all read this one table.

#include <string>
#include <string_view>
#include <vector>

#include "convert/LogFormat.h"

namespace kq::convert {

enum class SpecificationKind { None, Text, Dbase };

struct FormatEntry {
    LogFormat format;
    std::string_view name;       // display name
    std::string_view extension;  // without the dot, as the format's files carry it
    bool readable;               // offered as input
    bool writable;               // offered as output
    bool ownCall;                // output needs the own call; an input carries one
    SpecificationKind specification;
    std::string_view fixedSpecificationName;  // dBase formats with a fixed specification
};

class FormatList {
  public:
    // Every entry in table order.
    static const std::vector<FormatEntry>& all();
    // The entry of a format; nullptr for a number that is not in the list.
    static const FormatEntry* find(LogFormat format);
    static const FormatEntry* find(int number);
    // Readable formats by display name (ignoring case), writable ones in
    // table order.
    static std::vector<const FormatEntry*> inputFormats();
    static std::vector<const FormatEntry*> outputFormats();

    // "name (format N)" for messages; the number alone when not listed.
    static std::string describe(LogFormat format);

    // The outputs whose fields and text options are chosen on the Fields
    // page, and the user-folder file that keeps that choice ("" for others).
    static bool hasFieldPage(LogFormat format);
    static std::string_view exportOptionFile(LogFormat format);

    // A file name with its extension replaced by (or given) the format's.
    static std::string withExtension(std::string_view fileName, LogFormat format);
    // Whether a file's extension is the format's, ignoring case.
    static bool hasExtension(std::string_view fileName, LogFormat format);
};

}  // namespace kq::convert
