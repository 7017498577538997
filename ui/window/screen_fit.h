#pragma once
// A window with a design size on screens of any size and scale. The pages
// sit in a scroll area: where the window is smaller than their design size
// (a laptop at 200 % has 960 × 540 logical pixels) they scroll, while the
// bars under them stay in view; where it is larger they take the room. The
// window opens at its design size where the screen has room for it, inside
// the screen's available area, title bar included.

#include <QRect>
#include <QSize>
#include <optional>

class QScrollArea;
class QScreen;
class QWidget;

namespace torvex {

// The window never gets smaller than this: a useful corner of the pages and
// the bars.
inline constexpr QSize kSmallestWindow{320, 240};

// Puts `pages` into a frameless scroll area, child of `window`, that gives
// them all the room it has and never less than `designSize`.
QScrollArea* makePageArea(QWidget& window, QWidget* pages, QSize designSize);

// Sizes `window` to `designSize`, or to as much as its screen's available
// area holds, and centres it there.
void fitIntoScreen(QWidget& window, QSize designSize);

// A window's frame (title bar included) where it was on a screen that still
// exists, moved and shrunk into that screen's available area; none where no
// screen is under it any more.
[[nodiscard]] std::optional<QRect> restoredFrame(const QRect& frame);

// Places a dialog or an analysis window beside `main` (right, else left,
// else over it) inside the available area of the screen `main` is on,
// shrunk to that area where it is larger.
void placeBeside(QWidget& window, const QWidget& main);

// The frame the window system puts around `window`: known once it is
// shown; before that, room for a title bar.
[[nodiscard]] QMargins frameMarginsOf(const QWidget& window);

} // namespace torvex
