#pragma once

#include <stdexcept>
#include <string>

namespace kq::dbase {

// What went wrong, for callers that react differently (a log "in use", a
// refused post) instead of only showing the message.
enum class ErrorKind {
    General,
    NotFound,       // the file does not exist
    InUse,          // another handle or process holds the table
    Damaged,        // the file is not a valid table or index
    ReadOnly,       // a change was asked of a read-only or foreign table
    RequiredField,  // post refused: a required field is empty
    NotExclusive,   // the operation needs an exclusively opened table
    NoIndex,        // no active tag, or an unknown tag
    State,          // wrong call order (post without edit, navigation while editing)
    Io,             // the operating system refused a read or write
};

// Every engine failure. The message always names the file and what failed.
class Error : public std::runtime_error {
  public:
    Error(ErrorKind kind, const std::string& file, const std::string& what)
        : std::runtime_error(file.empty() ? what : file + ": " + what), kind_(kind), file_(file) {}
    Error(const std::string& file, const std::string& what)
        : Error(ErrorKind::General, file, what) {}

    ErrorKind kind() const { return kind_; }
    const std::string& file() const { return file_; }

  private:
    ErrorKind kind_;
    std::string file_;
};

}  // namespace kq::dbase
