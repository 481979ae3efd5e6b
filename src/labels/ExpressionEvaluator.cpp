/*
 * Evaluates label expressions in three passes. Lexer turns the text into tokens, Parser builds a
 * tree of Node objects by recursive descent, and Evaluator walks that tree, getting field text
 * through the QueueRecord callback and the date and time through ExprClock. Values are numbers,
 * text or booleans held in ExprValue. Every failure, from a stray character to a division by zero,
 * throws LabelsError quoting the expression; printedText turns that into empty text and validate
 * turns it into a warning.
 */
#include "labels/ExpressionEvaluator.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "labels/LabelsError.h"
#include "labels/TextUtil.h"

namespace kq::labels {

namespace {

enum class Tok { End, Number, String, Ident, Op, LParen, RParen, Comma };

struct Token {
    Tok kind;
    std::string text;
    double number = 0;
};

// Keeps a reference to the source text, so the string must outlive run(); i_ is the scan position.
class Lexer {
  public:
    explicit Lexer(const std::string& s) : s_(s) {}
    std::vector<Token> run() {
        std::vector<Token> out;
        while (true) {
            while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) <= ' ') ++i_;
            if (i_ >= s_.size()) break;
            const char c = s_[i_];
            // Text constants use single quotes, and a doubled quote stands for one quote, so
            // 'It''s' becomes It's.
            if (c == '\'') {
                std::string text;
                for (++i_;; ++i_) {
                    if (i_ >= s_.size()) fail("unterminated text constant");
                    if (s_[i_] == '\'') {
                        if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
                            text += '\'';
                            ++i_;
                            continue;
                        }
                        ++i_;
                        break;
                    }
                    text += s_[i_];
                }
                out.push_back({Tok::String, text});
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '.' && i_ + 1 < s_.size() &&
                        std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
                const size_t start = i_;
                // Digits and dots are gathered first and strtod must use all of them, so 1.5
                // passes but 1.2.3 fails as a bad number.
                while (i_ < s_.size() &&
                       (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
                    ++i_;
                const std::string text = s_.substr(start, i_ - start);
                char* end = nullptr;
                const double v = std::strtod(text.c_str(), &end);
                if (*end != '\0') fail("bad number " + text);
                out.push_back({Tok::Number, text, v});
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                const size_t start = i_;
                // Dots belong to identifiers, so a qualified field such as Q.NAME stays one token;
                // the evaluator later keeps only the part after the last dot.
                while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) ||
                                          s_[i_] == '_' || s_[i_] == '.'))
                    ++i_;
                out.push_back({Tok::Ident, s_.substr(start, i_ - start)});
            } else if (c == '(') {
                out.push_back({Tok::LParen, "("});
                ++i_;
            } else if (c == ')') {
                out.push_back({Tok::RParen, ")"});
                ++i_;
            } else if (c == ',') {
                out.push_back({Tok::Comma, ","});
                ++i_;
            } else if (c == '<' || c == '>') {
                std::string op(1, c);
                ++i_;
                // The two-character operators are <=, >= and <>; a lone < or > stays a single
                // character.
                if (i_ < s_.size() && (s_[i_] == '=' || (c == '<' && s_[i_] == '>')))
                    op += s_[i_++];
                out.push_back({Tok::Op, op});
            } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '=') {
                out.push_back({Tok::Op, std::string(1, c)});
                ++i_;
            } else {
                fail(std::string("unexpected character '") + c + "'");
            }
        }
        // Far more than a label holds; keeps evaluation shallow.
        if (out.size() > 2000) fail("expression too long");
        // The End token lets the parser peek past the last real token without checking bounds.
        out.push_back({Tok::End, ""});
        return out;
    }

  private:
    [[noreturn]] void fail(const std::string& what) {
        throw LabelsError("expression \"" + s_ + "\": " + what);
    }
    const std::string& s_;
    size_t i_ = 0;
};

