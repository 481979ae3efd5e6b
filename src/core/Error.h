#pragma once
// Errors of the application core: the message names the file and what failed.

#include <stdexcept>
#include <string>

namespace kq::core {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kq::core
