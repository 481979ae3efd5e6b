/*
 * Loads and writes the program settings kept in kq7.ini. A table binds each key to a Settings
 * member by pointer to member, and read, storedText and write dispatch on the member's type
 * through std::visit. load writes first-start entries when the file is missing. It then reads the
 * System, Print and Sort keys, the date formats, the pick lists and the frequency list, and sets
 * up the folders. Convert is read last because its output folder defaults to the temporary folder.
 * writeAtShutdown and writeStartUpKeys write chosen members back through the same table.
 */
#include "core/Settings.h"

#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "core/BandModeTables.h"
#include "core/Cp1252Text.h"
#include "core/IniFile.h"
#include "core/WindowPlacement.h"

namespace kq::core {

namespace {

constexpr std::string_view kSystem = "System";
constexpr std::string_view kPrint = "Print";
constexpr std::string_view kSort = "Sort";
constexpr std::string_view kConvert = "Convert";
constexpr std::string_view kDateFormats = "DateFormats";
constexpr std::string_view kBands = "BandComboBox2";
constexpr std::string_view kOldBands = "BandComboBox";
constexpr std::string_view kModes = "ModeComboBox";
constexpr std::string_view kFreqFormats = "FreqFormats";

using Kind = SettingKey::Kind;
using S = Settings;

// Sections System, Print, Sort and Convert in the order start-up reads them.
const std::vector<SettingKey> kKeys = {
    {kSystem, "KQLogPath", Kind::Text, &S::logFolder},
    {kSystem, "KQLayoutPath", Kind::Text, &S::layoutFolder},
    {kSystem, "KQManagerPath", Kind::Text, &S::managerFolder},
    {kSystem, "KQTmpPath", Kind::Text, &S::tempFolder},
    {kSystem, "KQUserPath", Kind::Text, &S::userFolder},
    {kSystem, "KQADIFExportPath", Kind::Text, &S::queueAdifExportFile},
    {kSystem, "UseManagerDB", Kind::Bool, &S::useManagerDatabase},
    {kSystem, "LastKQD", Kind::Text, &S::lastLayoutFile},
    {kSystem, "LastPQ", Kind::NonEmptyText, &S::printQueueFile},
    {kSystem, "ClearSearchFields", Kind::Bool, &S::clearSearchFieldsAfterFill},
    {kSystem, "ConfirmF2", Kind::Bool, &S::confirmFillWithoutMatch},
    {kSystem, "MDIDock", Kind::Integer, &S::statusToolbarDock, 0, 3},
    {kSystem, "Maximize", Kind::Bool, &S::maximizeLogWindows},
    {kSystem, "SlashedZero", Kind::Integer, &S::slashedZeroCode, 1, 255},
    {kSystem, "LogGridSetup", Kind::Integer, &S::logGridColumnSet, 0, 2},
    {kSystem, "MergeLabels", Kind::Bool, &S::mergeLabels},
    {kSystem, "BDEDBaseLevel", Kind::Integer, &S::dbaseLevel, 4, 7},
    {kSystem, "BDELangDriver", Kind::NonEmptyText, &S::languageDriver},
    {kSystem, "QSLsDate", Kind::Bool, &S::qslSentDateIsToday},
    {kSystem, "QSLrDate", Kind::Bool, &S::qslReceivedDateIsToday},
    // An empty date format would make every date unreadable.
    {kPrint, "LabelDateFormat", Kind::NonEmptyText, &S::labelDateFormat},
    {kPrint, "LabelTimeFormat", Kind::Integer, &S::labelTimeFormat, 0, 1},
    {kPrint, "LabelBandFormat", Kind::Integer, &S::labelBandFormat, 0, 1},
    {kPrint, "PseText", Kind::Text, &S::pseText},
    {kPrint, "TnxText", Kind::Text, &S::tnxText},
    {kPrint, "ManagerText", Kind::Text, &S::managerText},
    // A label holds at most 18 QSO lines and nine footer lines.
    {kPrint, "PriRows", Kind::Integer, &S::qsoLinesPerLabel, 0, 18},
    {kPrint, "PriBoLN", Kind::Integer, &S::footerLinesPerLabel, 0, 9},
    {kPrint, "QSLsFlag", Kind::QslMark, &S::qslSentMark},
    {kPrint, "QSLrFlag", Kind::QslMark, &S::qslReceivedMark},
    {kPrint, "FillDashes", Kind::Bool, &S::fillEmptyLinesWithDashes},
    {kPrint, "PreviewOutlines", Kind::Bool, &S::previewLabelOutlines},
    {kSort, "SortTyp", Kind::Integer, &S::qsoOrderOnLabel, 1, 3},
    {kSort, "CfmAgnQ", Kind::Bool, &S::confirmAgainIfConfirmed},
    {kSort, "CfmAllQ", Kind::Bool, &S::confirmAllQsos},
    {kSort, "CfmNewB", Kind::Bool, &S::confirmOnlyNewBands},
    {kSort, "CfmNewM", Kind::Bool, &S::confirmOnlyNewModes},
    {kSort, "PriFiFo", Kind::Bool, &S::earliestQsoFirst},
    {kSort, "IndexOnKQPQ", Kind::Integer, &S::printQueueOrder, 0, 1},
    {kSort, "PageConf", Kind::Count, &S::askEveryPages},
    {kSort, "AutoDeleteKQPQ", Kind::Bool, &S::emptyQueueAfterPrint},
    {kConvert, "AdifComment", Kind::Text, &S::adifCommentTag},
    {kConvert, "ImportDupes", Kind::Bool, &S::importDuplicates},
    {kConvert, "LastInputType", Kind::Count, &S::lastInputFormat},
    {kConvert, "WriteMode", Kind::Integer, &S::writeMode, 0, 2},
    {kConvert, "OutputLogPath", Kind::NonEmptyText, &S::outputLogFolder},
    {kConvert, "OutputLogCall", Kind::Text, &S::outputLogCall},
};

// A QSL mark: the first character counts, "-" means no change.
std::string readQslMark(std::string v, const std::string& defaultValue) {
    // E.g. "yes" gives "Y", "x" or "X" give "-", and "Q" or an empty value give the default.
    if (v.empty()) return defaultValue;
    char c = v[0];
    if (c == 'x' || c == 'X') c = '-';  // older files stored "no change" as x
    c = asciiUpper(c);
    if (std::string_view("YBDNI-").find(c) == std::string_view::npos) return defaultValue;
    return std::string(1, c);
}

template <class T>
int asInteger(T value) {
    // Turns a member of any type that converts to int into the int the ini file stores.
    return static_cast<int>(value);
}

// An empty value keeps the default: a missing name or separator would make
// every date unreadable.
std::string readNonEmpty(const IniFile& ini, std::string_view section, std::string_view key,
                         const std::string& defaultValue) {
    std::string v = ini.readString(section, key, defaultValue);
    return v.empty() ? defaultValue : v;
}

}  // namespace

Settings::Settings(const std::filesystem::path& programFolder) {
    // programFolder_ ends with '/', so names are appended directly: "/home/kq" gives "/home/kq/"
    // and a print queue default of "/home/kq/kq7pq.dbf".
    programFolder_ = programFolder.string();
    if (programFolder_.empty() || programFolder_.back() != '/') programFolder_ += '/';
    printQueueFile = programFolder_ + "kq7pq.dbf";
}

// Band and mode indexes switched on when their key is missing; used both on first start and as
// read defaults.
bool Settings::bandOfferedByDefault(int n) { return n == 2 || n == 3 || (n >= 5 && n <= 11); }

bool Settings::modeOfferedByDefault(int n) { return n >= 1 && n <= 3; }

const std::vector<std::string>& Settings::defaultFrequencyList() {
    static const std::vector<std::string> list{
        "2190m=.136",    "160m=1.8",     "80m=3.5",       "60m=5.",        "40m=7.",
        "30m=10.1",      "20m=14.",      "17m=18.",       "15m=21.",       "12m=24.9",
        "10m=28.",       "6m=50.",       "4m=70.",        "2m=144 MHz",    "1.25m=222 MHz",
        "70cm=430 MHz",  "33cm=902 MHz", "23cm=1240 MHz", "13cm=2300 MHz", "9cm=3300 MHz",
        "6cm=5650 MHz",  "3cm=10 GHz",   "1.25cm=24 GHz", "6mm=47 GHz",    "4mm=75 GHz",
        "2.5mm=120 GHz", "2mm=142 GHz",  "1mm=241 GHz",   "SAT=SAT"};
    return list;
}

void Settings::writeFirstStartEntries(IniFile& ini) {
    WindowPlacement::mainWindowDefault().write(ini, "KQForm");
    WindowPlacement::designerDefault().write(ini, "KQDesigner");
    const DateFormatSettings defaults;
    // Writes the month names and separators of a default DateFormatSettings, so the new file
    // already holds the date entries.
    for (int i = 0; i < 12; ++i)
        ini.writeString(kDateFormats, "Short" + std::to_string(i + 1), defaults.shortMonthNames[i]);
    for (int i = 0; i < 12; ++i)
        ini.writeString(kDateFormats, "Long" + std::to_string(i + 1), defaults.longMonthNames[i]);
    ini.writeString(kDateFormats, "DateSeparator", std::string(1, defaults.dateSeparator));
    ini.writeString(kDateFormats, "TimeSeparator", std::string(1, defaults.timeSeparator));
    for (int n = 1; n <= BandModeTables::maxBand; ++n)
        ini.writeBool(kBands, std::to_string(n), bandOfferedByDefault(n));
    for (int n = 1; n <= BandModeTables::maxMode; ++n)
        ini.writeBool(kModes, std::to_string(n), modeOfferedByDefault(n));
}

void Settings::load(IniFile& ini, const DateTime& today) {
    std::error_code ec;
    // Only a missing file gets the first-start entries; each key's default comes from a freshly
    // constructed Settings for the same folder.
    if (!std::filesystem::exists(ini.path(), ec)) writeFirstStartEntries(ini);
    Settings defaults(programFolder_);
    // Convert keys are skipped here and read at the end of load.
    for (const SettingKey& key : kKeys)
        if (key.section != kConvert) read(ini, key, defaults);
    readDateFormats(ini);
    // Both dates are cleared first and set to today only when their flag is on, so a reload never
    // keeps an older date.
    qslSentDate.reset();
    qslReceivedDate.reset();
    if (qslSentDateIsToday) qslSentDate = today;
    if (qslReceivedDateIsToday) qslReceivedDate = today;
    // The old band section is converted before the pick lists are built, so that they see its
    // values.
    convertOldBandSection(ini);
    buildPickLists(ini);
    readFrequencyList(ini);
    setUpFolders(ini);
    // The output folder defaults to the temporary folder, known only now.
    defaults.outputLogFolder = tempFolder + "/";
    for (const SettingKey& key : kKeys)
        if (key.section == kConvert) read(ini, key, defaults);
}

const std::vector<SettingKey>& Settings::keys() { return kKeys; }

const SettingKey& Settings::keyOf(SettingKey::Member member) {
    // A linear search over the table; a member without a key throws std::logic_error.
    for (const SettingKey& key : kKeys)
        if (key.member == member) return key;
    throw std::logic_error("a setting without a kq7.ini key");
}

void Settings::read(const IniFile& ini, const SettingKey& key, const Settings& defaults) {
    // The default's stored text is the fallback, so a missing key reads as the default.
    const std::string fallback = defaults.storedText(key);
    const std::string text = ini.readString(key.section, key.name, fallback);
    std::visit(
        [&](auto member) {
            using T = std::decay_t<decltype(this->*member)>;
            // A QSL mark goes through readQslMark, NonEmptyText keeps the default on empty text,
            // and other text is taken as stored.
            if constexpr (std::is_same_v<T, std::string>) {
                if (key.kind == Kind::QslMark)
                    this->*member = readQslMark(text, defaults.*member);
                else if (key.kind == Kind::NonEmptyText && text.empty())
                    this->*member = defaults.*member;
                else
                    this->*member = text;
            } else if constexpr (std::is_same_v<T, bool>) {
                // Bools are read again through readBool instead of from the text read above.
                this->*member = ini.readBool(key.section, key.name, defaults.*member);
            } else {
                int v = ini.readInteger(key.section, key.name, asInteger(defaults.*member));
                // Integer keys carry an inclusive range and Count keys accept any value from 0 up;
                // e.g. MDIDock 5, outside 0 to 3, falls back to the default rather than being
                // clamped.
                const bool valid =
                    key.kind == Kind::Count ? v >= 0 : v >= key.min && v <= key.max;
                this->*member = valid ? static_cast<T>(v) : defaults.*member;
            }
        },
        key.member);
}

std::string Settings::storedText(const SettingKey& key) const {
    return std::visit(
        [this](auto member) -> std::string {
            using T = std::decay_t<decltype(this->*member)>;
            // Strings are stored as they are, bools as "1" or "0", and integers in decimal.
            if constexpr (std::is_same_v<T, std::string>)
                return this->*member;
            else if constexpr (std::is_same_v<T, bool>)
                return this->*member ? "1" : "0";
            else
                return std::to_string(asInteger(this->*member));
        },
        key.member);
}

void Settings::write(IniFile& ini, SettingKey::Member member) const {
    const SettingKey& key = keyOf(member);
    ini.writeString(key.section, key.name, storedText(key));
}

void Settings::readDateFormats(const IniFile& ini) {
    const DateFormatSettings defaults;
    dateFormats = defaults;
    for (int i = 0; i < 12; ++i) {
        dateFormats.shortMonthNames[i] = readNonEmpty(
            ini, kDateFormats, "Short" + std::to_string(i + 1), defaults.shortMonthNames[i]);
        dateFormats.longMonthNames[i] = readNonEmpty(
            ini, kDateFormats, "Long" + std::to_string(i + 1), defaults.longMonthNames[i]);
    }
    // Only a separator's first character counts; an empty value keeps the default.
    std::string date = ini.readString(kDateFormats, "DateSeparator", "");
    if (!date.empty()) dateFormats.dateSeparator = date[0];
    std::string time = ini.readString(kDateFormats, "TimeSeparator", "");
    if (!time.empty()) dateFormats.timeSeparator = time[0];
}

void Settings::convertOldBandSection(IniFile& ini) {
    if (!ini.sectionExists(kOldBands)) return;
    // The older section lacks 2190m (new 1) and 60m (new 4).
    for (int n = 1; n <= 27; ++n) {
        bool value = ini.readBool(kOldBands, std::to_string(n), false);
        if (n == 1) {
            ini.writeBool(kBands, "1", false);
            ini.writeBool(kBands, "2", value);
        } else if (n == 2) {
            ini.writeBool(kBands, "3", value);
            ini.writeBool(kBands, "4", false);
        } else {
            ini.writeBool(kBands, std::to_string(n + 2), value);
        }
    }
    ini.eraseSection(kOldBands);
}

void Settings::buildPickLists(const IniFile& ini) {
    // Each list starts with an empty entry and follows table order; a missing key falls back to
    // the built-in default.
    bandPickList.assign(1, "");
    for (int n = 1; n <= BandModeTables::maxBand; ++n)
        if (ini.readBool(kBands, std::to_string(n), bandOfferedByDefault(n)))
            bandPickList.emplace_back(BandModeTables::bandName(n));
    modePickList.assign(1, "");
    for (int n = 1; n <= BandModeTables::maxMode; ++n)
        if (ini.readBool(kModes, std::to_string(n), modeOfferedByDefault(n)))
            modePickList.emplace_back(BandModeTables::modeName(n));
}

void Settings::readFrequencyList(IniFile& ini) {
    // A missing section is filled from the defaults, each line split at its first '=': "2m=144
    // MHz" gives key "2m" with value "144 MHz".
    if (!ini.sectionExists(kFreqFormats)) {
        for (const auto& line : defaultFrequencyList()) {
            auto eq = line.find('=');
            ini.writeString(kFreqFormats, line.substr(0, eq), line.substr(eq + 1));
        }
    }
    frequencyList = ini.readSection(kFreqFormats);
}

void Settings::setUpFolders(IniFile& ini) {
    struct Folder {
        std::string Settings::*member;
        const char* name;
    };
    const Folder folders[] = {{&Settings::logFolder, "logs"},
                              {&Settings::layoutFolder, "layouts"},
                              {&Settings::managerFolder, "manager"},
                              {&Settings::tempFolder, "tmp"},
                              {&Settings::userFolder, "user"}};
    for (const auto& f : folders) {
        std::string& value = this->*f.member;
        // Only empty folders get a default: with program folder "/home/kq/", an empty log folder
        // becomes "/home/kq/logs", which is then created and written back.
        if (!value.empty()) continue;
        value = programFolder_ + f.name;
        // One level only; a folder that cannot be created is no reason to
        // stop, the key still names it.
        std::error_code ignored;
        std::filesystem::create_directory(value, ignored);
        write(ini, f.member);
    }
}

void Settings::writeStartUpKeys(IniFile& ini) const {
    // The manager database key is written as "1" whatever the member holds.
    writeText(ini, &Settings::useManagerDatabase, "1");
    write(ini, &Settings::lastLayoutFile);
}

void Settings::writeAtShutdown(IniFile& ini) const {
    // An empty last layout is not written, so the entry already in the file stays.
    if (!lastLayoutFile.empty()) write(ini, &Settings::lastLayoutFile);
    write(ini, &Settings::printQueueFile);
    write(ini, &Settings::logGridColumnSet);
    write(ini, &Settings::statusToolbarDock);
    write(ini, &Settings::maximizeLogWindows);
    // What the next start does: today's date, or none.
    writeText(ini, &Settings::qslSentDateIsToday, qslSentDate ? "1" : "0");
    writeText(ini, &Settings::qslReceivedDateIsToday, qslReceivedDate ? "1" : "0");
    // Folders chosen in this run take effect at the next start.
    const auto writeFolder = [&](std::string Settings::*member, const std::string& chosen) {
        if (!chosen.empty()) writeText(ini, member, chosen);
    };
    writeFolder(&Settings::logFolder, newLogFolder);
    writeFolder(&Settings::layoutFolder, newLayoutFolder);
    writeFolder(&Settings::managerFolder, newManagerFolder);
    // The ADIF export file is written back with its own value when it is set.
    writeFolder(&Settings::queueAdifExportFile, queueAdifExportFile);
    writeFolder(&Settings::tempFolder, newTempFolder);
    writeFolder(&Settings::userFolder, newUserFolder);
    // The marks and the queue order are written on every shutdown, changed or not.
    write(ini, &Settings::qslSentMark);
    write(ini, &Settings::qslReceivedMark);
    write(ini, &Settings::printQueueOrder);
}

void Settings::writeText(IniFile& ini, SettingKey::Member member, std::string_view text) {
    // Writes the given text under the member's key, leaving the member itself as it is.
    const SettingKey& key = keyOf(member);
    ini.writeString(key.section, key.name, text);
}

}  // namespace kq::core
