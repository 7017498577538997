#pragma once
// What the mouse does on the wave chart:
// - left drag towards the lower right zooms to the dragged rectangle (again
//   and again); left drag towards the upper left restores the axes;
// - right drag pans both axes; a right click without a drag asks for the
//   chart's menu;
// - left drag on an axis scrolls that axis;
// - a press on a legend entry shows or hides its curve;
// - a press on a curve is reported to Chart1ClickSeries;
// - with the cursors on, a left click places cursor A (with Shift, B), and a
//   left drag that starts on a cursor's line moves that cursor;
// - the wheel zooms the x axis around the mouse (with Ctrl, the value axis).

#include <QPoint>
#include <QPointer>
#include <QRubberBand>

#include <qcustomplot.h>

namespace torvex {

class WavePlot;

class ChartGestures {
public:
    explicit ChartGestures(WavePlot& plot);

    void press(const QMouseEvent& event);
    void move(const QMouseEvent& event);
    void release(const QMouseEvent& event);
    void wheel(const QWheelEvent& event);

    // A zoom needs a drag of at least this many pixels in both directions.
    static constexpr int kMinZoomDrag = 8;
    // One notch of the wheel (120 eighths of a degree) shows this part of the range.
    static constexpr double kWheelZoom = 0.8;

private:
    // A right press is a click until the mouse has moved far enough to pan.
    enum class Drag {
        None,
        Zoom,
        RightPress,
        Pan,
        ScrollBottom,
        ScrollLeft,
        MoveCursorA,
        MoveCursorB
    };

    void finishZoom(const QPoint& end, Qt::KeyboardModifiers modifiers);
    void shiftAxes(const QPoint& pos, bool bottom, bool left);

    WavePlot& m_plot;
    Drag m_drag = Drag::None;
    QPoint m_start;
    QCPRange m_startBottom;
    QCPRange m_startLeft;
    QPointer<QRubberBand> m_band;
};

} // namespace torvex
