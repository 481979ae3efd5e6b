#pragma once
// Which characters the search toolbar's call fields take. Letters are made
// capitals first. The call-from field takes wildcards with limits that keep
// a pattern meaningful: "?" and "*" never together, one "*", and one blank
// that is never first (a trailing blank asks for the exact call).

#include <string_view>

namespace kq::logs {

class CallInputRule {
  public:
    static char toUpper(char c);
    // c is already upper case; current is the field's text before it.
    static bool acceptsCallFrom(std::string_view current, char c);
    // The call-to field, the manager search field and the manager field.
    static bool acceptsCall(char c);
};

}  // namespace kq::logs
