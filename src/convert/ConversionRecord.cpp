/*
 * Keeps one QSO as a single string in call-first or date-first layout, chosen by the order. Every
 * fixed slot is found from the first "|", so the call cannot contain one. Tagged parts
 * "{index:value}" follow the 18 fixed characters that start at the band code, and they are
 * searched in order.
 */
#include "convert/ConversionRecord.h"

namespace kq::convert {

namespace {

// The call is empty and the date and time slot only begins with "20". Band and mode are blank, and
// the three flag characters after "=" start as "N".
constexpr std::string_view kCallTemplate = "|20            =NNN            ";
constexpr std::string_view kDateTemplate = "20          |  =NNN            ";
// A "}" inside a value would end its tagged part early; it is kept as this
// byte inside the record and given back by tag().
constexpr char kEscapedBrace = '\x1F';

}  // namespace

ConversionRecord::ConversionRecord(Order order, std::string text)
    : order_(order), text_(std::move(text)) {}

void ConversionRecord::reset(Order order) {
    order_ = order;
    text_.assign(order == Order::Call ? kCallTemplate : kDateTemplate);
}

std::string_view ConversionRecord::call() const {
    std::size_t p = separator();
    if (order_ == Order::Call) return std::string_view(text_).substr(0, p);
    // In date order the call follows the 12 date and time characters and ends at "|".
    return std::string_view(text_).substr(12, p - 12);
}

void ConversionRecord::setCallIfEmpty(std::string_view call) {
    // An existing call is kept and an empty value is ignored.
    if (!this->call().empty() || call.empty()) return;
    // "|" and "=" delimit the record's parts, so they never enter it.
    std::string safe(call);
    for (char& c : safe)
        if (c == '|' || c == '=' || c == '{' || c == '}') c = '?';
    text_.insert(order_ == Order::Call ? 0 : 12, safe);
}

void ConversionRecord::overwrite(std::size_t pos, std::string_view v) {
    // Replaces exactly as many characters as it writes, at most 6, so later slots keep their
    // offsets. For example, "59" over "      " gives "59    ".
    text_.replace(pos, std::min<std::size_t>(v.size(), 6), v.substr(0, 6));
}

void ConversionRecord::setReportSent(std::string_view v) {
    // Blanking first keeps a shorter value from leaving the tail of the old one.
    text_.replace(bandPos() + 6, 6, 6, ' ');
    overwrite(bandPos() + 6, v);
}

void ConversionRecord::setReportReceived(std::string_view v) {
    text_.replace(bandPos() + 12, 6, 6, ' ');
    overwrite(bandPos() + 12, v);
}

void ConversionRecord::appendTag(int index, std::string_view value) {
    text_ += '{';
    text_ += std::to_string(index);
    text_ += ':';
    for (char c : value) text_ += c == '}' ? kEscapedBrace : c;
    text_ += '}';
}

bool ConversionRecord::findTag(int index, std::size_t& begin, std::size_t& end) const {
    char prefix[8] = {'{'};
    std::size_t len = 1;
    // Index 7 gives "{7:" and 12 gives "{12:". The colon stops "{1:" from matching "{12:".
    if (index >= 10) prefix[len++] = static_cast<char>('0' + index / 10 % 10);
    prefix[len++] = static_cast<char>('0' + index % 10);
    prefix[len++] = ':';
    const std::string_view want(prefix, len);
    std::size_t pos = bandPos() + 18;
    while (pos < text_.size() && text_[pos] == '{') {
        std::size_t close = text_.find('}', pos);
        // An unclosed "{" ends the scan.
        if (close == std::string::npos) break;
        if (std::string_view(text_).substr(pos, want.size()) == want) {
            begin = pos;
            end = close + 1;
            return true;
        }
        pos = close + 1;
    }
    return false;
}

std::optional<std::string> ConversionRecord::tag(int index) const {
    std::size_t begin = 0, end = 0;
    if (!findTag(index, begin, end)) return std::nullopt;
    // Skip "{n:" and leave out the closing "}".
    const std::size_t value = text_.find(':', begin) + 1;
    std::string v = text_.substr(value, end - 1 - value);
    for (char& c : v)
        if (c == kEscapedBrace) c = '}';
    return v;
}

void ConversionRecord::removeTag(int index) {
    std::size_t begin = 0, end = 0;
    if (findTag(index, begin, end)) text_.erase(begin, end - begin);
}

}  // namespace kq::convert
