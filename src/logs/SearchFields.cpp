/*
 * Gives the start values: text fields empty, dates from 1950 up to the given day, both times zero.
 */
#include "logs/SearchFields.h"

namespace kq::logs {

SearchFields SearchFields::wiped(const core::DateTime& now) {
    SearchFields fields;
    fields.dateFrom = core::DateTime{1950, 1, 1};
    fields.dateTo = core::DateTime{now.year, now.month, now.day};
    fields.timeFrom = 0;
    fields.timeTo = 0;
    return fields;
}

}  // namespace kq::logs
