/*
 * Makes a temporary folder with a random name, removes it and everything in it on destruction, and
 * writes log files into it through LogFiles and a dbase Table, so tests start from known QSOs.
 * createLog makes the table and descriptor, adds the station call to the descriptor, then opens
 * the table exclusively with the creation tags. It appends and posts one record per Qso, and adds
 * the manager tag last unless told not to. Qso supplies defaults so a test names only the fields
 * it needs.
 */
#pragma once
// A temporary log folder with logs made by the engine directly: each QSO is
// "CALL DATE TIME BAND MODE QSLS QMGR" plus an optional mark.

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dbase/Table.h"
#include "logs/LogFiles.h"

namespace kq::test {

// Defaults are a 20m CW QSO at 12:00 on 20040101 with QSL sent "N"; call and qmgr start empty.
// Tests brace-initialise positionally, so the member order is part of the contract.
struct Qso {
    std::string call, date = "20040101", time = "1200", band = "20m", mode = "CW", qsls = "N", qmgr;
    bool mark = false;
};

class LogFolder {
  public:
    LogFolder() {
        // Two random_device draws in the name make clashes between tests running at once unlikely;
        // create_directories throws if the folder cannot be made.
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kq-logs-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~LogFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so only one object removes the folder.
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    std::string folder() const { return path_.string(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Creates the log with its descriptor and QSOs; withManagerTag as the
    // log writer leaves it.
    void createLog(const std::string& name, const std::string& call, const std::vector<Qso>& qsos,
                   bool withManagerTag = true) const {
        using kq::logs::LogFiles;
        // If either file cannot be made, setup stops with an exception before any record is
        // written.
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
            // QSLR is always "N"; Qso has no field for it.
            t.setField("QSLR", "N");
            t.setField("QMGR", q.qmgr);
            t.setLogical("MARK", q.mark);
            t.post();
        }
        // Passing false leaves the log without the manager tag, so a test can check that a session
        // builds it when needed.
        if (withManagerTag) t.addTag(LogFiles::managerTag());
    }

  private:
    std::filesystem::path path_;
};

}  // namespace kq::test
