/*
 * Keeps windows inside the part of a screen that the desktop leaves free, working in frame
 * coordinates so that the title bar counts too. fitIntoScreen and placeBeside take the frame's
 * margins off the room, size the client area to what is left, then add the margins back to find
 * the corner. restoredFrame starts from a saved frame and returns one for the caller to apply,
 * moving no window itself. QRect's right and bottom are the last pixels inside, hence the ones
 * added and subtracted here.
 */
#include "ui/window/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace torvex {

namespace {

// The part of a screen's available area the window's frame may use.
QRect roomFor(const QScreen& screen) {
    return screen.availableGeometry();
}

QSize clientRoom(const QRect& available, const QMargins& frame) {
    return {available.width() - frame.left() - frame.right(),
            available.height() - frame.top() - frame.bottom()};
}

// Moves `frame` into `available`, its top-left corner first.
QRect movedInto(QRect frame, const QRect& available) {
    // With an area from 0 to 1919 and a frame 800 wide, the left edge may lie between 0 and 1120.
    // A frame wider than the area would push the upper bound below the lower one, which std::clamp
    // does not allow; std::max then pins the frame to the left edge.
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() - frame.height() + 1)));
    return frame;
}

const QScreen* screenOf(const QWidget& window) {
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

} // namespace

QMargins frameMarginsOf(const QWidget& window) {
    if (window.isVisible()) {
        const QRect frame = window.frameGeometry();
        const QRect client = window.geometry();
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // A guess until the window is shown: a style reporting a title bar of 18 gives a top margin of
    // 26, one reporting 30 gives 32.
    return {2, std::max(title, 24) + 2, 2, 2};
}

QScrollArea* makePageArea(QWidget& window, QWidget* pages, QSize designSize) {
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("contentArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    // The pages grow with the viewport but stop shrinking at their minimum size, where the scroll
    // bars take over.
    area->setWidgetResizable(true);
    pages->setMinimumSize(designSize);
    // The scroll area owns the pages from here on.
    area->setWidget(pages);
    return area;
}

void fitIntoScreen(QWidget& window, QSize designSize) {
    const QScreen* screen = screenOf(window);
    window.setMinimumSize(kSmallestWindow);
    if (!screen) {
        window.resize(designSize);
        return;
    }
    const QRect available = roomFor(*screen);
    const QMargins frame = frameMarginsOf(window);
    // The smallest size is applied last and wins over the room. With margins 2, 26, 2, 2, an area
    // of 960 × 540 leaves at most 956 × 512.
    const QSize size = designSize.boundedTo(clientRoom(available, frame)).expandedTo(kSmallestWindow);
    window.resize(size);
    const QSize outer(size.width() + frame.left() + frame.right(),
                      size.height() + frame.top() + frame.bottom());
    // An outer size beyond the area would give a negative offset; zero keeps the title bar's
    // corner on the screen.
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    window.move(corner); // a window's position is that of its frame
}

std::optional<QRect> restoredFrame(const QRect& frame) {
    if (!frame.isValid())
        return std::nullopt;
    const QScreen* under = QGuiApplication::screenAt(frame.center());
    if (!under) {
        // The title bar on a screen counts too: that is where it is picked up.
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().contains(frame.topLeft() + QPoint(frame.width() / 2, 8)))
                under = screen;
    }
    if (!under)
        return std::nullopt;
    const QRect available = roomFor(*under);
    // Shrinking comes first, so the frame can then be moved wholly inside.
    return movedInto(QRect(frame.topLeft(), frame.size().boundedTo(available.size())), available);
}

void placeBeside(QWidget& window, const QWidget& main) {
    const QScreen* screen = screenOf(main);
    if (!screen)
        return;
    const QRect available = roomFor(*screen);
    const QMargins margins = frameMarginsOf(window);
    const QSize room = clientRoom(available, margins);
    QSize size = window.size();
    // A window not yet shown may not have its laid-out size; a visible one keeps the size it has.
    if (!window.isVisible())
        size = size.expandedTo(window.sizeHint());
    size = size.boundedTo(room);
    window.resize(size);
    const QSize outer(size.width() + margins.left() + margins.right(),
                      size.height() + margins.top() + margins.bottom());
    const QRect mainFrame = main.frameGeometry();
    QPoint corner(mainFrame.right() + 1, mainFrame.top());
    if (corner.x() + outer.width() - 1 > available.right())
        corner.setX(mainFrame.left() - outer.width());
    // Neither side has room: the window goes flush with the right edge, over the main one.
    if (corner.x() < available.left())
        corner.setX(available.right() - outer.width() + 1);
    window.move(movedInto(QRect(corner, outer), available).topLeft());
}

} // namespace torvex
