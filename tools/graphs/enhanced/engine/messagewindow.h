#pragma once
// The message window and the drawn button rows, as data: which of OK, Cancel
// and Help a message shows, what a press does, and each row's captions, faces
// and rings.
#include <cstdint>
#include <optional>
#include <string>

namespace kelvor::plotmill64 {

// The graph window's notices (`shownotice`): OK and Help under "Graphing ... ".
inline constexpr std::int64_t kNoticeButtons = 1, kNoticeHelp = 25;
inline constexpr const char* kNoticeTitle = "Graphing ...";
inline constexpr int kMessageWidth = 420, kMessageHeight = 112;

// The window's title: the caller's, one blank and the short version text,
// which is empty.
std::string messagetitle(const std::string& title);

// The drawn buttons of a message. `buttons` 0 shows OK and Cancel; otherwise
// bit 1 shows OK and bit 2 Cancel. Help 0 hides Help; another help value
// leaves it as it was (shown when the window is made). Without a help page
// Help is drawn disabled.
struct MessageButtons {
    bool ok = false, cancel = false;
    bool hidehelp = false;
    bool helpenabled = true;
};
MessageButtons messagebuttons(std::int64_t buttons, std::int64_t help, bool helpfound);

// A press of drawn button `index`: OK and Cancel hide the window and set its
// result (1, 0); Help opens the help page and leaves the window.
enum class MessageAction { none, ok, cancel, help };
MessageAction messageaction(int index);
// The window's DialogResult after the action; none when it keeps its value.
std::optional<std::int64_t> messageresult(MessageAction action);

// The windows that draw their own button rows.
enum class ButtonRow { multipleitems, dif, message };
// Buttons 1..count of the row.
int rowbuttons(ButtonRow row);
struct DrawnButton {
    std::string caption;
    std::uint32_t face = 0;
};
// Button `index` of the row; none outside 1..count. The x-axis button names
// the axis a press switches to ("Absolute x" while the axis is relative).
std::optional<DrawnButton> drawnbutton(ButtonRow row, int index, std::int64_t xabsolutebutton);

// The face and its rings: rounded corners 16, rings of pen 5, the press ring
// over the focus ring; the caption bold 11 pt at (10, baseline 20).
inline constexpr int kRowCorner = 16, kRowPen = 5;
inline constexpr std::uint32_t kPressRing = 0xFF0000, kFocusRing = 0x0000FF, kCaptionColour = 0x000000;
// The caption face: Arial's metrics, from fonts-liberation2.
inline constexpr const char* kCaptionFace = "Liberation Sans";
inline constexpr int kCaptionPoints = 11, kCaptionX = 10, kCaptionBaseline = 20;
inline constexpr int kRowButtonWidth = 76, kRowButtonHeight = 34;
enum class Ring { none, press, focus };
inline Ring ringfor(bool pressmark, bool focusmark) {
    return pressmark ? Ring::press : focusmark ? Ring::focus : Ring::none;
}

}  // namespace kelvor::plotmill64
