#include "convert/AdifReader.h"

#include <array>
#include <cctype>
#include <string>

#include "convert/LineBreaks.h"
#include "core/Cp1252.h"
#include "core/Cp1252Text.h"

namespace kq::convert {

namespace {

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
        std::string_view source = engine.settings().adifCommentTag;
        if (!source.empty() && source.front() == '<') source.remove_prefix(1);
        if (!source.empty() && source.back() == '>') source.remove_suffix(1);
        commentSource_ = source;
        commentSource_ = core::asciiUpper(commentSource_);
        utf8_ = core::Cp1252::hasHighBytes(data) && core::Cp1252::isUtf8(data);
    }

    bool run() {
        std::size_t pos = data_.find('<');
        while (pos != std::string_view::npos && !engine_.cancelRequested()) {
            const std::size_t lineEnd = endOfLine(pos);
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
            Tag tag = classify(data_.substr(pos + 1, nameEnd - pos - 1));
            if (tag == Tag::None) {
                pos = data_.find('<', pos + 1);
                continue;
            }
            pos = data_.find('<', readTag(tag, pos, nameEnd, lineEnd));
        }
        return true;
    }

  private:
    // The end of the line holding pos; remembered, since tags go left to right.
    std::size_t endOfLine(std::size_t pos) {
        if (pos >= lineStart_ && pos < lineEnd_) return lineEnd_;
        lineStart_ = pos;
        lineEnd_ = breaks_.next(pos);
        return lineEnd_;
    }

    Tag classify(std::string_view name) const {
        if (name.size() > 10) {
            if (core::asciiEqualsIgnoringCase(name, commentSource_)) return Tag::Comment;
            return Tag::None;
        }
        char upper[10];
        for (std::size_t i = 0; i < name.size(); ++i) upper[i] = core::asciiUpper(name[i]);
        const std::string_view u(upper, name.size());
        for (const auto& n : kTags)
            if (n.name == u) return n.tag;
        if (u == commentSource_) return Tag::Comment;
        if (u == "SAT_MODE" || u == "SAT_NAME") return Tag::Satellite;
        return Tag::None;
    }

    bool endsWell(std::size_t end) const {
        if (end >= data_.size()) return true;
        char c = data_[end];
        return c == '<' || c == ' ' || c == '\t' || isLineBreak(c);
    }

    // Reads the length, type and value of the recognised tag at tagStart
    // whose name ends at nameEnd and hands the value over; returns where the
    // reading goes on. A tag that is not well formed is skipped up to the
    // next "<", as the ADIF readers of today do, and named in the error log;
    // the QSO goes on.
    std::size_t readTag(Tag tag, std::size_t tagStart, std::size_t nameEnd, std::size_t lineEnd) {
        const auto skipped = [&](std::size_t tagEnd, const char* why) {
            note(tagStart, tagEnd, why, "skipped");
            return tagStart + 1;
        };
        // "<NAME:digits>" or "<NAME:digits:T>" with an ADIF type letter T.
        std::size_t i = nameEnd + 1;
        std::uint64_t length = 0;
        std::size_t digits = 0;
        if (data_[nameEnd] == ':')
            for (; i < lineEnd && data_[i] >= '0' && data_[i] <= '9'; ++i, ++digits)
                length = length * 10 + static_cast<std::uint64_t>(data_[i] - '0');
        const bool number = digits > 0 && digits <= 12;
        std::size_t gt = i;
        if (!(number && i < lineEnd && data_[i] == '>') &&
            !(number && i + 2 < lineEnd && data_[i] == ':' && isTypeLetter(data_[i + 1]) &&
              data_[i + 2] == '>')) {
            // Malformed: the tag ends at the first ">" of its line, unless a
            // "<" comes first.
            gt = nameEnd;
            while (gt < lineEnd && data_[gt] != '>' && data_[gt] != '<') ++gt;
            if (gt >= lineEnd || data_[gt] != '>') return skipped(gt, "has no \">\"");
            if (data_[nameEnd] != ':') return skipped(gt + 1, "has no length");
            if (!number || (i < gt && data_[i] != ':'))
                return skipped(gt + 1, "has no number as its length");
            return skipped(gt + 1, "has an unknown type letter");
        }
        if (data_[gt] != '>') gt += 2;

        const std::size_t start = gt + 1;
        std::size_t end = valueEnd(start, length, lineEnd);
        if (end == kBadLength) {
            // The length runs past the end of the line (or the file) and
            // the value does not go on cleanly. With nothing else on the
            // line the value is the rest of it; otherwise the length would
            // swallow the tags after it.
            const bool alone = data_.substr(start, lineEnd - start).find('<') == npos;
            if (!alone) return skipped(gt + 1, "has a length past the end of its line");
            note(tagStart, gt + 1, "has a length past the end of its line", "value cut there");
            end = lineEnd;
        }
        if (length > 0) hand(tag, value(start, end));
        return end;
    }

