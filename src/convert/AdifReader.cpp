/*
 * Parses ADIF text in one pass. readAdifLog loads the file through the engine and hands its bytes
 * to a Parser. The Parser moves from each '<' to the next, recognises tag names, reads each length
 * and value, and passes the value to the engine setter for that field. It calls endRecord at each
 * <EOR>. LineBreaks supplies line ends, which bound every tag and cap a value whose length looks
 * wrong. Parsing returns false on cancellation-free failure only: a recognised tag with no ':' or
 * no length digits stops it.
 */
#include "convert/AdifReader.h"

#include <array>
#include <cctype>
#include <string>

#include "convert/LineBreaks.h"
#include "core/Cp1252.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

// The fields the parser knows. Satellite tags are recognised but dropped in hand, and None marks
// any other tag, which is skipped.
enum class Tag {
    Call,
    QsoDate,
    TimeOn,
    Band,
    Mode,
    Submode,
    RstSent,
    RstReceived,
    QslSent,
    QslReceived,
    QslSentDate,
    QslReceivedDate,
    Dxcc,
    Freq,
    QslVia,
    Comment,
    Satellite,
    None
};

struct Named {
    std::string_view name;
    Tag tag;
};

// In the order the rows are tried: a comment source that is one of these
// fills its own field.
constexpr std::array<Named, 15> kTags = {{
    {"CALL", Tag::Call},
    {"QSO_DATE", Tag::QsoDate},
    {"TIME_ON", Tag::TimeOn},
    {"BAND", Tag::Band},
    {"MODE", Tag::Mode},
    {"SUBMODE", Tag::Submode},
    {"RST_SENT", Tag::RstSent},
    {"RST_RCVD", Tag::RstReceived},
    {"QSL_SENT", Tag::QslSent},
    {"QSL_RCVD", Tag::QslReceived},
    {"QSLSDATE", Tag::QslSentDate},
    {"QSLRDATE", Tag::QslReceivedDate},
    {"DXCC", Tag::Dxcc},
    {"FREQ", Tag::Freq},
    {"QSL_VIA", Tag::QslVia},
}};

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

class Parser {
  public:
    Parser(ConversionEngine& engine, LogSpec& spec, std::string_view data)
        : engine_(engine), spec_(spec), data_(data) {
        // The configured comment tag may be written with or without angle brackets. They are
        // stripped and the name upper-cased so classify can compare it with upper-cased names; for
        // example, <notes> becomes NOTES.
        std::string_view source = engine.settings().adifCommentTag;
        if (!source.empty() && source.front() == '<') source.remove_prefix(1);
        if (!source.empty() && source.back() == '>') source.remove_suffix(1);
        commentSource_ = source;
        commentSource_ = core::asciiUpper(commentSource_);
        // UTF-8 handling is on only when high bytes exist and decode as UTF-8, so pure ASCII files
        // keep byte lengths with no conversion.
        utf8_ = core::Cp1252::hasHighBytes(data) && core::Cp1252::isUtf8(data);
    }

    bool run() {
        std::size_t pos = data_.find('<');
        while (pos != std::string_view::npos && !engine_.cancelRequested()) {
            const std::size_t lineEnd = endOfLine(pos);
            // <EOR> is tested first and counts only when all five characters sit on the same line.
            if (pos + 5 <= lineEnd &&
                core::asciiEqualsIgnoringCase(data_.substr(pos, 5), "<EOR>")) {
                engine_.endRecord(spec_);
                pos = data_.find('<', pos + 5);
                continue;
            }
            std::size_t nameEnd = pos + 1;
            while (nameEnd < lineEnd && data_[nameEnd] != ':' && data_[nameEnd] != '>') ++nameEnd;
            if (nameEnd >= lineEnd) {
                // A "<" without a tag on its line: skip it like text.
                pos = data_.find('<', pos + 1);
                continue;
            }
            // An unknown tag only advances the search by one character. Its value is not skipped
            // by length, so any '<' inside that value is scanned as a possible tag.
            Tag tag = classify(data_.substr(pos + 1, nameEnd - pos - 1));
            if (tag == Tag::None) {
                pos = data_.find('<', pos + 1);
                continue;
            }
            std::size_t next = 0;
            if (!readTag(tag, nameEnd, lineEnd, next)) return false;
            // The search resumes after the value, so a '<' inside a recognised value is never read
            // as a tag.
            pos = data_.find('<', next);
        }
        return true;
    }

