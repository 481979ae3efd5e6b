/*
 * Parses a filter text into a list of conditions and tests raw records against all of them. A
 * small lexer supplies blank skipping, identifier words and literal symbols. The constructor loops
 * over conditions: an optional negation, a field name looked up in the given fields, then either a
 * comparison with a quoted text or nothing for a logical field, with "and" required between
 * conditions. matches reads each condition's bytes at its stored offset and width and rejects the
 * record at the first condition that fails.
 */
#include "dbase/RecordFilter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dbase/AsciiTextInternal.h"
#include "dbase/Error.h"

namespace kq::dbase {

namespace {

// Holds only a reference to the text, so the text must outlive the lexer.
struct Lexer {
    const std::string& text;
    std::size_t pos = 0;

    void skipBlanks() {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    bool atEnd() {
        skipBlanks();
        return pos >= text.size();
    }
    // Returns an empty string without moving when the next character is not a letter, digit or
    // underscore, which lets callers try a dotted symbol such as ".NOT." afterwards.
    std::string word() {
        skipBlanks();
        std::size_t b = pos;
        while (pos < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_'))
            ++pos;
        return text.substr(b, pos - b);
    }
    // On a mismatch pos stays where it was, so several symbols can be tried in turn.
    bool take(const char* symbol) {
        skipBlanks();
        std::size_t n = std::strlen(symbol);
        if (text.compare(pos, n, symbol) != 0) return false;
        pos += n;
        return true;
    }
};

}  // namespace

RecordFilter::RecordFilter(const std::string& text, const std::vector<FieldDef>& fields,
                           const std::vector<int>& offsets, const std::string& file) {
    auto fail = [&](const std::string& why) -> Error {
        return Error(file, "filter \"" + text + "\": " + why);
    };
    Lexer lex{text};
    // An empty or all-blank text leaves no conditions, and matches then accepts every record.
    if (lex.atEnd()) return;
    while (true) {
        Condition c;
        std::string name = detail::asciiUpper(lex.word());
        if (name == "NOT") {
            c.negate = true;
            name = detail::asciiUpper(lex.word());
        } else if (lex.take(".NOT.")) {
            c.negate = true;
            name = detail::asciiUpper(lex.word());
        }
        if (name.empty())
            throw fail("a field name is expected at position " + std::to_string(lex.pos + 1));
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const FieldDef& f) { return f.name == name; });
        if (it == fields.end()) throw fail("no field \"" + name + "\"");
        const auto i = static_cast<std::size_t>(it - fields.begin());
        // offsets is indexed in step with fields.
        c.offset = offsets[i];
        c.width = it->width;
        bool equal = lex.take("=");
        // The inequality spellings only set a flag that flips negate below, so "NOT X <> 'a'" ends
        // up as a plain equality.
        bool unequal = !equal && (lex.take("<>") || lex.take("#") || lex.take("!="));
        if (equal || unequal) {
            lex.skipBlanks();
            if (lex.pos >= text.size() || (text[lex.pos] != '\'' && text[lex.pos] != '"'))
                throw fail("a quoted text is expected after " + name);
            char quote = text[lex.pos++];
            // There is no escape: the value ends at the first matching quote, so it cannot contain
            // its own quote character.
            std::size_t close = text.find(quote, lex.pos);
            if (close == std::string::npos) throw fail("the quoted text is not closed");
            c.value = std::string(
                detail::trimRight(std::string_view(text).substr(lex.pos, close - lex.pos)));
            lex.pos = close + 1;
            if (unequal) c.negate = !c.negate;
        } else {
            if (it->type != FieldType::Logical)
                throw fail("field " + name + " is not logical and has no comparison");
            c.logical = true;
        }
        conditions_.push_back(std::move(c));
        if (lex.atEnd()) break;
        std::string joiner = detail::asciiUpper(lex.word());
        if (joiner.empty() && lex.take(".AND.")) joiner = "AND";
        // Any other joiner, such as "or", is rejected.
        if (joiner != "AND")
            throw fail("\"and\" is expected at position " + std::to_string(lex.pos + 1));
    }
}

bool RecordFilter::matches(const char* record) const {
    for (const auto& c : conditions_) {
        bool hit;
        if (c.logical) {
            char v = record[c.offset];
            // Only T, t, Y and y count as true; a blank or any other byte is false.
            hit = v == 'T' || v == 't' || v == 'Y' || v == 'y';
        } else {
            std::size_t len = static_cast<std::size_t>(c.width);
            while (len > 0 && record[c.offset + len - 1] == ' ') --len;
            // Trailing blanks are dropped on the record side as on the value side, so a width-5
            // field "AB   " matches 'AB'.
            hit = len == c.value.size() && std::memcmp(record + c.offset, c.value.data(), len) == 0;
        }
        // A condition fails when its hit equals negate, for example a negated condition whose text
        // matched.
        if (hit == c.negate) return false;
    }
    return true;
}

}  // namespace kq::dbase
