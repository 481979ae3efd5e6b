#pragma once
// A temporary log folder with logs made by the engine directly: each QSO is
// "CALL DATE TIME BAND MODE QSLS QMGR" plus an optional mark.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbase/Table.h"
#include "logs/LogFiles.h"
#include "support/TempFolder.h"

namespace kq::test {

struct Qso {
    std::string call, date = "20040101", time = "1200", band = "20m", mode = "CW", qsls = "N", qmgr;
    bool mark = false;
};

class LogFolder {
  public:
    std::string folder() const { return dir_.str(); }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    // Creates the log with its descriptor and QSOs; withManagerTag as the
    // log writer leaves it.
    void createLog(const std::string& name, const std::string& call, const std::vector<Qso>& qsos,
                   bool withManagerTag = true) const {
        using kq::logs::LogFiles;
        if (!LogFiles::createLogTable(folder(), name) ||
            !LogFiles::createLogDescriptor(folder(), name))
            throw std::runtime_error("cannot create log " + name);
        LogFiles::appendDescriptorCall(LogFiles::descriptorPath(folder(), name), call);
        kq::dbase::OpenOptions o;
        o.folder = folder();
        o.fileName = name + ".dbf";
        o.exclusive = true;
        o.expectedTags = LogFiles::creationTags();
        kq::dbase::Table t(o);
        for (const Qso& q : qsos) {
            t.append();
            t.setField("CALL", q.call);
            t.setField("DATE", q.date);
            t.setField("TIME", q.time);
            t.setField("BAND", q.band);
            t.setField("MODE", q.mode);
            t.setField("QSLS", q.qsls);
            t.setField("QSLR", "N");
            t.setField("QMGR", q.qmgr);
            t.setLogical("MARK", q.mark);
            t.post();
        }
        if (withManagerTag) t.addTag(LogFiles::managerTag());
    }

  private:
    TempFolder dir_;
};

}  // namespace kq::test
