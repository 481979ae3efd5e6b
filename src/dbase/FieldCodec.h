#pragma once

#include <string>
#include <string_view>

#include "dbase/FieldDef.h"

namespace kq::dbase {

// Turns a field's stored bytes into the text callers read, and text into
// stored bytes, for every field type the engine meets.
class FieldCodec {
  public:
    // fox and level7 decide what the letters I, B, T, @ and O mean.
    static std::string toText(const FieldDef& field, const char* raw, bool fox, bool level7);
    static bool isTrue(char stored) {
        return stored == 'T' || stored == 't' || stored == 'Y' || stored == 'y';
    }
    static bool isBlank(const FieldDef& field, const char* raw);
    // Writes value into raw (field width bytes); throws std::invalid_argument
    // with the reason when the value does not fit the field.
    static void fromText(const FieldDef& field, std::string_view value, char* raw);
    // "yyyymmdd" of a Julian day number, "" for day 0.
    static std::string julianToDate(long day);
};

}  // namespace kq::dbase
