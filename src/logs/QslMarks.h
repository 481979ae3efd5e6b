#pragma once
// The QSL marks that filling the print queue writes into the QSOs it takes
// (QSLsFlag, QSLrFlag): the command tags 101-106 and 111-116 and the click
// cycle of the third and fourth status bar panels.

#include <string>
#include <string_view>

namespace kq::logs {

class QslMarks {
  public:
    // The flag a tag sets ("-" = no change); empty for other tags.
    static std::string flagForTag(int tag);
    // Whether a tag belongs to the sent group (101-106).
    static bool isSentTag(int tag);
    // The tag of a flag in its group; a flag outside the group counts as "-".
    static int tagForFlag(bool sent, std::string_view flag);
    // N -> Y -> B -> D -> I -> - -> N; anything else (a stored "x") counts as "-".
    static std::string nextPanelFlag(std::string_view flag);
    // " QSL sent: " + flag, " QSL rcvd: " + flag.
    static std::string panelText(bool sent, std::string_view flag);
};

}  // namespace kq::logs
