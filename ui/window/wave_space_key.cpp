/*
 * Swallows Space presses and releases bound for one window's widgets while the wave page is shown,
 * through an application-wide event filter.
 */
#include "ui/window/wave_space_key.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace torvex {

WaveSpaceKey::WaveSpaceKey(QWidget& window, std::function<bool()> wavePageShown)
    : m_window(window), m_wavePageShown(std::move(wavePageShown)) {
    QCoreApplication::instance()->installEventFilter(this);
}

WaveSpaceKey::~WaveSpaceKey() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool WaveSpaceKey::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The type test comes first, since only key events may be cast to QKeyEvent. Releases count
    // too: a Qt button clicks on release.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QWidget*>(watched)->window() == &m_window && m_wavePageShown())
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace torvex
