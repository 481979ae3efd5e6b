#include "core/DateFormatSettings.h"

namespace kq::core {

namespace {
// Set once at start-up on the user-interface thread, read everywhere after.
DateFormatSettings& instance() {
    static DateFormatSettings settings;
    return settings;
}
}  // namespace

const DateFormatSettings& DateFormatSettings::current() { return instance(); }

void DateFormatSettings::setCurrent(const DateFormatSettings& settings) { instance() = settings; }

}  // namespace kq::core