  private:
    // The end of the line holding pos; remembered, since tags go left to right.
    std::size_t endOfLine(std::size_t pos) {
        // The cached line is reused while pos stays inside it; otherwise the next break after pos
        // is found and cached.
        if (pos >= lineStart_ && pos < lineEnd_) return lineEnd_;
        lineStart_ = pos;
        lineEnd_ = breaks_.next(pos);
        return lineEnd_;
    }

    Tag classify(std::string_view name) const {
        // A name over ten characters can only be the comment tag. This check also keeps the copy
        // below inside its ten-byte buffer.
        if (name.size() > 10) {
            if (core::asciiEqualsIgnoringCase(name, commentSource_)) return Tag::Comment;
            return Tag::None;
        }
        char upper[10];
        for (std::size_t i = 0; i < name.size(); ++i) upper[i] = core::asciiUpper(name[i]);
        const std::string_view u(upper, name.size());
        for (const auto& n : kTags)
            if (n.name == u) return n.tag;
        // The comment tag is tried after the fixed names, so a fixed name wins if both match.
        if (u == commentSource_) return Tag::Comment;
        if (u == "SAT_MODE" || u == "SAT_NAME") return Tag::Satellite;
        return Tag::None;
    }

    // A value ends cleanly when it is followed by the end of the data, a '<', a blank, a tab or a
    // line break. valueEnd uses this to judge between possible lengths.
    bool endsWell(std::size_t end) const {
        if (end >= data_.size()) return true;
        char c = data_[end];
        return c == '<' || c == ' ' || c == '\t' || isLineBreak(c);
    }

    // Reads the length and value of a recognised tag whose name ends at
    // nameEnd; next becomes the position after the value. False ends the
    // file's reading: the length has no digits.
    bool readTag(Tag tag, std::size_t nameEnd, std::size_t lineEnd, std::size_t& next) {
        // The '>' is searched for before the colon check. It is used only after the length has
        // digits and the '>' lies on the tag's line.
        std::size_t gt = data_.find('>', nameEnd);
        if (data_[nameEnd] != ':') return false;  // "<CALL>" has no length
        std::size_t i = nameEnd + 1;
        std::uint64_t length = 0;
        std::size_t digits = 0;
        while (i < lineEnd && std::isdigit(static_cast<unsigned char>(data_[i]))) {
            // Digits beyond 2^40 are still consumed but no longer added, so the length cannot
            // overflow.
            if (length < (std::uint64_t{1} << 40)) length = length * 10 + (data_[i] - '0');
            ++i, ++digits;
        }
        if (digits == 0) return false;
        if (gt == std::string_view::npos || gt >= lineEnd) {
            // No ">" on the line: nothing to hand over, go on after the digits.
            next = i;
            return true;
        }
        const std::size_t start = gt + 1;
        // Example: in "<CALL:4>K1AB<", start is just after '>', end is start plus 4, and next
        // points at the final '<'.
        std::size_t end = valueEnd(start, length, lineEnd);
        next = end;
        // A zero length hands nothing over, so an empty value never reaches a setter.
        if (length == 0) return true;
        hand(tag, value(start, end));
        return true;
    }

    std::size_t valueEnd(std::size_t start, std::uint64_t length, std::size_t lineEnd) const {
        const std::size_t available = data_.size() - start;
        // A length that runs past the data means the file is cut short, so the value is taken up
        // to its line end or the data end.
        if (length > available) return std::min(lineEnd, data_.size());  // truncated file
        std::size_t end = start + static_cast<std::size_t>(length);
        // The length is also tried as a character count: utf8Prefix gives the byte size of that
        // many characters. That size wins only when the byte reading ends badly and the character
        // reading ends cleanly. Example: é is two bytes, so with length 1 the byte end falls
        // inside é, while the character end is followed by '<' and is chosen.
        if (utf8_) {
            std::size_t prefix =
                core::Cp1252::utf8Prefix(data_.substr(start), static_cast<std::size_t>(length));
            if (prefix != std::string_view::npos && start + prefix != end && !endsWell(end) &&
                endsWell(start + prefix))
                end = start + prefix;
        }
        // A value running past its line is whole only when it ends cleanly and
        // holds no record end; otherwise its length is wrong and the line end
        // is trusted.
        if (end > lineEnd && (!endsWell(end) || holdsRecordEnd(lineEnd, end))) end = lineEnd;
        return end;
    }

    bool holdsRecordEnd(std::size_t from, std::size_t to) const {
        // Finds any <EOR> wholly between the line end and the proposed value end.
        for (std::size_t at = data_.find('<', from); at != std::string_view::npos && at + 5 <= to;
             at = data_.find('<', at + 1))
            if (core::asciiEqualsIgnoringCase(data_.substr(at, 5), "<EOR>")) return true;
        return false;
    }

