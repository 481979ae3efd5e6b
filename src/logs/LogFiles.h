#pragma once
// The files of a log N in the log folder: the QSO table N.dbf with its
// production index N.mdx (tags CALL and DATETIME, QMGR added by the log
// writer) and the descriptor table N.kq7 (row 0 the own call, rows 1..9 the
// footer lines). Also the log field name and title lists.
// Creation reports failure by its result; descriptor reading and writing
// throw kq::dbase::Error.

#include <string>
#include <string_view>
#include <vector>

#include "dbase/FieldDef.h"
#include "dbase/TagDef.h"

namespace kq::logs {

struct LogDescriptor {
    std::string call;
    std::vector<std::string> footerLines;
};

class LogFiles {
  public:
    static constexpr int kFieldCount = 18;
    static constexpr int kMaxFooterLines = 9;

    // Positions of the fields in the table and in the lists below.
    enum class Field {
        Call,
        Date,
        Time,
        Band,
        Mode,
        Submode,
        ReportSent,
        ReportReceived,
        QslSent,
        QslReceived,
        Manager,
        QslSentDate,
        QslReceivedDate,
        Comment,
        Frequency,
        Dxcc,
        CrossBand,
        Mark,
    };
    static constexpr int index(Field field) { return static_cast<int>(field); }

    // The 18 field definitions of the QSO table, in table order.
    static const std::vector<dbase::FieldDef>& fieldDefs();
    // The log field name list and the log field title list.
    static const std::vector<std::string>& fieldNames();
    static const std::vector<std::string>& fieldTitles();
    // The tags made with the table (CALL, DATETIME), and the one the log
    // writer adds after writing (QMGR).
    static std::vector<dbase::TagDef> creationTags();
    static dbase::TagDef managerTag();

    // The log name of a name that may carry folders and extensions: the
    // file name cut at its first ".", lower case. "C:\x\Mine.Log.adi" -> "mine".
    static std::string logName(std::string_view nameOrPath);
    static std::string tablePath(const std::string& logFolder, std::string_view nameOrPath);
    static std::string indexPath(const std::string& logFolder, std::string_view nameOrPath);
    static std::string descriptorPath(const std::string& logFolder, std::string_view nameOrPath);

    // Replaces N.dbf and N.mdx in the log folder by an empty QSO table.
    static bool createLogTable(const std::string& logFolder, std::string_view name);
    // Replaces N.kq7 in the log folder by an empty descriptor table.
    static bool createLogDescriptor(const std::string& logFolder, std::string_view path);

    // The descriptor's first row is the call, every further row (physical
    // order) the next footer line; KEY0 is not looked at.
    static LogDescriptor readDescriptor(const std::string& descriptorFile);
    // Deletes every row and appends "000" with the call, then "001".. with
    // the footer lines (at most nine).
    static void writeDescriptor(const std::string& descriptorFile, const LogDescriptor& descriptor);
    // Appends the row "000" with the call (trailing blanks removed) to a new
    // descriptor.
    static void appendDescriptorCall(const std::string& descriptorFile, std::string_view call);
};

}  // namespace kq::logs
