#include "core/Settings.h"

#include <system_error>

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

// An integer that must lie in [min, max]; anything else is the default.
int readInRange(const IniFile& ini, std::string_view section, std::string_view key,
                int defaultValue, int min, int max) {
    int v = ini.readInteger(section, key, defaultValue);
    return v >= min && v <= max ? v : defaultValue;
}

// A QSL mark: the first character counts, "-" means no change.
std::string readQslMark(const IniFile& ini, std::string_view key, std::string_view defaultValue) {
    std::string v = ini.readString(kPrint, key, defaultValue);
    if (v.empty()) return std::string(defaultValue);
    char c = v[0];
    if (c == 'x' || c == 'X') c = '-';  // older files stored "no change" as x
    c = asciiUpper(c);
    if (std::string_view("YBDNI-").find(c) == std::string_view::npos)
        return std::string(defaultValue);
    return std::string(1, c);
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
    programFolder_ = programFolder.string();
    if (programFolder_.empty() || programFolder_.back() != '/') programFolder_ += '/';
    printQueueFile = programFolder_ + "kq7pq.dbf";
}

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
    if (!std::filesystem::exists(ini.path(), ec)) writeFirstStartEntries(ini);
    readSystem(ini);
    readPrint(ini);
    readSort(ini);
    readDateFormats(ini);
    qslSentDate.reset();
    qslReceivedDate.reset();
    if (qslSentDateIsToday) qslSentDate = today;
    if (qslReceivedDateIsToday) qslReceivedDate = today;
    convertOldBandSection(ini);
    buildPickLists(ini);
    readFrequencyList(ini);
    adifCommentTag = ini.readString(kConvert, "AdifComment", "<COMMENT>");
    importDuplicates = ini.readBool(kConvert, "ImportDupes", false);
    setUpFolders(ini);
    readConvert(ini);
}

void Settings::readSystem(const IniFile& ini) {
    logFolder = ini.readString(kSystem, "KQLogPath", "");
    layoutFolder = ini.readString(kSystem, "KQLayoutPath", "");
    managerFolder = ini.readString(kSystem, "KQManagerPath", "");
    tempFolder = ini.readString(kSystem, "KQTmpPath", "");
    userFolder = ini.readString(kSystem, "KQUserPath", "");
    queueAdifExportFile = ini.readString(kSystem, "KQADIFExportPath", "");
    useManagerDatabase = ini.readBool(kSystem, "UseManagerDB", true);
    lastLayoutFile = ini.readString(kSystem, "LastKQD", "sample.kqd");
    printQueueFile = readNonEmpty(ini, kSystem, "LastPQ", programFolder_ + "kq7pq.dbf");
    clearSearchFieldsAfterFill = ini.readBool(kSystem, "ClearSearchFields", false);
    confirmFillWithoutMatch = ini.readBool(kSystem, "ConfirmF2", true);
    statusToolbarDock = readInRange(ini, kSystem, "MDIDock", 0, 0, 3);
    maximizeLogWindows = ini.readBool(kSystem, "Maximize", false);
    slashedZeroCode = readInRange(ini, kSystem, "SlashedZero", 216, 1, 255);
    logGridColumnSet = readInRange(ini, kSystem, "LogGridSetup", 0, 0, 2);
    mergeLabels = ini.readBool(kSystem, "MergeLabels", true);
    dbaseLevel = readInRange(ini, kSystem, "BDEDBaseLevel", 4, 4, 7);
    languageDriver = readNonEmpty(ini, kSystem, "BDELangDriver", "DBWINUS0");
    qslSentDateIsToday = ini.readBool(kSystem, "QSLsDate", true);
    qslReceivedDateIsToday = ini.readBool(kSystem, "QSLrDate", true);
}

void Settings::readPrint(const IniFile& ini) {
    labelDateFormat = readNonEmpty(ini, kPrint, "LabelDateFormat", "yyyy-mm-dd");
    labelTimeFormat = readInRange(ini, kPrint, "LabelTimeFormat", 0, 0, 1);
    labelBandFormat = readInRange(ini, kPrint, "LabelBandFormat", 0, 0, 1);
    pseText = ini.readString(kPrint, "PseText", "PSE");
    tnxText = ini.readString(kPrint, "TnxText", "TNX");
    managerText = ini.readString(kPrint, "ManagerText", "via: ");
    // A label holds at most 18 QSO lines and nine footer lines.
    qsoLinesPerLabel = readInRange(ini, kPrint, "PriRows", 6, 0, 18);
    footerLinesPerLabel = readInRange(ini, kPrint, "PriBoLN", 2, 0, 9);
    qslSentMark = readQslMark(ini, "QSLsFlag", "Y");
    qslReceivedMark = readQslMark(ini, "QSLrFlag", "N");
    fillEmptyLinesWithDashes = ini.readBool(kPrint, "FillDashes", false);
}

