/*
 * Builds the print queue table description once, on first use: six label fields, then 18 groups of
 * 12 line fields named by letter, then 9 footer fields and 3 extra fields, which gives the 234
 * fields in table order. Name lookups go through a map built lazily from that list. The name
 * helpers throw std::out_of_range for numbers outside their range, so a bad number cannot turn
 * into a wrong field name.
 */
#include "printqueue/PrintQueueSchema.h"

#include <stdexcept>
#include <unordered_map>

namespace kq::printqueue {

namespace {

std::vector<PrintQueueField> buildFields() {
    std::vector<PrintQueueField> f = {
        {"INDEXB", 20, true},   {"INDEXD", 20, false}, {"HISCALL", 20, false},
        {"MANAGER", 20, false}, {"MYCALL", 20, false}, {"NUMQSOS", 2, false},
    };
    // The order is line-major: A_DATE..A_XTRA come before B_DATE. One group is 177 characters
    // wide, so with 102 for the label fields, 576 for the footers and 60 for the extras the record
    // data is 3924 characters.
    for (int line = 1; line <= PrintQueueSchema::kQsoLines; ++line)
        for (const auto& s : PrintQueueSchema::lineSuffixes())
            f.push_back({PrintQueueSchema::lineField(line, s.name), s.width, false});
    for (int i = 1; i <= PrintQueueSchema::kFooterLines; ++i)
        f.push_back({PrintQueueSchema::footerField(i), 64, false});
    for (int i = 1; i <= PrintQueueSchema::kExtraFields; ++i)
        f.push_back({PrintQueueSchema::extraField(i), 20, false});
    return f;
}

}  // namespace

const std::vector<PrintQueueField>& PrintQueueSchema::lineSuffixes() {
    static const std::vector<PrintQueueField> suffixes = {
        {"_DATE", 18, false}, {"_TIME", 5, false}, {"_BAND", 8, false},  {"_MODE", 8, false},
        {"_SUBM", 12, false}, {"_RSTS", 6, false}, {"_RSTR", 6, false},  {"_COMM", 60, false},
        {"_FREQ", 12, false}, {"_PSEQ", 6, false}, {"_HRDC", 16, false}, {"_XTRA", 20, false},
    };
    return suffixes;
}

const std::vector<PrintQueueField>& PrintQueueSchema::fields() {
    // A function-local static is built once, on the first call, and later calls return the same
    // vector.
    static const std::vector<PrintQueueField> all = buildFields();
    return all;
}

const std::vector<PrintQueueTag>& PrintQueueSchema::tags() {
    static const std::vector<PrintQueueTag> all = {
        {"INDEXB", "INDEXB"},
        {"INDEXD", "INDEXD"},
        {"INDEXA", "HISCALL+MANAGER+MYCALL"},
    };
    return all;
}

int PrintQueueSchema::fieldIndex(std::string_view name) {
    // The map holds field names only; a tag expression such as INDEXA's joined names is not found
    // and gives -1.
    static const std::unordered_map<std::string, int> byName = [] {
        std::unordered_map<std::string, int> m;
        const auto& f = fields();
        for (int i = 0; i < static_cast<int>(f.size()); ++i) m.emplace(f[i].name, i);
        return m;
    }();
    auto it = byName.find(std::string(name));
    return it == byName.end() ? -1 : it->second;
}

int PrintQueueSchema::fieldWidth(std::string_view name) {
    int i = fieldIndex(name);
    // An unknown name gives width 0 instead of throwing.
    return i < 0 ? 0 : fields()[i].width;
}

char PrintQueueSchema::lineLetter(int line) {
    if (line < 1 || line > kQsoLines)
        throw std::out_of_range("print queue: QSO line " + std::to_string(line) + " out of range");
    return static_cast<char>('A' + line - 1);
}

std::string PrintQueueSchema::lineField(int line, std::string_view suffix) {
    std::string name(1, lineLetter(line));
    name += suffix;
    return name;
}

std::string PrintQueueSchema::footerField(int line) {
    if (line < 1 || line > kFooterLines)
        throw std::out_of_range("print queue: footer line " + std::to_string(line) +
                                " out of range");
    return "FOOTER" + std::to_string(line);
}

std::string PrintQueueSchema::extraField(int n) {
    if (n < 1 || n > kExtraFields)
        throw std::out_of_range("print queue: extra field " + std::to_string(n) + " out of range");
    return "XTRA" + std::to_string(n);
}

}  // namespace kq::printqueue