// Const uses value, while Field and Call use name. Unary has one child, Binary has two, and Call
// has one child per argument.
struct Node {
    enum Kind { Const, Field, Unary, Binary, Call } kind;
    ExprValue value;
    std::string name;  // field, operator or function
    std::vector<std::unique_ptr<Node>> args;
};
using NodePtr = std::unique_ptr<Node>;

// Precedence runs from loosest to tightest as OR, AND, NOT, a single comparison, + and -, * and /,
// unary minus, then primary. The levels call each other in that order.
class Parser {
  public:
    Parser(const std::string& source, std::vector<Token> tokens)
        : source_(source), t_(std::move(tokens)) {}

    NodePtr parse() {
        NodePtr n = orExpr();
        // Tokens left over after a complete expression, such as the second number in 1 2, are an
        // error.
        if (peek().kind != Tok::End) fail("unexpected '" + peek().text + "'");
        return n;
    }

  private:
    const Token& peek() const { return t_[i_]; }
    bool isKeyword(const char* k) const {
        return peek().kind == Tok::Ident && equalsIgnoreCase(peek().text, k);
    }
    bool isOp(const char* op) const { return peek().kind == Tok::Op && peek().text == op; }
    [[noreturn]] void fail(const std::string& what) const {
        throw LabelsError("expression \"" + source_ + "\": " + what);
    }
    static NodePtr binary(std::string op, NodePtr a, NodePtr b) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->name = std::move(op);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    NodePtr orExpr() {
        NodePtr n = andExpr();
        // OR and AND are keywords matched without regard to case, and they group to the left.
        while (isKeyword("OR")) {
            ++i_;
            n = binary("OR", std::move(n), andExpr());
        }
        return n;
    }
    NodePtr andExpr() {
        NodePtr n = notExpr();
        while (isKeyword("AND")) {
            ++i_;
            n = binary("AND", std::move(n), notExpr());
        }
        return n;
    }
    NodePtr notExpr() {
        const Depth guard(*this);
        if (isKeyword("NOT")) {
            ++i_;
            auto n = std::make_unique<Node>();
            n->kind = Node::Unary;
            n->name = "NOT";
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }
    NodePtr comparison() {
        NodePtr n = additive();
        // Only one comparison is taken, so a = b = c stops at the second = with an
        // unexpected-token error. The lexer returns <= as one token, so the order of this list
        // does not matter.
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
            if (isOp(op)) {
                ++i_;
                return binary(op, std::move(n), additive());
            }
        return n;
    }
    NodePtr additive() {
        NodePtr n = term();
        while (isOp("+") || isOp("-")) {
            // The operator text is copied before i_ moves on. Chains group to the left, so 8 - 3 -
            // 1 is (8 - 3) - 1.
            std::string op = t_[i_++].text;
            n = binary(op, std::move(n), term());
        }
        return n;
    }
    NodePtr term() {
        NodePtr n = unary();
        while (isOp("*") || isOp("/")) {
            std::string op = t_[i_++].text;
            n = binary(op, std::move(n), unary());
        }
        return n;
    }
    NodePtr unary() {
        const Depth guard(*this);
        if (isOp("-")) {
            ++i_;
            auto n = std::make_unique<Node>();
            n->kind = Node::Unary;
            n->name = "-";
            n->args.push_back(unary());
            return n;
        }
        return primary();
    }
    // Nesting deeper than any label needs is refused before it can exhaust the stack.
    struct Depth {
        // Only notExpr, unary and primary count levels, and every cycle of recursion passes
        // through at least one of them. The destructor gives the level back both on return and
        // when fail throws.
        explicit Depth(Parser& p) : parser(p) {
            if (++parser.depth_ > 200) parser.fail("expression nested too deeply");
        }
        ~Depth() { --parser.depth_; }
        Parser& parser;
    };

    NodePtr primary() {
        const Depth guard(*this);
        const Token tok = peek();
        auto n = std::make_unique<Node>();
        switch (tok.kind) {
            case Tok::Number:
                ++i_;
                n->kind = Node::Const;
                n->value = tok.number;
                return n;
            case Tok::String:
                ++i_;
                n->kind = Node::Const;
                n->value = tok.text;
                return n;
            case Tok::LParen: {
                ++i_;
                NodePtr inner = orExpr();
                if (peek().kind != Tok::RParen) fail("missing ')'");
                ++i_;
                return inner;
            }
            case Tok::Ident:
                ++i_;
                // TRUE and FALSE in any case are constants, so they can never be read as fields.
                if (equalsIgnoreCase(tok.text, "TRUE") || equalsIgnoreCase(tok.text, "FALSE")) {
                    n->kind = Node::Const;
                    n->value = equalsIgnoreCase(tok.text, "TRUE");
                    return n;
                }
                if (peek().kind == Tok::LParen) {
                    ++i_;
                    n->kind = Node::Call;
                    // Function names are stored upper-cased, so copy( and COPY( reach the same
                    // branch in Evaluator::call.
                    n->name = toUpperAscii(tok.text);
                    if (peek().kind != Tok::RParen) {
                        n->args.push_back(orExpr());
                        while (peek().kind == Tok::Comma) {
                            ++i_;
                            n->args.push_back(orExpr());
                        }
                    }
                    if (peek().kind != Tok::RParen) fail("missing ')' after arguments");
                    ++i_;
                    return n;
                }
                // DATE and TIME may stand without parentheses.
                if (equalsIgnoreCase(tok.text, "DATE") || equalsIgnoreCase(tok.text, "TIME")) {
                    n->kind = Node::Call;
                    n->name = toUpperAscii(tok.text);
                    return n;
                }
                // Any other identifier becomes a field reference, which is checked only when it is
                // evaluated.
                n->kind = Node::Field;
                n->name = tok.text;
                return n;
            default:
                fail(tok.kind == Tok::End ? "unexpected end" : "unexpected '" + tok.text + "'");
        }
    }

    const std::string& source_;
    std::vector<Token> t_;
    size_t i_ = 0;
    int depth_ = 0;
};

// Formats the local time with strftime; the callers' formats fit well within the 32-byte buffer.
std::string clockText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// Holds references to the source, the record callback and the clock, so it must not outlive
// evaluate().
class Evaluator {
  public:
    Evaluator(const std::string& source, const QueueRecord& record, const ExprClock& clock)
        : source_(source), record_(record), clock_(clock) {}

