// Where the main window opens and how large: its design size in the middle
// of its screen, or where the operator left it when that screen still
// exists; and what the save keeps of it.

#include "config/settings.h"
#include "ui/window/main_window.h"
#include "ui/window/screen_fit.h"

namespace torvex {

void TForm1::placeOnScreen() {
    fitIntoScreen(*this, m_designSize);
}

void TForm1::placeOnScreen(const TorvexSettings& saved) {
    fitIntoScreen(*this, m_designSize);
    m_geometryKept = saved.windowX && saved.windowY && saved.windowWidth && saved.windowHeight;
    if (!m_geometryKept)
        return;
    const QMargins frame = frameMarginsOf(*this);
    const QRect left(*saved.windowX, *saved.windowY,
                     *saved.windowWidth + frame.left() + frame.right(),
                     *saved.windowHeight + frame.top() + frame.bottom());
    if (const std::optional<QRect> there = restoredFrame(left)) {
        resize(QSize(there->width() - frame.left() - frame.right(),
                     there->height() - frame.top() - frame.bottom())
                   .expandedTo(kSmallestWindow));
        move(there->topLeft());
    }
    if (saved.windowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::storePlacement(TorvexSettings& t) const {
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    const bool moved = m_openedAt && normal != *m_openedAt;
    if (!(moved || m_geometryKept || isMaximized()))
        return;
    t.windowX = normal.x();
    t.windowY = normal.y();
    t.windowWidth = normal.width();
    t.windowHeight = normal.height();
    t.windowMaximized = isMaximized();
}

} // namespace torvex
