/*
 * Removal of a log in two layers: deleteLog holds the dialog with the user and closes the session,
 * and removeFiles does the work on disk and reports back, as a list of paths, whatever is still
 * there.
 */
#include "logs/LogDeleter.h"

#include <filesystem>

#include "logs/LogFiles.h"

namespace kq::logs {

namespace fs = std::filesystem;

std::vector<std::string> LogDeleter::removeFiles(const std::string& logFolder,
                                                 const std::string& name) {
    std::vector<std::string> stayed;
    for (const std::string& path :
         {LogFiles::descriptorPath(logFolder, name), LogFiles::tablePath(logFolder, name),
          LogFiles::indexPath(logFolder, name)}) {
        std::error_code error;
        // The non-throwing overloads are used, so no filesystem error escapes; success is judged
        // only by the existence test that follows, so a file that was never there counts as
        // removed.
        fs::remove(path, error);
        if (fs::exists(path, error)) stayed.push_back(path);
    }
    return stayed;
}

LogDeleter::Result LogDeleter::deleteLog(LogSession& session, core::UserInterface& ui) {
    const auto buttons = core::ButtonYes | core::ButtonNo | core::ButtonCancel;
    // Any answer but Yes, including No and Cancel, ends the deletion before anything is touched.
    if (ui.message(core::MessageKind::Warning, kFirstQuestion, buttons) != core::Answer::Yes)
        return Result::Cancelled;
    if (ui.message(core::MessageKind::Warning, kSecondQuestion, buttons) != core::Answer::Yes)
        return Result::Cancelled;
    session.close();
    const std::vector<std::string> stayed = removeFiles(session.logFolder(), session.name());
    if (stayed.empty()) {
        ui.message(core::MessageKind::Information, kDeleted, core::ButtonOk);
        return Result::Deleted;
    }
    std::string text = "The log was not completely deleted. These files could not be deleted:";
    // Each remaining path goes on its own line, separated by CRLF.
    for (const std::string& path : stayed) text += "\r\n" + path;
    ui.error(text);
    return Result::PartlyDeleted;
}

}  // namespace kq::logs
