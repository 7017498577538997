#pragma once

#include <QStackedWidget>
#include <QWidget>

class QButtonGroup;
class QVBoxLayout;

namespace torvex {

// Pages with their tabs down the left edge, the tab captions written top to
// bottom, as the window's page container and control bar show them.
class SideTabs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabWidth = 20;

    explicit SideTabs(QWidget* parent = nullptr);

    // Captions turned a quarter left instead of stacked, for a strip too low
    // for stacked characters.
    void setRotatedCaptions(bool rotated) { m_rotated = rotated; }

    // Adds a page; its tab shows `caption` with the characters stacked.
    int addPage(QWidget* page, const QString& caption);
    [[nodiscard]] int count() const { return m_stack->count(); }
    [[nodiscard]] QWidget* page(int index) const { return m_stack->widget(index); }

    [[nodiscard]] int ActivePageIndex() const { return m_stack->currentIndex(); }
    void setActivePageIndex(int index);

    // The colour of the active tab.
    void setActiveTabColor(const QColor& color);

signals:
    void activePageChanged(int index);

private:
    QVBoxLayout* m_tabColumn;
    QButtonGroup* m_tabs;
    QStackedWidget* m_stack;
    QColor m_activeColor{135, 206, 235};
    bool m_rotated = false;
};

} // namespace torvex
