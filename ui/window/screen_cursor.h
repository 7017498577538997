#pragma once
// The cursor in the screen's device pixels. Qt reports positions in pixels
// scaled by the screen's scale factor; the keyboard control measures in the
// screen's own pixels, so its throttle gain and yaw dead zone stay the same
// at any scale.

#include <QPoint>

#include "serial/control_tick.h"

namespace torvex {

[[nodiscard]] ScreenPoint toDevicePixels(QPoint scaled, qreal devicePixelRatio);
[[nodiscard]] ScreenPoint deviceCursorPosition();

} // namespace torvex
