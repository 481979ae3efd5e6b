#pragma once
// One QSO inside the conversion engine: a single line of text that sorts as
// the output wants it. Call order: "CALL|yyyymmddhhmmBM=SRMrrrrrrRRRRRR{..}",
// date order: "yyyymmddhhmmCALL|BM=SRMrrrrrrRRRRRR{..}" (B band code, M mode
// code, S/R/M the QSL-sent, QSL-received and mark flags, r/R the 6-character
// reports, then tagged parts "{index:value}"). The key is the text before
// the first "=".

#include <optional>
#include <string>
#include <string_view>

#include "logs/LogFiles.h"

namespace kq::convert {

class ConversionRecord {
  public:
    enum class Order { Call, Date };

    // Indexes of the tagged parts (the log field indexes).
    using Field = logs::LogFiles::Field;
    static constexpr int kSubmode = logs::LogFiles::index(Field::Submode),
                         kManager = logs::LogFiles::index(Field::Manager),
                         kQslSentDate = logs::LogFiles::index(Field::QslSentDate),
                         kQslReceivedDate = logs::LogFiles::index(Field::QslReceivedDate),
                         kComment = logs::LogFiles::index(Field::Comment),
                         kFrequency = logs::LogFiles::index(Field::Frequency),
                         kDxcc = logs::LogFiles::index(Field::Dxcc),
                         kCrossBand = logs::LogFiles::index(Field::CrossBand);

    explicit ConversionRecord(Order order = Order::Date) { reset(order); }
    // Adopts a stored record text.
    ConversionRecord(Order order, std::string text);

    void reset(Order order);
    // Takes a stored record text, reusing this record's storage.
    void assign(Order order, std::string_view text) {
        order_ = order;
        text_.assign(text);
    }
    Order order() const { return order_; }
    const std::string& text() const { return text_; }
    std::string takeText() { return std::move(text_); }

    std::string_view call() const;
    void setCallIfEmpty(std::string_view call);
    std::string_view date() const { return std::string_view(text_).substr(datePos(), 8); }
    void setDate(std::string_view yyyymmdd) { text_.replace(datePos(), 8, yyyymmdd); }
    std::string_view time() const { return std::string_view(text_).substr(datePos() + 8, 4); }
    void setTime(std::string_view hhmm) { text_.replace(datePos() + 8, 4, hhmm); }
    char bandCode() const { return text_[bandPos()]; }
    void setBandCode(char c) { text_[bandPos()] = c; }
    char modeCode() const { return text_[bandPos() + 1]; }
    void setModeCode(char c) { text_[bandPos() + 1] = c; }
    char qslSent() const { return text_[bandPos() + 3]; }
    void setQslSent(char c) { text_[bandPos() + 3] = c; }
    char qslReceived() const { return text_[bandPos() + 4]; }
    void setQslReceived(char c) { text_[bandPos() + 4] = c; }
    char mark() const { return text_[bandPos() + 5]; }
    void setMark(char c) { text_[bandPos() + 5] = c; }
    // The 6-character report slots.
    std::string_view reportSent() const { return std::string_view(text_).substr(bandPos() + 6, 6); }
    std::string_view reportReceived() const {
        return std::string_view(text_).substr(bandPos() + 12, 6);
    }
    // Writes a value over the start of a slot; the rest stays.
    void overwriteReportSent(std::string_view v) { overwrite(bandPos() + 6, v); }
    void overwriteReportReceived(std::string_view v) { overwrite(bandPos() + 12, v); }
    // Blanks the slot and writes the value from its start.
    void setReportSent(std::string_view v);
    void setReportReceived(std::string_view v);

    void appendTag(int index, std::string_view value);
    // Removes the first tagged part of the index, if any.
    void removeTag(int index);
    // The value of the first tagged part of the index.
    std::optional<std::string> tag(int index) const;
    bool hasTag(int index) const { return tag(index).has_value(); }

    std::string_view key() const { return std::string_view(text_).substr(0, bandPos() + 2); }

  private:
    // Start and end (after "}") of the first tagged part of the index.
    bool findTag(int index, std::size_t& begin, std::size_t& end) const;
    std::size_t separator() const { return text_.find('|'); }
    std::size_t datePos() const { return order_ == Order::Call ? separator() + 1 : 0; }
    std::size_t bandPos() const {
        return order_ == Order::Call ? separator() + 13 : separator() + 1;
    }
    void overwrite(std::size_t pos, std::string_view v);

    Order order_ = Order::Date;
    std::string text_;
};

}  // namespace kq::convert
