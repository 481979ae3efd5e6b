#pragma once
// The QSL flag filter commands: caption, shortcut, tag and the filter
// character each sets. Tags 0..6 form the QSL-sent group, 10..16 the
// QSL-received group; choosing one unchecks the others of its group.

#include <array>

namespace kq::logs {

struct QslFilterCommand {
    const char* caption;
    const char* shortcut;  // "" when the command has none
    int tag;
    char flag;

    bool receivedGroup() const { return tag >= 10; }
};

inline constexpr std::array<QslFilterCommand, 14> kQslFilterCommands{{
    {"No &filter", "", 0, ' '},
    {"QSL &sent", "Alt+0", 1, 'Y'},
    {"QSL &not yet sent", "Alt+1", 2, 'N'},
    {"QSL sent via &bureau", "Alt+2", 3, 'B'},
    {"QSL sent &direct", "Alt+3", 4, 'D'},
    {"QSL sent via &Internet", "", 5, 'I'},
    {"Will n&ever send QSL", "Alt+4", 6, '!'},
    {"No &filter", "", 10, ' '},
    {"QSL &received", "Alt+5", 11, 'Y'},
    {"QSL &not yet received", "Alt+6", 12, 'N'},
    {"QSL received via &bureau", "Alt+7", 13, 'B'},
    {"QSL received &direct", "Alt+8", 14, 'D'},
    {"QSL received via &Internet", "", 15, 'I'},
    {"Will n&ever receive QSL", "Alt+9", 16, '!'},
}};

}  // namespace kq::logs
