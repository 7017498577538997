/*
 * Turns mouse and wheel events on the chart into new axis ranges, cursor positions and menu
 * requests. press() picks one kind of drag from the button and the place, and records the start
 * point and both axis ranges. move() applies that kind, and release() completes it and resets the
 * state, so the three must come in that order. The wheel zooms at once and uses none of the drag
 * state.
 */
#include "ui/wave/chart/chart_gestures.h"

#include <QApplication>

#include <cmath>

#include "ui/wave/chart/series_legend_item.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"

namespace torvex {

ChartGestures::ChartGestures(WavePlot& plot) : m_plot(plot) {}

void ChartGestures::press(const QMouseEvent& event) {
    const QPointF pos = event.position();
    // Only Ctrl makes a press on a curve do something; spare the hit test otherwise.
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        if (WaveGraph* graph = m_plot.seriesAt(pos))
            m_plot.Chart1ClickSeries(*graph, event.modifiers());
    }

    if (event.button() == Qt::LeftButton) {
        if (SeriesLegendItem* entry = m_plot.legendEntryAt(pos)) {
            m_plot.setSeriesShown(*entry->graph(), !entry->graph()->visible());
            return;
        }
    }

    const QRect plotArea = m_plot.axisRect()->rect();
    const QRect outer = m_plot.axisRect()->outerRect();
    // QRect's bottom() and right() are the last pixels inside, so the strips begin one pixel
    // beyond the plot area and no point belongs to two zones.
    const QRect bottomAxis(QPoint(plotArea.left(), plotArea.bottom() + 1),
                           QPoint(plotArea.right(), outer.bottom()));
    const QRect leftAxis(QPoint(outer.left(), plotArea.top()),
                         QPoint(plotArea.left() - 1, plotArea.bottom()));
    const QPoint at = pos.toPoint();
    m_drag = Drag::None;
    ChartCursors& cursors = m_plot.cursors();
    std::optional<ChartCursors::Which> grabbed;
    // Cursor lines are tried before the zoom, otherwise a press on a line inside the plot area
    // would start a rubber band.
    if (cursors.isOn() && event.button() == Qt::LeftButton && plotArea.contains(at))
        grabbed = cursors.lineAt(pos);
    if (grabbed) {
        m_drag = *grabbed == ChartCursors::Which::A ? Drag::MoveCursorA : Drag::MoveCursorB;
    } else if (event.button() == Qt::LeftButton) {
        if (plotArea.contains(at))
            m_drag = Drag::Zoom;
        else if (bottomAxis.contains(at))
            m_drag = Drag::ScrollBottom;
        else if (leftAxis.contains(at))
            m_drag = Drag::ScrollLeft;
    } else if (event.button() == Qt::RightButton && plotArea.contains(at)) {
        m_drag = Drag::RightPress;
    }
    m_start = at;
    // Both ranges are kept as they were at the press. shiftAxes() works from them and the whole
    // distance moved, so rounding does not build up over many small moves.
    m_startBottom = m_plot.xAxis->range();
    m_startLeft = m_plot.yAxis->range();
    if (m_drag == Drag::Zoom) {
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, &m_plot);
        m_band->setGeometry(QRect(m_start, QSize()));
        m_band->show();
    }
}

void ChartGestures::move(const QMouseEvent& event) {
    const QPoint pos = event.position().toPoint();
    switch (m_drag) {
    case Drag::Zoom:
        // Normalized, because a drag up or to the left gives a rectangle of negative size, which
        // would not show.
        m_band->setGeometry(QRect(m_start, pos).normalized());
        break;
    case Drag::RightPress:
        // Until the mouse has moved far enough the press stays a click, and release() can still
        // ask for the context menu. Beyond that it becomes a pan and falls through, so this same
        // move already shifts the chart.
        if ((pos - m_start).manhattanLength() < QApplication::startDragDistance())
            break;
        m_drag = Drag::Pan;
        [[fallthrough]];
    case Drag::Pan:
        shiftAxes(pos, true, true);
        break;
    case Drag::ScrollBottom:
        shiftAxes(pos, true, false);
        break;
    case Drag::ScrollLeft:
        shiftAxes(pos, false, true);
        break;
    case Drag::MoveCursorA:
    case Drag::MoveCursorB:
        m_plot.cursors().place(m_drag == Drag::MoveCursorA ? ChartCursors::Which::A
                                                           : ChartCursors::Which::B,
                               m_plot.xAxis->pixelToCoord(pos.x()));
        break;
    case Drag::None:
        break;
    }
}

