#pragma once
// ChooseQsos: which QSOs of a station group get a card, by the operator's
// confirmation rules. Entries are selection entries (SelectionEntry); they
// are sorted and the QSOs left out get the flag "I".

#include <string>
#include <vector>

namespace kq::printqueue {

struct ConfirmationRules {
    int qsoOrderOnLabel = 3;
    bool confirmAgainIfConfirmed = false;  // confirm QSOs again, if previously confirmed
    bool confirmAllQsos = false;  // confirm all QSOs, regardless of the sent status
    bool confirmOnlyNewBands = false;  // confirm only band and mode pairs without a sent card
    bool earliestQsoFirst = false;  // the earliest QSO of a band and mode, not the latest
};

// Sorts case-insensitively as text, then leaves out what the rules exclude:
// at most one QSO per band and mode unless CfmAllQ.
void chooseQsos(std::vector<std::string>& entries, const ConfirmationRules& rules);

}  // namespace kq::printqueue
