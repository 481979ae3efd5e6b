#pragma once
// Labels put straight into a print queue for tests of printing: n labels
// "DL<i>ABC" with one QSO line each, in creation order.

#include <cstdio>
#include <string>

#include "dbase/Table.h"
#include "printqueue/PrintQueue.h"

namespace kq::test {

inline void addQueueLabels(printqueue::PrintQueue& queue, int n) {
    auto& t = queue.table();
    for (int i = 1; i <= n; ++i) {
        char seq[16];
        std::snprintf(seq, sizeof seq, "%6d", i);
        t.append();
        t.setField("INDEXD", seq);
        t.setField("INDEXB", "C" + std::to_string(i));
        t.setField("HISCALL", "DL" + std::to_string(i) + "ABC");
        t.setField("MYCALL", "OE3XYZ");
        t.setField("A_DATE", "2024-03-15");
        t.setField("A_TIME", "1412");
        t.setField("A_BAND", "20m");
        t.setField("A_MODE", "SSB");
        t.setField("A_RSTS", "59");
        t.post();
    }
    queue.countLabels();
}

}  // namespace kq::test
