/*
 * Owns the print queue table and its ADIF shadow file. openPrintQueue creates the table when its
 * file is missing; otherwise it packs the table under an exclusive open and reopens it shared in
 * the order tag from the settings. createPrintQueue deletes the table and rebuilds it from the
 * schema. labelsInQueue_ caches the record count and is refreshed by countLabels, also from guard
 * destructors, so it stays in step after failures. sequence_ feeds the INDEXD key of new labels.
 */
#include "printqueue/PrintQueue.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/Error.h"
#include "core/Settings.h"
#include "core/UserInterface.h"
#include "dbase/Table.h"
#include "printqueue/PrintQueueSchema.h"

namespace kq::printqueue {

namespace fs = std::filesystem;

namespace {

// One character field per schema field, in schema order, with its width and required flag.
std::vector<dbase::FieldDef> fieldDefs() {
    std::vector<dbase::FieldDef> defs;
    for (const auto& f : PrintQueueSchema::fields())
        defs.push_back(dbase::FieldDef::character(f.name, f.width, f.required));
    return defs;
}

std::vector<dbase::TagDef> tagDefs() {
    std::vector<dbase::TagDef> tags;
    for (const auto& t : PrintQueueSchema::tags())
        tags.push_back(dbase::TagDef::onExpression(t.name, t.expression));
    return tags;
}

std::string withExtension(const std::string& path, const char* ext) {
    return fs::path(path).replace_extension(ext).string();
}

}  // namespace

PrintQueue::PrintQueue(core::Settings& settings, core::UserInterface& ui)
    : settings_(settings),
      ui_(ui),
      tablePath_(withExtension(settings.printQueueFile, ".dbf")),
      shadow_(settings.tempFolder) {}

PrintQueue::~PrintQueue() { closePrintQueue(); }

std::string PrintQueue::basePath() const {
    return fs::path(tablePath_).replace_extension().string();
}

bool PrintQueue::isOpen() const { return table_ && table_->isOpen(); }

dbase::Table& PrintQueue::table() {
    if (!isOpen()) throw core::Error(tablePath_ + ": the print queue is not open");
    return *table_;
}

std::string PrintQueue::orderTag() const {
    return settings_.printQueueOrder == 0 ? "INDEXD" : "INDEXB";
}

void PrintQueue::openShared() {
    dbase::OpenOptions o;
    o.fileName = tablePath_;
    o.activeTag = orderTag();
    o.expectedTags = tagDefs();
    table_ = std::make_unique<dbase::Table>(o);
}

bool PrintQueue::openPrintQueue() {
    std::error_code ec;
    // A missing table file is created instead of opened, which also sets the count to 0.
    if (!fs::exists(tablePath_, ec)) return createPrintQueue();
    if (isOpen()) return true;
    try {
        {
            dbase::OpenOptions o;
            o.fileName = tablePath_;
            o.exclusive = true;
            o.expectedTags = tagDefs();
            dbase::Table exclusive(o);
            exclusive.pack();
        }
        openShared();
        labelsInQueue_ = static_cast<int>(table_->recordCount());
        return true;
    } catch (const std::exception&) {
        // Any failure, in the pack or in the shared open, leaves no table and shows the
        // delete-or-restart text.
        table_.reset();
        const std::string p = basePath();
        ui_.error("Error opening the print queue!\r\n\r\nDelete the print queue files \r\n" + p +
                  ".dbf and " + "\r\n" + p + ".mdx" + "\r\n" + "or restart your computer.");
        return false;
    }
}

bool PrintQueue::createPrintQueue() {
    bool ok = true;
    try {
        closePrintQueue();
        dbase::Table::deleteTable(tablePath_);
        dbase::Table::create(tablePath_, fieldDefs(), tagDefs(), settings_.dbaseLevel);
        // Index files carry the lower-case extension.
        const std::string upperIndex = withExtension(tablePath_, ".MDX");
        std::error_code ec;
        if (fs::exists(upperIndex, ec)) fs::rename(upperIndex, withExtension(tablePath_, ".mdx"));
        openShared();
    } catch (const std::exception&) {
        table_.reset();
        ui_.error("Error: Print Queue could not be created!");
        ok = false;
    }
    // Reached after a failure too, so the count is 0 either way.
    labelsInQueue_ = 0;
    return ok;
}

int PrintQueue::countLabels() {
    try {
        // A closed queue and a failing count both give 0.
        labelsInQueue_ = isOpen() ? static_cast<int>(table_->recordCount()) : 0;
    } catch (const std::exception&) {
        labelsInQueue_ = 0;
    }
    return labelsInQueue_;
}

void PrintQueue::setPrintQueueOrder(int order) {
    settings_.printQueueOrder = order;
    // Only 0..2 select a tag here; other values are still stored in the settings but change no
    // tag.
    static const char* const kTags[] = {"INDEXD", "INDEXB", "INDEXA"};
    if (order >= 0 && order <= 2 && isOpen()) table_->setActiveTag(kTags[order]);
}

void PrintQueue::restoreOrder() {
    if (!isOpen()) return;
    table_->setActiveTag(orderTag());
    table_->cancelRange();
}

void PrintQueue::deletePrintedLabels() {
    // The destructor refreshes the count even when the delete loop throws.
    struct Recount {
        PrintQueue& q;
        ~Recount() { q.countLabels(); }
    } recount{*this};
    auto& t = table();
    t.first();
    while (!t.eof()) {
        // There is no next() after a delete: the loop reads whatever record the cursor is on after
        // deleteRecord.
        if (t.fieldText("XTRA3") == PrintQueueSchema::kPrintedMark)
            t.deleteRecord();
        else
            t.next();
    }
    restoreOrder();
}

void PrintQueue::emptyQueue() {
    // The count and the shadow file are reset even when deleteAll throws or the queue is closed.
    struct Reset {
        PrintQueue& q;
        ~Reset() {
            q.labelsInQueue_ = 0;
            q.shadow_.discardAdifShadowFile();
        }
    } reset{*this};
    if (isOpen()) table_->deleteAll();
}

bool PrintQueue::emptyQueueCommand() {
    const auto answer = ui_.message(core::MessageKind::Warning, kEmptyQuestion,
                                    core::ButtonYes | core::ButtonNo | core::ButtonCancel);
    if (answer != core::Answer::Yes) return false;
    emptyQueue();
    return true;
}

void PrintQueue::closePrintQueue() {
    if (table_) table_->close();
    table_.reset();
}

// Example: 3 labels whose INDEXD values go up to "    12" give 12, so the next label gets 13. An
// empty queue gives 0. The active tag is put back afterwards.
void PrintQueue::startSequence() {
    int highest = 0;
    auto& t = table();
    const std::string tag = t.activeTag();
    t.setActiveTag("INDEXD");
    t.last();
    if (!t.eof() && !t.bof()) highest = std::atoi(t.fieldText("INDEXD").c_str());
    t.setActiveTag(tag);
    // The count wins when the INDEXD numbers stay below the number of labels.
    sequence_ = std::max(countLabels(), highest);
}

}  // namespace kq::printqueue
