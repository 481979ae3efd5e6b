#pragma once
// The bureau sort key orders labels the way outgoing cards are sorted for the
// QSL bureaus: a group key for the bureau that handles the call's prefix,
// then the call's first digit, then the call itself.

#include <string>
#include <string_view>

namespace kq::printqueue {

// The call is the station's call, or its QSL manager when it has one (the
// card travels to the manager). Lower-case calls find no group key.
std::string bureauSortKey(std::string_view call);

}  // namespace kq::printqueue
