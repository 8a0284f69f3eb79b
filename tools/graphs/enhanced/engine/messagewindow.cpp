/*
 * Answers as plain values what a message or button row shows and what a press does. A press goes
 * from button index through messageaction to an action, and through messageresult to the window's
 * result; drawing goes through drawnbutton, which looks up one of two tables within the bound that
 * rowbuttons sets.
 */
#include "tools/graphs/enhanced/engine/messagewindow.h"

#include <array>

namespace kelvor::plotmill64 {

namespace {

// The short version text that follows a message's title.
constexpr const char* kShortVersion = "";

// A null caption marks the x-axis button, whose text drawnbutton chooses on each call.
struct Face {
    const char* caption;
    std::uint32_t face;
};
constexpr std::array<Face, 8> kMultipleItems = {{{"OK", 0x80FF80},
                                                 {"Cancel", 0xFF80C0},
                                                 {"Help", 0xFFFF80},
                                                 {"Clear", 0x80FFFF},
                                                 {"All Model", 0xC040F0},
                                                 {"All Empir.", 0xFF80C0},
                                                 {"All IIFs", 0xFF80C0},
                                                 {nullptr, 0xFF8000}}};
// Serves two rows: dif uses all six entries, message just the first three, so OK, Cancel and Help
// must stay in front.
constexpr std::array<Face, 6> kDifAndMessage = {{{"OK", 0x80FF80},
                                                 {"Cancel", 0xFF80C0},
                                                 {"Help", 0xFFFF80},
                                                 {"Clear", 0x80FFFF},
                                                 {"Select All", 0x80FFFF},
                                                 {nullptr, 0xFF8000}}};

}  // namespace

std::string messagetitle(const std::string& title) { return title + " " + kShortVersion; }

MessageButtons messagebuttons(std::int64_t buttons, std::int64_t help, bool helpfound) {
    MessageButtons shown;
    // The bits are tested separately, so 3 shows both buttons as 0 does, while 4 shows neither.
    shown.ok = buttons == 0 || (buttons & 1) != 0;
    shown.cancel = buttons == 0 || (buttons & 2) != 0;
    shown.hidehelp = help == 0;
    shown.helpenabled = helpfound;
    return shown;
}

MessageAction messageaction(int index) {
    switch (index) {
        case 1: return MessageAction::ok;
        case 2: return MessageAction::cancel;
        case 3: return MessageAction::help;
        default: return MessageAction::none;
    }
}

std::optional<std::int64_t> messageresult(MessageAction action) {
    if (action == MessageAction::ok) return 1;
    if (action == MessageAction::cancel) return 0;
    // No value is distinct from the 0 of Cancel, so help does not read as a cancelled message.
    return std::nullopt;
}

int rowbuttons(ButtonRow row) {
    switch (row) {
        case ButtonRow::multipleitems: return 8;
        case ButtonRow::dif: return 6;
        case ButtonRow::message: return 3;
    }
    return 0;
}

std::optional<DrawnButton> drawnbutton(ButtonRow row, int index, std::int64_t xabsolutebutton) {
    // Must precede the lookup: the index counts from 1, and this test is what keeps index - 1
    // inside the chosen table.
    if (index < 1 || index > rowbuttons(row)) return std::nullopt;
    const Face& f = row == ButtonRow::multipleitems ? kMultipleItems[std::size_t(index - 1)]
                                                    : kDifAndMessage[std::size_t(index - 1)];
    DrawnButton button;
    button.caption = f.caption != nullptr ? f.caption : xabsolutebutton == 0 ? "Absolute x" : "Relative x";
    button.face = f.face;
    return button;
}

}  // namespace kelvor::plotmill64
