#pragma once
// Deleting a log from its window: two questions, then the table is closed
// and the descriptor, table and index files are removed in that order. Only
// when all three are gone does the user read "Log deleted!"; otherwise the
// message names the files that stayed.

#include <string>
#include <vector>

#include "core/UserInterface.h"
#include "logs/LogSession.h"

namespace kq::logs {

class LogDeleter {
  public:
    static constexpr const char* kFirstQuestion = "Are you sure to delete this log?";
    static constexpr const char* kSecondQuestion = "Are you really sure?";
    static constexpr const char* kDeleted = "Log deleted!";

    enum class Result { Cancelled, Deleted, PartlyDeleted };

    // The window closes unless the result is Cancelled.
    static Result deleteLog(LogSession& session, core::UserInterface& ui);
    // Removes N.kq7, N.dbf and N.mdx; returns the paths that stayed.
    static std::vector<std::string> removeFiles(const std::string& logFolder,
                                                const std::string& name);
};

}  // namespace kq::logs
