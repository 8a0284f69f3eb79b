#pragma once
// Texts and windows that fit: a caption's face made smaller until every
// line (or, where it wraps, every word and the wrapped block) fits its
// label, and a window's size and place kept within the screen's free area.
class QLabel;
class QScrollArea;
class QSize;
class QString;
class QWidget;

namespace kelvor::graphs {

// Whether `label`'s text fits inside it at its present face.
bool labelfits(const QLabel& label);
// Makes `label`'s face a pixel smaller at a time, down to `smallestpixels`,
// until its text fits; returns whether it fits.
bool fitlabel(QLabel& label, int smallestpixels);
// What the window manager's frame adds to `window`'s size: measured once
// the window is shown, else a title bar and borders.
QSize frameallowance(const QWidget& window);
// Sizes `window` to `wanted`, or to the screen's free area less the window
// frame where that is smaller, and centres its frame there. A window that
// holds a `scrolledsurface` grows by the scroll bar that a cut surface shows,
// where the screen has the room. Once the window manager has framed the
// window, it is fitted again with the frame it measured.
void fitonscreen(QWidget& window, const QSize& wanted);
// Fills `window` with a frameless scroll area named `name` that holds
// `surface`, sized to the window's inside but never below its own minimum.
// A window made smaller by hand so that the surface scrolls one way grows
// the other way by that scroll bar, where the screen has the room.
QScrollArea* scrolledsurface(QWidget& window, QWidget* surface, const QString& name);

}  // namespace kelvor::graphs
