#pragma once

#include <QColor>
#include <QWidget>

namespace torvex {

// A round indicator lamp: bright when active, a dim shade of the same colour when not.
class LedRound : public QWidget {
    Q_OBJECT
public:
    explicit LedRound(QWidget* parent = nullptr);

    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool on);

    void setActiveColor(const QColor& color);
    [[nodiscard]] QColor activeColor() const { return m_activeColor; }

    [[nodiscard]] QSize sizeHint() const override { return {41, 41}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_active = false;
    QColor m_activeColor{0, 255, 0};
};

} // namespace torvex
