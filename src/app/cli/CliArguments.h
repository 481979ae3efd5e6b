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
    // Throws UsageError on an unknown option, a missing value or a stray word.
    CliArguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                 const std::set<std::string>& flags);

    bool has(const std::string& name) const { return values_.count(name) > 0; }
    std::string value(const std::string& name, const std::string& fallback = {}) const;
    // Throws UsageError when the option is missing.
    std::string required(const std::string& name) const;

  private:
    std::map<std::string, std::string> values_;
};

struct UsageError {
    std::string message;
};

}  // namespace kq::app
