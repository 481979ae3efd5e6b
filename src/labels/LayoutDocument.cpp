/*
 * Holds the designer's current layout and its bookkeeping. markModified, called before each
 * change, keeps the layout in file form as a one-level undo snapshot; undo reads it back but keeps
 * the current print options. load and save report file errors to the UI and, on success, run
 * afterLoadOrSave, which records the name, corrects stale line counts, updates history and caption
 * and resets the print range.
 */
#include "labels/LayoutDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "labels/KqdFile.h"
#include "labels/LabelsError.h"

namespace kq::labels {

namespace {
std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
}  // namespace

LayoutDocument::LayoutDocument(bool inches) : localeInInches(inches) { newLayout(); }

void LayoutDocument::newLayout() {
    layout = LabelLayout();
    // Page defaults and unit follow the locale, replacing what the default-constructed layout set.
    layout.Page = PageSettings::defaults(localeInInches);
    layout.Units = localeInInches ? LengthUnit::Inches : LengthUnit::MM;
    LayoutTools::newEmptyLayout(layout);
    fileName.clear();
    modified = false;
    undo_.reset();
}

void LayoutDocument::markModified() {
    // Taken before the caller's change, the snapshot holds the state to return to; each call
    // overwrites it, so only the last step can be undone.
    undo_ = KqdFile::toBytes(layout);
    modified = true;
}

void LayoutDocument::undo() {
    if (!undo_) return;
    LabelLayout restored;
    try {
        restored = KqdFile::fromBytes(*undo_);
    } catch (const LabelsError&) {
        undo_.reset();  // a snapshot that does not read back cannot be restored
        return;
    }
    // The print options are not part of the file form.
    restored.Page.Reverse = layout.Page.Reverse;
    restored.Page.StartAt = layout.Page.StartAt;
    restored.Page.PageFrom = layout.Page.PageFrom;
    restored.Page.PageTo = layout.Page.PageTo;
    layout = std::move(restored);
    // The snapshot is used up, so a second undo does nothing until the next markModified.
    undo_.reset();
}

void LayoutDocument::zoomIn() {
    markModified();
    // Doubling is capped at 300: 100 gives 200, 150 gives 300, 200 gives 400 and so 300.
    int z = layout.Zoom * 2;
    if (z >= 299) z = 300;
    layout.setZoom(z);
}

void LayoutDocument::zoomOut() {
    markModified();
    // Halving rounds to nearest: 25 gives 13; 20 gives 10, which is refused, though the snapshot
    // and modified flag were already set.
    const int half = static_cast<int>(std::lround(layout.Zoom / 2.0));
    if (half > 10) layout.setZoom(half);
}

void LayoutDocument::defaultSize() {
    markModified();
    layout.setZoom(200);
}

bool LayoutDocument::load(const std::string& path, core::UserInterface& ui,
                          AfterLoadOrSaveResult* result) {
    try {
        // Reading into a local first leaves the current layout untouched when the file fails.
        LabelLayout loaded = KqdFile::load(path);
        layout = std::move(loaded);
    } catch (const LabelsError& e) {
        ui.error(e.userMessage());
        return false;
    }
    // The old snapshot belongs to the previous layout.
    undo_.reset();
    auto r = afterLoadOrSave(path, ui);
    if (result) *result = r;
    return true;
}

bool LayoutDocument::save(const std::string& path, core::UserInterface& ui,
                          AfterLoadOrSaveResult* result) {
    try {
        // On failure afterLoadOrSave does not run, so fileName and modified stay as they were.
        KqdFile::save(layout, path);
    } catch (const LabelsError& e) {
        ui.error(e.userMessage());
        return false;
    }
    auto r = afterLoadOrSave(path, ui);
    if (result) *result = r;
    return true;
}

AfterLoadOrSaveResult LayoutDocument::afterLoadOrSave(const std::string& f,
                                                      core::UserInterface& ui) {
    AfterLoadOrSaveResult r;
    fileName = f;
    r.counts = LayoutTools::counts(layout);
    // Counts recomputed from the elements replace stale stored QSO and footer line counts; a named
    // file is then written back at once, and a failed rewrite is only reported.
    if (layout.Page.QSOLines != r.counts.qsoLines ||
        layout.Page.FooterLines != r.counts.footerLines) {
        layout.Page.QSOLines = static_cast<std::uint16_t>(r.counts.qsoLines);
        layout.Page.FooterLines = static_cast<std::uint16_t>(r.counts.footerLines);
        if (!f.empty()) {
            try {
                KqdFile::save(layout, f);
            } catch (const LabelsError& e) {
                ui.error(e.userMessage());
            }
        }
    }
    r.labelsPerPage = layout.Page.labelsPerSheet();
    // lastKqd stays unset for an empty name, as after template creation.
    if (!f.empty()) r.lastKqd = f;
    r.caption = caption(f);
    if (!f.empty()) addToHistory(baseName(f));
    modified = false;
    LayoutTools::analyzeLayout(layout, ui, false);
    // The print range and start are reset after every load or save, and the reverse option comes
    // from keptReverse rather than the file.
    layout.Page.PageFrom = 1;
    layout.Page.PageTo = 9999;
    layout.Page.StartAt = 1;
    layout.Page.Reverse = keptReverse;
    return r;
}

void LayoutDocument::addToHistory(const std::string& name) {
    if (name.empty()) return;
    // Removing an existing entry first moves it to the top instead of listing it twice; the list
    // is then cut to nine names.
    history.erase(std::remove(history.begin(), history.end(), name), history.end());
    history.insert(history.begin(), name);
    if (history.size() > kHistorySize) history.resize(kHistorySize);
}

std::string LayoutDocument::historyCaption(int index, const std::string& name) {
    return "&" + std::to_string(index) + " " + name;
}

std::string LayoutDocument::caption(const std::string& f) {
    if (f.empty()) return "KQ QSL Label Designer";
    return "KQ Label Designer  [" + baseName(f) + "]";
}

}  // namespace kq::labels
