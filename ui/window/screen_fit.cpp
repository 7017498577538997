#include "ui/window/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace torvex {

namespace {

// The frame the window system puts around the window. Before the window is
// first shown it is not known yet: room is kept for a title bar.
QMargins frameMargins(const QWidget& window) {
    if (window.isVisible()) {
        const QRect frame = window.frameGeometry();
        const QRect client = window.geometry();
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {2, std::max(title, 24) + 2, 2, 2};
}

} // namespace

QScrollArea* makeContentArea(QWidget& window, QWidget* content, QSize designSize) {
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("contentArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    content->setFixedSize(designSize);
    area->setWidget(content);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}

void fitIntoScreen(QWidget& window, QSize designSize) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    if (room.width() >= designSize.width() && room.height() >= designSize.height()) {
        window.setFixedSize(designSize);
    } else {
        // Never smaller than a useful corner of the window.
        const QSize size = designSize.boundedTo(room).expandedTo(QSize(320, 240));
        window.setMinimumSize(size.boundedTo(QSize(320, 240)));
        window.setMaximumSize(designSize);
        window.resize(size);
    }
    const QSize outer(window.width() + frame.left() + frame.right(),
                      window.height() + frame.top() + frame.bottom());
    const QPoint corner(available.left() + std::max(0, (available.width() - outer.width()) / 2),
                        available.top() + std::max(0, (available.height() - outer.height()) / 2));
    window.move(corner); // a window's position is that of its frame
}

} // namespace torvex
