#pragma once
// How wide a window must be for its title bar to show its whole title.
class QWidget;

namespace kelvor::widgets {

// The width a title bar needs to show `window`'s whole title, which it never
// wraps: the caption in a bold face and the icon and buttons beside it,
// within most of the screen.
int titlewidth(const QWidget& window);

}  // namespace kelvor::widgets
