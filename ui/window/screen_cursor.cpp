/*
 * Scales Qt's cursor position up to device pixels with the factor of the screen the cursor is on.
 */
#include "ui/window/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace torvex {

ScreenPoint toDevicePixels(QPoint scaled, qreal devicePixelRatio) {
    // Rounds to the nearest pixel: at a ratio of 1.5, (101, 50) becomes (152, 75).
    return {static_cast<int>(std::lround(scaled.x() * devicePixelRatio)),
            static_cast<int>(std::lround(scaled.y() * devicePixelRatio))};
}

ScreenPoint deviceCursorPosition() {
    const QPoint p = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(p);
    // A point on no screen uses the primary screen's ratio, or 1.0 without one.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return toDevicePixels(p, screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace torvex
