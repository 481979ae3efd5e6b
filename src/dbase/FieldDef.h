#pragma once

#include <string>

namespace kq::dbase {

// Field types as callers see them. Foreign tables may carry any of these;
// the engine creates Character and Logical fields (and Numeric and Date
// fields for tools that need them).
enum class FieldType {
    Character,  // C
    Logical,    // L
    Numeric,    // N and F, read as text
    Date,       // D, read as "yyyymmdd"
    DateTime,   // FoxPro T, dBase 7 @, read as "yyyymmdd hh:mm:ss"
    Integer,    // FoxPro I, dBase 7 I and +, read as decimal text
    Double,     // FoxPro B, dBase 7 O, read as decimal text
    Currency,   // FoxPro Y, read as decimal text with four decimals
    Memo,       // M, G, B (dBase), P, W: block pointer only, read as empty text
    Other,      // anything else, read as raw bytes
};

struct FieldDef {
    std::string name;  // upper case, at most 10 characters (31 at level 7)
    FieldType type = FieldType::Character;
    int width = 0;  // bytes in the record
    int decimals = 0;
    bool required = false;  // posting an empty value is refused
    char typeLetter = 'C';  // the letter stored in the file

    // Bytes the field takes in a record the engine creates: logical and date
    // fields have a fixed size whatever width the caller gave.
    int storedWidth() const {
        return type == FieldType::Logical ? 1 : type == FieldType::Date ? 8 : width;
    }

    static FieldDef character(std::string name, int width, bool required = false) {
        return FieldDef{std::move(name), FieldType::Character, width, 0, required, 'C'};
    }
    static FieldDef logical(std::string name, bool required = false) {
        return FieldDef{std::move(name), FieldType::Logical, 1, 0, required, 'L'};
    }
    static FieldDef numeric(std::string name, int width, int decimals = 0, bool required = false) {
        return FieldDef{std::move(name), FieldType::Numeric, width, decimals, required, 'N'};
    }
    static FieldDef date(std::string name, bool required = false) {
        return FieldDef{std::move(name), FieldType::Date, 8, 0, required, 'D'};
    }
};

}  // namespace kq::dbase
