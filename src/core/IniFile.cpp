/*
 * Implements IniFile by reading the whole file into lines on every call and searching them.
 * sectionName and keyValue classify a line, findSection gives a section's line range and findKey a
 * key's line within it, both matching ASCII case-insensitively. Reads fall back to defaults on any
 * failure, while writes read with mustRead, edit the line vector and write every line back through
 * a temporary file renamed over the original. Lines are split on LF with a trailing CR dropped and
 * always written back with CRLF.
 */
#include "core/IniFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <system_error>

#include "core/Cp1252Text.h"
#include "core/Error.h"

namespace kq::core {

namespace {

// Blanks the profile functions drop around names and values.
constexpr std::string_view kBlanks = " \t\r";

// The section name of a header line "[name]", or nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line, kBlanks);
    if (line.empty() || line.front() != '[') return std::nullopt;
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the first ']' is ignored, so "[ Main ] x" names "Main".
    return trim(line.substr(1, close - 1), kBlanks);
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// Splits "key=value"; comment lines and lines without "=" are no entries.
std::optional<KeyValue> keyValue(std::string_view line) {
    std::string_view t = trim(line, kBlanks);
    if (t.empty() || t.front() == ';') return std::nullopt;
    auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // Splits at the first "=", so "a = b=c" gives key "a" and value "b=c"; "=x" gives an empty
    // key.
    return KeyValue{trim(t.substr(0, eq), kBlanks), trim(t.substr(eq + 1), kBlanks)};
}

// Lines [first, last) of the first section of that name; first is the
// header line. Nothing when the section does not exist.
struct Range {
    std::size_t header;
    std::size_t end;
};

std::optional<Range> findSection(const std::vector<std::string>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(lines[i]);
        // Reads and writes use only the first section of a name; only eraseSection reaches later
        // duplicates.
        if (!name || !asciiEqualsIgnoringCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<std::string>& lines, const Range& r,
                                   std::string_view key) {
    for (std::size_t i = r.header + 1; i < r.end; ++i) {
        auto kv = keyValue(lines[i]);
        // The first matching key wins; later duplicates are never read or updated.
        if (kv && asciiEqualsIgnoringCase(kv->key, key)) return i;
    }
    return std::nullopt;
}

void checkName(const std::filesystem::path& file, std::string_view what, std::string_view text) {
    // A line break would split the entry into lines that read back differently.
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw Error("Cannot write " + file.string() + ": line break in " + std::string(what));
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::vector<std::string> IniFile::readLines(bool mustRead) const {
    std::vector<std::string> lines;
    std::error_code ec;
    // A missing file is an empty file even with mustRead, so the first write creates it.
    if (!std::filesystem::exists(path_, ec)) return lines;
    std::string text;
    bool ok = std::filesystem::is_regular_file(path_, ec);
    if (ok) {
        std::ifstream in(path_, std::ios::binary);
        ok = static_cast<bool>(in);
        try {
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            ok = false;
        }
        // Reaching the end is normal; only bad() marks a failed read.
        if (in.bad()) ok = false;
    }
    if (!ok) {
        // Reads fall back to the defaults; a write must not replace what
        // it could not read.
        if (mustRead) throw Error("Cannot read settings file " + path_.string());
        return lines;
    }
    std::size_t start = 0;
    // "a\r\nb" gives "a" and "b"; a final "\n" adds no empty line, but "a\n\nb" keeps the empty
    // middle one.
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

void IniFile::writeLines(const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    // A name of its own, so that two programs writing at once never share it.
    static std::random_device seed;
    std::filesystem::path tmp = path_;
    tmp += ".tmp" + std::to_string(seed() % 1000000);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
        }
        // Catches a failed open as well as a failed write or flush; errno is read before close can
        // change it.
        if (!out) {
            const std::string reason = std::strerror(errno);
            out.close();
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            throw Error("Cannot write settings file " + path_.string() + ": " + reason);
        }
    }
    std::error_code ec;
    // The old file is replaced only after the whole text was written, so a failure before this
    // leaves it as it was.
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw Error("Cannot replace settings file " + path_.string() + ": " + ec.message());
    }
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto lines = readLines(false);
    auto r = findSection(lines, section);
    if (!r) return std::string(defaultValue);
    auto k = findKey(lines, *r, key);
    if (!k) return std::string(defaultValue);
    // findKey matched this line through keyValue, so the optional holds a value.
    return std::string(keyValue(lines[*k])->value);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    std::string text = readString(section, key, "");
    std::string_view t = trim(text, kBlanks);
    // from_chars takes no leading "+", so it is dropped first: " +42 " gives 42, while "12abc" and
    // "3000000000" give the default.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return defaultValue;
    long long value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return defaultValue;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // "2" reads as true; a text that is no integer, such as "yes", gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    checkName(path_, "section name", section);
    checkName(path_, "key", key);
    checkName(path_, "value", value);
    // An "=" in the key would end the key early when read back.
    if (key.find('=') != std::string_view::npos)
        throw Error("Cannot write " + path_.string() + ": \"=\" in key " + std::string(key));
    // An existing file that cannot be read throws rather than being replaced by this one entry.
    auto lines = readLines(true);
    std::string entry = std::string(key) + "=" + std::string(value);
    auto r = findSection(lines, section);
    if (!r) {
        // A blank line separates the new section unless the file is empty or already ends blank.
        if (!lines.empty() && !trim(lines.back(), kBlanks).empty()) lines.emplace_back();
        std::string header(1, '[');
        header.append(section);
        header += ']';
        lines.push_back(std::move(header));
        lines.push_back(std::move(entry));
    } else if (auto k = findKey(lines, *r, key)) {
        // Keep the key's spelling as stored.
        auto kv = keyValue(lines[*k]);
        // The blanks around "=" are dropped: "Name = x" becomes "Name=y".
        lines[*k] = std::string(kv->key) + "=" + std::string(value);
    } else {
        // New keys go after the section's last non-blank line.
        std::size_t at = r->end;
        while (at > r->header + 1 && trim(lines[at - 1], kBlanks).empty()) --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    }
    writeLines(lines);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

bool IniFile::sectionExists(std::string_view section) const {
    return findSection(readLines(false), section).has_value();
}

void IniFile::eraseSection(std::string_view section) {
    auto lines = readLines(true);
    bool erased = false;
    // Every section of this name goes; findSection runs again because the erase shifts the
    // indices.
    while (auto r = findSection(lines, section)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(r->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(r->end));
        erased = true;
    }
    // Nothing is written when no section matched, so an absent file is not created.
    if (erased) writeLines(lines);
}

std::vector<std::string> IniFile::readSection(std::string_view section) const {
    std::vector<std::string> result;
    auto lines = readLines(false);
    auto r = findSection(lines, section);
    if (!r) return result;
    for (std::size_t i = r->header + 1; i < r->end; ++i) {
        if (auto kv = keyValue(lines[i]))
            result.push_back(std::string(kv->key) + "=" + std::string(kv->value));
    }
    return result;
}

}  // namespace kq::core
