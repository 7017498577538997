#pragma once

#include <QWidget>

#include "ui/widgets/cached_face.h"

namespace torvex {

// A compass card with a needle pointing at the direction in degrees,
// clockwise from north at the top. Any value is taken; it wraps round.
class Compass : public QWidget {
    Q_OBJECT
public:
    explicit Compass(QWidget* parent = nullptr);

    void setDirection(double degrees);
    [[nodiscard]] double direction() const { return m_direction; }
    // The direction folded into [0, 360).
    [[nodiscard]] static double heading(double degrees);

    [[nodiscard]] QSize sizeHint() const override { return {120, 120}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] double radius() const;
    void drawFace(QPainter& painter) const;

    double m_direction = 0;
    CachedFace m_face;
};

} // namespace torvex
