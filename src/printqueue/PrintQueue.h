#pragma once
// The print queue table KQPQTable (kq7pq.dbf with kq7pq.mdx at LastPQ) and
// its ADIF shadow file: opening with a pack at every start, creation,
// counting, queue order, deleting printed labels and emptying. Failures the
// user must see are shown through the UserInterface with their fixed texts.

#include <cstdint>
#include <memory>
#include <string>

#include "printqueue/AdifShadowFile.h"

namespace kq::core {
class Settings;
class UserInterface;
}  // namespace kq::core

namespace kq::dbase {
class Table;
}

namespace kq::printqueue {

class PrintQueue {
  public:
    // Settings give LastPQ, KQTmpPath and IndexOnKQPQ (which
    // SetPrintQueueOrder changes).
    PrintQueue(core::Settings& settings, core::UserInterface& ui);
    ~PrintQueue();
    PrintQueue(const PrintQueue&) = delete;
    PrintQueue& operator=(const PrintQueue&) = delete;

    // False (after the error box) stops the program's start-up.
    bool openPrintQueue();
    bool createPrintQueue();
    int countLabels();
    void setPrintQueueOrder(int order);
    // Engine errors reach the caller after the count was refreshed.
    void deletePrintedLabels();
    void emptyQueue();
    // "&Empty Print Queue": asks first (warning, Yes/No/Cancel); true when
    // the queue was emptied.
    static constexpr const char* kEmptyQuestion = "Are you sure to empty the label print queue?";
    bool emptyQueueCommand();
    void closePrintQueue();

    int labelsInQueue() const { return labelsInQueue_; }
    void setLabelsInQueue(int count) { labelsInQueue_ = count; }

    // The tag of IndexOnKQPQ: INDEXD for 0, INDEXB for anything else.
    std::string orderTag() const;
    // Back to the queue order with no range (after a fill or a print).
    void restoreOrder();

    // The creation sequence written into INDEXD. startSequence() continues
    // after the highest number in the queue, so that new labels never sort
    // before older ones in first-in, first-out order.
    void startSequence();
    int nextSequence() { return ++sequence_; }

    bool isOpen() const;
    dbase::Table& table();
    AdifShadowFile& shadowFile() { return shadow_; }

    // The table path (.dbf) and the same path without its extension.
    const std::string& tablePath() const { return tablePath_; }
    std::string basePath() const;

  private:
    void openShared();

    core::Settings& settings_;
    core::UserInterface& ui_;
    std::string tablePath_;
    std::unique_ptr<dbase::Table> table_;
    AdifShadowFile shadow_;
    int labelsInQueue_ = 0;
    int sequence_ = 0;
};

}  // namespace kq::printqueue
