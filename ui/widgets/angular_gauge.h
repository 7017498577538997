#pragma once

#include <QString>
#include <QWidget>

#include <array>

#include "ui/widgets/cached_face.h"

namespace torvex {

// A round dial over 0 … 360 on the full circle, starting at three o'clock
// and, with the reversed scale, rising counter-clockwise. No tick labels;
// a caption on the face; two black pointers that take any value (a value
// outside the range simply wraps round the circle). Pointer 0 starts at 0,
// pointer 1 at 180, so the two draw a line across the dial.
class AngularGauge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPointerCount = 2;

    explicit AngularGauge(QWidget* parent = nullptr);

    void setPointerPosition(int pointer, double position);
    [[nodiscard]] double pointerPosition(int pointer) const;

    void setCaption(const QString& caption);
    [[nodiscard]] QString caption() const { return m_caption; }

    void setReversed(bool reversed);
    [[nodiscard]] bool isReversed() const { return m_reversed; }

    // Screen angle of a value: degrees counter-clockwise from three o'clock.
    [[nodiscard]] double angleFor(double value) const;

    [[nodiscard]] QSize sizeHint() const override { return {120, 120}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QPointF centre() const;
    [[nodiscard]] double radius() const;
    [[nodiscard]] QPointF pointAt(double value, double distance) const;
    void drawFace(QPainter& painter) const;

    static constexpr double kFaceRatio = 0.92;
    static constexpr double kMinimum = 0;
    static constexpr double kMaximum = 360;
    static constexpr double kArcStart = 0;
    static constexpr double kArcRange = 360;

    std::array<double, kPointerCount> m_pointers{0, 180};
    QString m_caption;
    bool m_reversed = true;
    CachedFace m_face;
};

} // namespace torvex