void Settings::readSort(const IniFile& ini) {
    qsoOrderOnLabel = readInRange(ini, kSort, "SortTyp", 3, 1, 3);
    confirmAgainIfConfirmed = ini.readBool(kSort, "CfmAgnQ", false);
    confirmAllQsos = ini.readBool(kSort, "CfmAllQ", false);
    confirmOnlyNewBands = ini.readBool(kSort, "CfmNewB", false);
    confirmOnlyNewModes = ini.readBool(kSort, "CfmNewM", false);
    earliestQsoFirst = ini.readBool(kSort, "PriFiFo", false);
    printQueueOrder = readInRange(ini, kSort, "IndexOnKQPQ", 0, 0, 1);
    askEveryPages = ini.readInteger(kSort, "PageConf", 1);
    if (askEveryPages < 0) askEveryPages = 1;
    emptyQueueAfterPrint = ini.readBool(kSort, "AutoDeleteKQPQ", false);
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
    std::string date = ini.readString(kDateFormats, "DateSeparator", "");
    if (!date.empty()) dateFormats.dateSeparator = date[0];
    std::string time = ini.readString(kDateFormats, "TimeSeparator", "");
    if (!time.empty()) dateFormats.timeSeparator = time[0];
}

void Settings::readConvert(const IniFile& ini) {
    lastInputFormat = ini.readInteger(kConvert, "LastInputType", 23);
    writeMode = readInRange(ini, kConvert, "WriteMode", 2, 0, 2);
    outputLogFolder = readNonEmpty(ini, kConvert, "OutputLogPath", tempFolder + "/");
    outputLogCall = ini.readString(kConvert, "OutputLogCall", "");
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
        std::string* value;
        const char* key;
        const char* name;
    };
    const Folder folders[] = {{&logFolder, "KQLogPath", "logs"},
                              {&layoutFolder, "KQLayoutPath", "layouts"},
                              {&managerFolder, "KQManagerPath", "manager"},
                              {&tempFolder, "KQTmpPath", "tmp"},
                              {&userFolder, "KQUserPath", "user"}};
    for (const auto& f : folders) {
        if (!f.value->empty()) continue;
        *f.value = programFolder_ + f.name;
        // One level only; a folder that cannot be created is no reason to
        // stop, the key still names it.
        std::error_code ignored;
        std::filesystem::create_directory(*f.value, ignored);
        ini.writeString(kSystem, f.key, *f.value);
    }
}

void Settings::writeStartUpKeys(IniFile& ini) const {
    ini.writeBool(kSystem, "UseManagerDB", true);
    ini.writeString(kSystem, "LastKQD", lastLayoutFile);
}

void Settings::writeAtShutdown(IniFile& ini) const {
    if (!lastLayoutFile.empty()) ini.writeString(kSystem, "LastKQD", lastLayoutFile);
    ini.writeString(kSystem, "LastPQ", printQueueFile);
    ini.writeInteger(kSystem, "LogGridSetup", logGridColumnSet);
    ini.writeInteger(kSystem, "MDIDock", statusToolbarDock);
    ini.writeBool(kSystem, "Maximize", maximizeLogWindows);
    ini.writeBool(kSystem, "QSLsDate", qslSentDate.has_value());
    ini.writeBool(kSystem, "QSLrDate", qslReceivedDate.has_value());
    if (!newLogFolder.empty()) ini.writeString(kSystem, "KQLogPath", newLogFolder);
    if (!newLayoutFolder.empty()) ini.writeString(kSystem, "KQLayoutPath", newLayoutFolder);
    if (!newManagerFolder.empty()) ini.writeString(kSystem, "KQManagerPath", newManagerFolder);
    if (!queueAdifExportFile.empty()) ini.writeString(kSystem, "KQADIFExportPath", queueAdifExportFile);
    if (!newTempFolder.empty()) ini.writeString(kSystem, "KQTmpPath", newTempFolder);
    if (!newUserFolder.empty()) ini.writeString(kSystem, "KQUserPath", newUserFolder);
    ini.writeString(kPrint, "QSLsFlag", qslSentMark);
    ini.writeString(kPrint, "QSLrFlag", qslReceivedMark);
    ini.writeInteger(kSort, "IndexOnKQPQ", printQueueOrder);
}

}  // namespace kq::core
