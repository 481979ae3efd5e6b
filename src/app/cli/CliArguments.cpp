/*
 * Splits one command's words into option values and positional words. Each "--name" is checked
 * against the command's flags and valued options, and a valued option takes the word after it.
 * value and required then read the stored map.
 */
#include "app/cli/CliArguments.h"

namespace kq::app {

CliArguments::CliArguments(const std::vector<std::string>& words,
                           const std::set<std::string>& valued, const std::set<std::string>& flags,
                           bool allowPositional) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Only words starting with "--" are options. "-h" or a file name goes to the positional
        // words, or is refused.
        if (w.rfind("--", 0) != 0) {
            if (!allowPositional) throw UsageError{"unexpected argument '" + w + "'"};
            positional_.push_back(w);
            continue;
        }
        const std::string name = w.substr(2);
        if (flags.count(name)) {
            // Flags are stored as "1". A repeated option overwrites its earlier value, so the last
            // one wins.
            values_[name] = "1";
        } else if (valued.count(name)) {
            if (i + 1 >= words.size()) throw UsageError{"option " + w + " needs a value"};
            // The next word is taken as the value whatever it is. For example, "--out --overwrite"
            // sets out to "--overwrite".
            values_[name] = words[++i];
        } else {
            throw UsageError{"unknown option " + w};
        }
    }
}

std::string CliArguments::value(const std::string& name, const std::string& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

std::string CliArguments::required(const std::string& name) const {
    const auto it = values_.find(name);
    // An option given with an empty value counts as missing.
    if (it == values_.end() || it->second.empty())
        throw UsageError{"option --" + name + " is required"};
    return it->second;
}

}  // namespace kq::app
