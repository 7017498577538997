#pragma once
// The context menu of the port panel (status panel 5): the functions of the
// link that are no control of their own put their items here.

#include <QObject>

class QAction;
class QLabel;
class QMenu;

namespace torvex {

class PortPanelMenu : public QObject {
    Q_OBJECT
public:
    // The menu opens on a right click (or the menu key) over `panel`.
    explicit PortPanelMenu(QLabel* panel, QObject* parent = nullptr);
    ~PortPanelMenu() override;

    [[nodiscard]] QMenu* menu() const { return m_menu; }
    // An item that is on or off.
    QAction* addToggle(const QString& text, const QString& objectName);

private:
    QLabel* m_panel;
    QMenu* m_menu;
};

} // namespace torvex