    std::string value(std::size_t start, std::size_t end) const {
        std::string_view raw = data_.substr(start, end - start);
        std::string v;
        bool breaks = false;
        // Values without line breaks are copied as they are. Otherwise each lone CR or LF, and
        // each CR LF pair, becomes one blank.
        for (char c : raw) breaks |= isLineBreak(c);
        if (!breaks) {
            v.assign(raw);
        } else {
            v.reserve(raw.size());
            for (std::size_t i = 0; i < raw.size(); ++i) {
                char c = raw[i];
                if (!isLineBreak(c))
                    v += c;
                else if (!(c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
                    v += ' ';  // CR LF becomes one blank, at the LF
            }
        }
        // The conversion runs after the line breaks are joined, on the whole value.
        if (utf8_) v = core::Cp1252::fromUtf8(v);
        return v;
    }

    void hand(Tag tag, std::string v) {
        // Every value except comment and satellite tags is upper-cased in Windows-1252, so calls,
        // modes and flags reach the setters upper-case.
        if (tag != Tag::Comment && tag != Tag::Satellite) v = core::cp1252Upper(v);
        auto date = [&](auto set) {
            // At most eight characters are kept. Six are read as yymmdd, eight as yyyymmdd, and
            // any other length sets no date.
            std::string d = v.substr(0, 8);
            if (d.size() == 6) set(d, "yymmdd");
            if (d.size() == 8) set(d, "yyyymmdd");
        };
        ConversionEngine& e = engine_;
        switch (tag) {
            case Tag::Call:
                e.setCall(v);
                break;
            case Tag::QsoDate:
                date([&](auto& d, auto f) { e.setDate(d, f); });
                break;
            case Tag::TimeOn:
                // Only the first four characters (hhmm) are kept, so a six-digit time loses its
                // seconds.
                e.setTime(v.substr(0, 4));
                break;
            case Tag::Band:
                e.setBand(v);
                break;
            case Tag::Mode:
                e.setMode(v);
                break;
            case Tag::Submode:
                e.setSubmode(v);
                break;
            case Tag::RstSent:
                // Reports are cut to six characters.
                e.setReportSent(v.substr(0, 6));
                break;
            case Tag::RstReceived:
                e.setReportReceived(v.substr(0, 6));
                break;
            case Tag::QslSent: {
                char c = v.empty() ? ' ' : v[0];
                if (c == '!' || c == 'I')
                    e.setQslSent("!");
                else if (c == 'R')
                    e.setMark("Y");
                else if (c == 'T' || c == 'Y')
                    e.setQslSent("Y");
                break;
            }
            case Tag::QslReceived: {
                // Unlike the sent flag, R here counts as received.
                char c = v.empty() ? ' ' : v[0];
                if (c == '!' || c == 'I')
                    e.setQslReceived("!");
                else if (c == 'R' || c == 'T' || c == 'Y')
                    e.setQslReceived("Y");
                break;
            }
            case Tag::QslSentDate:
                date([&](auto& d, auto f) { e.setQslSentDate(d, f); });
                break;
            case Tag::QslReceivedDate:
                date([&](auto& d, auto f) { e.setQslReceivedDate(d, f); });
                break;
            case Tag::Dxcc:
                e.setDxcc(v);
                break;
            case Tag::Freq:
                e.setFrequency(v);
                break;
            case Tag::QslVia:
                e.setManager(v);
                break;
            case Tag::Comment:
                // Comments are cut to 255 bytes.
                e.setComment(v.substr(0, 255));
                break;
            case Tag::Satellite:
            case Tag::None:
                break;
        }
    }

    ConversionEngine& engine_;
    LogSpec& spec_;
    std::string_view data_;
    std::string commentSource_;
    bool utf8_ = false;
    // Declared after data_, so it is built from the view already set; moving it above data_ would
    // build it from an empty view.
    LineBreaks breaks_{data_};
    std::size_t lineStart_ = 0;
    std::size_t lineEnd_ = 0;
};

}  // namespace

bool AdifReader::readAdifLog(ConversionEngine& engine, LogSpec& spec) {
    // The band field is reset to band interpretation before loading. When countOnly is set,
    // loading alone is done and nothing is parsed.
    spec.bandOrMhz = 0;
    engine.setBandInterpretation(0);
    TextLog log;
    engine.loadTextLog(spec, log, 0);
    if (engine.countOnly) return true;
    return Parser(engine, spec, log.data).run();
}

}  // namespace kq::convert
