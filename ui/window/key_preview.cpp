#include "ui/window/key_preview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "ui/window/key_codes.h"

namespace torvex {

KeyPreview::KeyPreview(QWidget& window, KeyDown keyDown, KeysReleased keysReleased)
    : m_window(window), m_keyDown(std::move(keyDown)), m_keysReleased(std::move(keysReleased)) {
    // Key events reach the window's QWindow exactly once, however far they
    // propagate among the widgets afterwards.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (watched != m_window.windowHandle())
            break;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The windowing system's repeats of a held key are not new presses.
        if (key->isAutoRepeat())
            break;
        if (event->type() == QEvent::KeyPress)
            m_keyDown(virtualKeyCode(*key));
        else
            m_keysReleased();
        break;
    }
    case QEvent::WindowDeactivate:
        // Keys released while another window has the keyboard never reach
        // this one.
        if (watched == &m_window)
            m_keysReleased();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace torvex
