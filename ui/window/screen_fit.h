#pragma once
// A window of a fixed design size on a screen that may be too small for it
// (a laptop at 200 % scaling has 960 × 540 logical pixels). Its contents keep
// their design size inside a scroll area; the window itself fits the
// screen's available area, title bar included.

#include <QSize>

class QScrollArea;
class QWidget;

namespace torvex {

// Puts a content widget of `designSize` into a frameless scroll area that
// fills `window` and is its child; the content's children keep their positions.
QScrollArea* makeContentArea(QWidget& window, QWidget* content, QSize designSize);

// The design size where the window's screen has room for it (the window is
// then fixed, as designed); otherwise as much as the available area holds,
// resizable up to the design size. Then centred in the available area.
void fitIntoScreen(QWidget& window, QSize designSize);

} // namespace torvex
