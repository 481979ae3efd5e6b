#pragma once
// The designer's current layout: its file name, modified flag, one-level
// undo snapshot (the layout in file form), zoom steps, the history of
// recent layouts, and the bookkeeping after a layout was loaded or saved.

#include <optional>
#include <string>
#include <vector>

#include "core/UserInterface.h"
#include "labels/LayoutTools.h"
#include "labels/LabelLayout.h"

namespace kq::labels {

// What a load or save changes outside the layout: PriRows, PriBoLN,
// LabelsPerPage, LastKQD (when the layout has a name) and the caption.
struct AfterLoadOrSaveResult {
    LineCounts counts;
    int labelsPerPage = 1;
    std::optional<std::string> lastKqd;
    std::string caption;
};

class LayoutDocument {
  public:
    static constexpr int kHistorySize = 9;

    // A new layout measures in inches on Letter paper when the locale does.
    explicit LayoutDocument(bool localeInInches = false);

    LabelLayout layout;
    std::string fileName;  // empty for a new, unsaved layout
    bool modified = false;
    std::vector<std::string> history;  // file names without folder, newest first
    bool keptReverse = false;          // the remembered print order option
    bool localeInInches = false;

    // NewEmptyLayout; the layout has no name and is not modified.
    void newLayout();

    // Call before every change: keeps the undo snapshot, sets modified.
    void markModified();
    bool canUndo() const { return undo_.has_value(); }
    void undo();

    // Zoom steps; each marks the layout modified.
    void zoomIn();
    void zoomOut();
    void defaultSize();

    // Loads path; on failure shows the file error and keeps the current
    // layout. True when loaded (then After load or save has run).
    bool load(const std::string& path, core::UserInterface& ui,
              AfterLoadOrSaveResult* result = nullptr);
    // Writes to path; "Error writing <path>!" on failure.
    bool save(const std::string& path, core::UserInterface& ui,
              AfterLoadOrSaveResult* result = nullptr);

    // The bookkeeping after a load or save of file f (empty after template
    // creation). Saves once more when the stored line counts were stale.
    AfterLoadOrSaveResult afterLoadOrSave(const std::string& f, core::UserInterface& ui);

    // Puts a file name at the top of the history, without duplicates.
    void addToHistory(const std::string& name);
    // The history menu's entry text: "&1 sample.kqd".
    static std::string historyCaption(int index, const std::string& name);
    // "KQ Label Designer  [name]" or "KQ QSL Label Designer".
    static std::string caption(const std::string& f);

  private:
    std::optional<std::string> undo_;
};

}  // namespace kq::labels
