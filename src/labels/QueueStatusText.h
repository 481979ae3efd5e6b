#pragma once
// The "Print &Queue status" message: labels and sheets waiting, the layout's
// line counts and file, and the queue order.

#include <cstdint>
#include <string>

namespace kq::labels {

struct QueueStatusInput {
    std::int64_t labels = 0;
    int perSheet = 1;
    int startAt = 1;
    int qsoLines = 0;     // PriRows
    int footerLines = 0;  // PriBoLN
    std::string layoutFile;
    int indexOnKQPQ = 0;
};

class QueueStatusText {
  public:
    static std::string make(const QueueStatusInput& in);
};

}  // namespace kq::labels
