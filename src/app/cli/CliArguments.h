#pragma once
// The options of one command: "--name value" pairs and "--flag" switches,
// checked against what the command accepts.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kq::app {

class CliArguments {
  public:
    // Throws UsageError on an unknown option, a missing value or a stray
    // word; words that are not options are kept only with allowPositional.
    CliArguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                 const std::set<std::string>& flags, bool allowPositional = false);

    bool has(const std::string& name) const { return values_.count(name) > 0; }
    std::string value(const std::string& name, const std::string& fallback = {}) const;
    // Throws UsageError when the option is missing.
    std::string required(const std::string& name) const;
    // The words that are not options, in order.
    const std::vector<std::string>& positional() const { return positional_; }

  private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

struct UsageError {
    std::string message;
};

}  // namespace kq::app