    ExprValue eval(const Node& n) {
        switch (n.kind) {
            case Node::Const:
                return n.value;
            case Node::Field:
                return field(n.name);
            case Node::Unary:
                if (n.name == "NOT") return !asBool(eval(*n.args[0]));
                return -asNumber(eval(*n.args[0]));
            case Node::Binary:
                return binary(n);
            case Node::Call:
                return call(n);
        }
        return std::string();
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw LabelsError("expression \"" + source_ + "\": " + what);
    }

    ExprValue field(const std::string& name) {
        std::string fieldName = name;
        // Only the part after the last dot names the field, so Q.NAME looks up NAME.
        if (auto dot = fieldName.rfind('.'); dot != std::string::npos)
            fieldName = fieldName.substr(dot + 1);
        const std::string stored = queueFieldName(fieldName);
        // An empty result from queueFieldName means the name is not a queue field.
        if (stored.empty()) fail("unknown field " + name);
        // Without a record callback, every field reads as empty text. Trailing spaces are stripped
        // from whatever the callback returns.
        std::string v = record_ ? record_(stored) : std::string();
        while (!v.empty() && v.back() == ' ') v.pop_back();
        return v;
    }

    double asNumber(const ExprValue& v) const {
        if (auto d = std::get_if<double>(&v)) return *d;
        if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
        // Text counts as a number only if strtod uses all of it after trimming: ' 12 ' gives 12,
        // while '12a' and '' fail.
        const std::string s = trim(std::get<std::string>(v));
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0') fail("'" + s + "' is not a number");
        return d;
    }
    bool asBool(const ExprValue& v) const {
        // Only booleans are conditions; the text True or the number 1 is an error.
        if (auto b = std::get_if<bool>(&v)) return *b;
        fail("a condition must be true or false");
    }
    std::string asText(const ExprValue& v) const { return ExpressionEvaluator::toText(v); }