void ChartGestures::release(const QMouseEvent& event) {
    const QPoint pos = event.position().toPoint();
    if (m_drag == Drag::Zoom) {
        m_band->hide();
        finishZoom(pos, event.modifiers());
    } else if (m_drag == Drag::RightPress) {
        // Reset before the signal is emitted, so whatever the receiver does, the gesture is
        // already over.
        m_drag = Drag::None;
        // With Ctrl the click was the curve's (its data labels).
        if (!event.modifiers().testFlag(Qt::ControlModifier))
            emit m_plot.contextMenuRequested(pos);
    } else if (m_drag != Drag::None) {
        // Applies the release position once more, in case it differs from the last move event.
        move(event);
    }
    m_drag = Drag::None;
}

void ChartGestures::finishZoom(const QPoint& end, Qt::KeyboardModifiers modifiers) {
    const int dx = end.x() - m_start.x();
    const int dy = end.y() - m_start.y();
    // Only a drag to the right and down zooms, and it must reach the minimum in both directions.
    // Up and to the left restores the axes if either distance reaches it; other long drags, such
    // as right and up, do nothing.
    if (dx >= kMinZoomDrag && dy >= kMinZoomDrag) {
        // Clipped to the plot area, as the mouse may be released outside it and the zoom would
        // then take in more than the plot shows.
        const QRect area = QRect(m_start, end).intersected(m_plot.axisRect()->rect());
        m_plot.setLeftAxisAutomatic(false);
        m_plot.xAxis->setRange(m_plot.xAxis->pixelToCoord(area.left()),
                               m_plot.xAxis->pixelToCoord(area.right()));
        // Pixel rows count downwards, so the bottom edge of the area gives the lower value.
        m_plot.yAxis->setRange(m_plot.yAxis->pixelToCoord(area.bottom()),
                               m_plot.yAxis->pixelToCoord(area.top()));
        m_plot.requestReplot();
    } else if (dx < 0 && dy < 0 && (-dx >= kMinZoomDrag || -dy >= kMinZoomDrag)) {
        m_plot.restoreAxes();
    } else if (std::abs(dx) < kMinZoomDrag && std::abs(dy) < kMinZoomDrag &&
               m_plot.cursors().isOn()) {
        // A click, not a drag: it places a cursor.
        m_plot.cursors().place(modifiers.testFlag(Qt::ShiftModifier) ? ChartCursors::Which::B
                                                                     : ChartCursors::Which::A,
                               m_plot.xAxis->pixelToCoord(end.x()));
    }
}

// The point under the mouse stays where it is; up zooms in, down out.
void ChartGestures::wheel(const QWheelEvent& event) {
    const int notches = event.angleDelta().y();
    if (notches == 0)
        return;
    const QPointF pos = event.position();
    if (!m_plot.axisRect()->outerRect().contains(pos.toPoint()))
        return;
    // One usual wheel notch is 120 units, and the exponent scales with finer steps: two turns of
    // 60 zoom exactly as much as one of 120.
    const double factor = std::pow(kWheelZoom, notches / 120.0);
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        const double center = m_plot.yAxis->pixelToCoord(pos.y());
        const QCPRange range = m_plot.yAxis->range();
        m_plot.setLeftAxisAutomatic(false);
        // Scales the distance from the mouse to each end. With a factor of 0.8, a range of 0 to
        // 100 and the mouse at 25, the new range is 5 to 85, and 25 still lies a quarter of the
        // way up.
        m_plot.yAxis->setRange(center + (range.lower - center) * factor,
                               center + (range.upper - center) * factor);
    } else {
        const double center = m_plot.xAxis->pixelToCoord(pos.x());
        const QCPRange range = m_plot.xAxis->range();
        m_plot.xAxis->setRange(center + (range.lower - center) * factor,
                               center + (range.upper - center) * factor);
    }
    m_plot.requestReplot();
}

// The content follows the mouse: dragging right shows earlier samples.
void ChartGestures::shiftAxes(const QPoint& pos, bool bottom, bool left) {
    const QRect area = m_plot.axisRect()->rect();
    if (bottom && area.width() > 0) {
        // Pixels become axis units through the range at the press. With 0 to 1000 across 500
        // pixels, dragging 50 to the right shifts by -100, giving -100 to 900. The width test
        // above prevents a division by zero.
        const double shift = -(pos.x() - m_start.x()) * m_startBottom.size() / area.width();
        m_plot.xAxis->setRange(m_startBottom + shift);
    }
    if (left && area.height() > 0) {
        // The sign is opposite to the bottom axis because pixel rows grow downwards: with 0 to 10
        // over 200 pixels, dragging 20 down gives 1 to 11, and the curve moves down with the
        // mouse.
        const double shift = (pos.y() - m_start.y()) * m_startLeft.size() / area.height();
        m_plot.setLeftAxisAutomatic(false);
        m_plot.yAxis->setRange(m_startLeft + shift);
    }
    m_plot.requestReplot();
}

} // namespace torvex
