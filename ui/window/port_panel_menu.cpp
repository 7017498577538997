/*
 * Opens a menu at the point clicked on the panel and hands out checkable items for other code to
 * connect to.
 */
#include "ui/window/port_panel_menu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace torvex {

PortPanelMenu::PortPanelMenu(QLabel* panel, QObject* parent)
    : QObject(parent), m_panel(panel), m_menu(new QMenu(panel)) {
    m_menu->setObjectName("PortPanelMenu");
    m_panel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point relative to the panel, while popup wants it in screen
    // coordinates.
    connect(m_panel, &QWidget::customContextMenuRequested, m_menu,
            [this](const QPoint& at) { m_menu->popup(m_panel->mapToGlobal(at)); });
}

PortPanelMenu::~PortPanelMenu() = default;

QAction* PortPanelMenu::addToggle(const QString& text, const QString& objectName) {
    QAction* action = m_menu->addAction(text);
    action->setObjectName(objectName);
    action->setCheckable(true);
    return action;
}

} // namespace torvex