    ExprValue binary(const Node& n) {
        const std::string& op = n.name;
        // C++ && and || stop early, so once the left side decides, the right side is not evaluated
        // and its errors never arise.
        if (op == "AND") return asBool(eval(*n.args[0])) && asBool(eval(*n.args[1]));
        if (op == "OR") return asBool(eval(*n.args[0])) || asBool(eval(*n.args[1]));
        const ExprValue a = eval(*n.args[0]);
        const ExprValue b = eval(*n.args[1]);
        const bool numbers = std::holds_alternative<double>(a) && std::holds_alternative<double>(b);
        // Addition needs two numbers; otherwise both sides become text and are joined. Field
        // values are text, so a field holding 5 plus 1 gives 51.
        if (op == "+") {
            if (numbers) return std::get<double>(a) + std::get<double>(b);
            return asText(a) + asText(b);
        }
        if (op == "-") return asNumber(a) - asNumber(b);
        if (op == "*") return asNumber(a) * asNumber(b);
        if (op == "/") {
            const double d = asNumber(b);
            if (d == 0) fail("division by zero");
            return asNumber(a) / d;
        }
        // Unless both sides are numbers, the comparison is byte by byte on the text, where '10' <
        // '9' is true.
        int cmp;
        if (numbers) {
            const double x = std::get<double>(a), y = std::get<double>(b);
            cmp = x < y ? -1 : x > y ? 1 : 0;
        } else {
            const std::string x = asText(a), y = asText(b);
            cmp = x < y ? -1 : x > y ? 1 : 0;
        }
        if (op == "=") return cmp == 0;
        if (op == "<>") return cmp != 0;
        if (op == "<") return cmp < 0;
        if (op == ">") return cmp > 0;
        if (op == "<=") return cmp <= 0;
        return cmp >= 0;
    }

    void arity(const Node& n, size_t count) const {
        if (n.args.size() != count)
            fail(n.name + " takes " + std::to_string(count) + " argument(s)");
    }

    ExprValue call(const Node& n) {
        const std::string& f = n.name;
        // IF evaluates its condition and then only the chosen branch; every other function
        // evaluates all its arguments first.
        if (f == "IF") {
            arity(n, 3);
            return asBool(eval(*n.args[0])) ? eval(*n.args[1]) : eval(*n.args[2]);
        }
        std::vector<ExprValue> a;
        for (const auto& arg : n.args) a.push_back(eval(*arg));
        if (f == "COPY") {
            arity(n, 3);
            const std::string s = asText(a[0]);
            const long start = std::lround(asNumber(a[1]));
            const long count = std::lround(asNumber(a[2]));
            // Start is 1-based and substr limits the count. COPY('ABCDE', 2, 3) gives BCD,
            // COPY('ABC', 3, 9) gives C, and a start past the end gives empty text.
            if (start < 1 || count <= 0 || static_cast<size_t>(start) > s.size())
                return std::string();
            return s.substr(start - 1, count);
        }
        if (f == "UPPER") {
            arity(n, 1);
            return toUpperAscii(asText(a[0]));
        }
        if (f == "LOWER") {
            arity(n, 1);
            return toLowerAscii(asText(a[0]));
        }
        if (f == "PRETTY") {
            arity(n, 1);
            std::string s = toLowerAscii(asText(a[0]));
            // Lower-cases everything, then upper-cases the first byte, so 'hELLO' gives Hello.
            if (!s.empty()) s[0] = toUpperAscii(s.substr(0, 1))[0];
            return s;
        }
        if (f == "TRIM") {
            arity(n, 1);
            return trim(asText(a[0]));
        }
        if (f == "STR") {
            arity(n, 1);
            // The argument becomes a number first and is then printed by toText, so STR('7.50')
            // gives 7.5.
            return asText(asNumber(a[0]));
        }
        if (f == "LENGTH") {
            arity(n, 1);
            // Counts bytes, not characters.
            return static_cast<double>(asText(a[0]).size());
        }
        if (f == "INT") {
            arity(n, 1);
            // Truncates toward zero, so INT(-2.7) is -2.
            return std::trunc(asNumber(a[0]));
        }
        if (f == "DATE") {
            arity(n, 0);
            // An injected clock function takes precedence, which lets output be fixed; otherwise
            // the local date is formatted as day.month.year.
            return clock_.date ? clock_.date() : clockText("%d.%m.%Y");
        }
        if (f == "TIME") {
            arity(n, 0);
            return clock_.time ? clock_.time() : clockText("%H:%M:%S");
        }
        if (f == "FORMATNUMERIC") {
            arity(n, 2);
            return formatNumeric(asText(a[0]), asNumber(a[1]));
        }
        fail("unknown function " + f);
    }