    // ADIF's data type indicators.
    static bool isTypeLetter(char c) {
        switch (core::asciiUpper(c)) {
            case 'B':
            case 'D':
            case 'E':
            case 'G':
            case 'I':
            case 'L':
            case 'M':
            case 'N':
            case 'S':
            case 'T':
                return true;
            default:
                return false;
        }
    }

    static constexpr std::size_t npos = std::string_view::npos;
    static constexpr std::size_t kBadLength = npos;

    // Where a value of the length ends, or kBadLength when the length runs
    // past its line (or the file) without the value going on cleanly.
    std::size_t valueEnd(std::size_t start, std::uint64_t length, std::size_t lineEnd) const {
        const std::size_t available = data_.size() - start;
        if (length > available) return kBadLength;  // truncated file
        std::size_t end = start + static_cast<std::size_t>(length);
        if (utf8_) {
            std::size_t prefix =
                core::Cp1252::utf8Prefix(data_.substr(start), static_cast<std::size_t>(length));
            if (prefix != std::string_view::npos && start + prefix != end && !endsWell(end) &&
                endsWell(start + prefix))
                end = start + prefix;
        }
        // A value running past its line is whole only when it ends cleanly and
        // holds no record end; otherwise its length is wrong.
        if (end > lineEnd && (!endsWell(end) || holdsRecordEnd(lineEnd, end))) return kBadLength;
        return end;
    }

    // Names a malformed tag in the error log, with its line of the file.
    void note(std::size_t tagStart, std::size_t tagEnd, const char* why, const char* done) {
        std::string shown(data_.substr(tagStart, std::min<std::size_t>(tagEnd - tagStart, 40)));
        for (char& c : shown)
            if (isLineBreak(c)) c = ' ';
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        engine_.addNote("malformed tag " + shown + " " + why + ": " + done, lineNumber(tagStart));
    }

    // The line of the file (from 1) that holds pos; CR LF, LF and CR end lines.
    long lineNumber(std::size_t pos) {
        if (pos < countedTo_) countedTo_ = 0, linesBefore_ = 0;
        for (std::size_t i = countedTo_; i < pos; ++i) {
            const char c = data_[i];
            if (c == '\n' || (c == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n')))
                ++linesBefore_;
        }
        countedTo_ = pos;
        return linesBefore_ + 1;
    }

    bool holdsRecordEnd(std::size_t from, std::size_t to) const {
        for (std::size_t at = data_.find('<', from); at != std::string_view::npos && at + 5 <= to;
             at = data_.find('<', at + 1))
            if (core::asciiEqualsIgnoringCase(data_.substr(at, 5), "<EOR>")) return true;
        return false;
    }

    std::string value(std::size_t start, std::size_t end) const {
        std::string_view raw = data_.substr(start, end - start);
        std::string v;
        bool breaks = false;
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
        if (utf8_) v = core::Cp1252::fromUtf8(v);
        return v;
    }

    void hand(Tag tag, std::string v) {
        // QSL_VIA keeps its text as written for the note it may become.
        if (tag != Tag::Comment && tag != Tag::Satellite && tag != Tag::QslVia)
            v = core::cp1252Upper(v);
        auto date = [&](auto set) {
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
                e.setQslVia(v);
                break;
            case Tag::Comment:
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
    LineBreaks breaks_{data_};
    std::size_t lineStart_ = 0;
    std::size_t lineEnd_ = 0;
    std::size_t countedTo_ = 0;
    long linesBefore_ = 0;
};

}  // namespace

bool AdifReader::readAdifLog(ConversionEngine& engine, LogSpec& spec) {
    spec.bandOrMhz = 0;
    engine.setBandInterpretation(0);
    TextLog log;
    engine.loadTextLog(spec, log, 0);
    if (engine.countOnly) return true;
    return Parser(engine, spec, log.data).run();
}

}  // namespace kq::convert
