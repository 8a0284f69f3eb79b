#pragma once
// How wide a window's title bar must be to show its whole caption, which it
// never wraps: the caption in the title's bold face and, beside it, the
// window manager's icon and buttons. Every program of the suite widens its
// forms and dialogs by this rule.
namespace kelvor {

// The room the icon and the buttons take beside the caption, in pixels.
inline constexpr int kTitleBarExtras = 160;

// The title bar's width for a caption `captionwidth` pixels wide in bold.
constexpr int titlebarroom(int captionwidth) { return captionwidth + kTitleBarExtras; }

}  // namespace kelvor