    // Masks of the form "0.00", "#,##0.0", "000": digits after the point
    // fix the decimals, zeros before it the minimum width.
    static std::string formatNumeric(const std::string& mask, double v) {
        // For mask '#,##0.00' and -1234.5: point is 5, decimals is 2, the one zero before the
        // point gives minDigits 1, and grouping is on. If the fixed text is 1234.50, intPart 1234
        // becomes 1,234, frac is .50, and the sign gives -1,234.50.
        const size_t point = mask.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
        int minDigits = 0;
        for (size_t i = 0; i < (point == std::string::npos ? mask.size() : point); ++i)
            if (mask[i] == '0') ++minDigits;
        const bool grouping = mask.find(',') != std::string::npos;
        std::string s = formatFixed(std::fabs(v), decimals, '.');
        std::string intPart = s.substr(0, s.find('.'));
        std::string frac = s.find('.') == std::string::npos ? "" : s.substr(s.find('.'));
        while (static_cast<int>(intPart.size()) < minDigits) intPart = "0" + intPart;
        // With no zero before the point, a zero integer part is dropped, so a fixed text of 0.50
        // under mask '#.00' becomes .50.
        if (minDigits == 0 && intPart == "0") intPart.clear();
        if (grouping)
            for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
                intPart.insert(i, ",");
        std::string out = intPart + frac;
        // A minus sign is added only when some digit other than zero shows, so a negative value
        // that rounds to 0.00 prints 0.00 rather than -0.00.
        if (v < 0 && out.find_first_not_of("0.,") != std::string::npos) out = "-" + out;
        return out;
    }

    const std::string& source_;
    const QueueRecord& record_;
    const ExprClock& clock_;
};

}  // namespace

ExprValue ExpressionEvaluator::evaluate(const std::string& expression, const QueueRecord& record,
                                        const ExprClock& clock) {
    // Each call lexes, parses and evaluates afresh; nothing is kept between calls.
    Parser parser(expression, Lexer(expression).run());
    NodePtr tree = parser.parse();
    return Evaluator(expression, record, clock).eval(*tree);
}

std::string ExpressionEvaluator::toText(const ExprValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    const double d = std::get<double>(v);
    // Whole numbers below 1e15 in size print without a point, and -0 prints as 0. Other values use
    // up to 15 significant digits, so 2.5 prints 2.5 and 1/3 prints 0.333333333333333.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return std::string(buf) == "-0" ? "0" : buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::string ExpressionEvaluator::printedText(const std::string& expression,
                                             const QueueRecord& record, const ExprClock& clock) {
    // Only LabelsError is caught; any other exception still propagates to the caller.
    try {
        return toText(evaluate(expression, record, clock));
    } catch (const LabelsError&) {
        return std::string();  // a broken expression prints nothing rather than stopping a run
    }
}

bool ExpressionEvaluator::validate(const std::string& expression, const QueueRecord& record,
                                   core::UserInterface& ui, const ExprClock& clock) {
    // On success the printed value is shown in an information message and true is returned. Any
    // LabelsError shows a warning without the error's own text and returns false.
    try {
        const std::string value = toText(evaluate(expression, record, clock));
        ui.information("Result:\r\n\r\n     " + value + "\r\n\r\n" + "No Error in expression!");
        return true;
    } catch (const LabelsError&) {
        ui.warning("Error in expression!");
        return false;
    }
}

}  // namespace kq::labels
