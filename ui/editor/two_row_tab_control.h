#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace torvex {

// A tab control whose tabs sit on several rows, for more tabs than one row
// holds. The tabs are checkable buttons; one is always selected. Selecting a
// tab in code is silent, as assigning a tab index is: only the user's
// selection of another tab emits changed().
class TwoRowTabControl : public QWidget {
    Q_OBJECT
public:
    TwoRowTabControl(int count, int tabsPerRow, QWidget* parent = nullptr);

    [[nodiscard]] int count() const;
    [[nodiscard]] int tabIndex() const { return m_tabIndex; }
    // Indexes outside 0 … count − 1 are ignored.
    void setTabIndex(int index);
    [[nodiscard]] QAbstractButton* tabButton(int index) const;

signals:
    void changed();

private:
    void onTabClicked(int index);

    QButtonGroup* m_tabs;
    int m_tabIndex = 0;
};

} // namespace torvex
