/*
 * Watches the whole application for Show events and places each window belonging to the main one
 * beside it, once. The mark is a property on the window itself, so one that is hidden and shown
 * again is not moved again.
 */
#include "ui/window/window_placer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include "ui/window/screen_fit.h"

namespace torvex {

namespace {

constexpr char kPlaced[] = "torvexPlaced";

} // namespace

WindowPlacer::WindowPlacer(QWidget& main) : QObject(&main), m_main(main) {
    qApp->installEventFilter(this);
}

bool WindowPlacer::ours(const QWidget& window) const {
    if (&window == &m_main || !window.isWindow() || qobject_cast<const QMenu*>(&window) ||
        qobject_cast<const QMessageBox*>(&window) || qobject_cast<const QFileDialog*>(&window) ||
        window.windowType() == Qt::ToolTip || window.windowType() == Qt::Popup)
        return false;
    // The walk covers the whole parent chain, so a dialog opened from another dialog counts too; a
    // window without a parent does not.
    for (const QWidget* up = window.parentWidget(); up; up = up->parentWidget())
        if (up == &m_main)
            return true;
    return false;
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (!window->property(kPlaced).toBool() && ours(*window)) {
            window->setProperty(kPlaced, true);
            placeBeside(*window, m_main);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace torvex
