#pragma once

#include <string>

namespace kq::dbase {

// One tag of a production index. The expression is a field name or
// character fields joined with "+" ("DATE+TIME"); the key is the fields'
// blank-padded bytes laid end to end.
struct TagDef {
    std::string name;        // upper case, at most 10 characters
    std::string expression;  // stored in the index as written here
    bool descending = false;
    bool unique = false;  // dBase meaning: only the first record of a key is indexed

    static TagDef field(std::string fieldName) {
        return TagDef{fieldName, fieldName, false, false};
    }
    static TagDef onExpression(std::string tagName, std::string expression) {
        return TagDef{std::move(tagName), std::move(expression), false, false};
    }
};

}  // namespace kq::dbase
