#pragma once
// A scroll bar that repaints only when its picture changes. A scroll bar that
// follows a growing range (its value kept at a maximum that rises every tick)
// looks the same tick after tick, yet QScrollBar repaints at every change of
// range or value; this one repaints when the handle moves or resizes, or the
// value reaches or leaves an end of the range. Changes made one after the
// other (the maximum, then the value) are judged together, once the code that
// made them has returned to the event loop.

#include <QRect>
#include <QScrollBar>

namespace torvex {

class SteadyScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What of the range and value the picture shows.
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    [[nodiscard]] Look look() const;
    void repaintIfChanged();

    Look m_painted;
    bool m_hasPainted = false;
    bool m_checkWaiting = false;
};

} // namespace torvex
