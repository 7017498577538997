/*
 * Puts an overlay on a named layer and switches that layer's mode together with the overlay's
 * visibility. A derived class calls setShown() to switch and implements paint(), which draw()
 * calls after emptying the list of drawn boxes.
 */
#include "ui/wave/overlays/chart_overlay.h"

#include "ui/wave/chart/wave_plot.h"

namespace torvex {

namespace {

QCPLayer* overlayLayer(QCustomPlot& plot, const QString& name) {
    // QCustomPlot refuses a second layer of the same name, so an existing one is reused; a null
    // neighbour puts a new one on top.
    if (QCPLayer* existing = plot.layer(name))
        return existing;
    plot.addLayer(name, nullptr, QCustomPlot::limAbove);
    return plot.layer(name);
}

} // namespace

ChartOverlay::ChartOverlay(QCustomPlot& plot, const char* layerName)
    : QCPLayerable(&plot, QString(), nullptr) {
    setLayer(overlayLayer(plot, QString::fromLatin1(layerName)));
    layer()->setMode(QCPLayer::lmLogical);
    setAntialiased(false);
    setVisible(false);
    // Whatever moved another overlay's table or marks may move this one's.
    if (auto* wave = qobject_cast<WavePlot*>(&plot))
        connect(&wave->overlayLayout(), &OverlayLayout::placementChanged, this,
                &ChartOverlay::repaintIfShown);
}

bool ChartOverlay::setShown(bool on) {
    if (on == m_on)
        return false;
    m_on = on;
    // Boxes of the last drawing would otherwise still be reported while hidden.
    m_drawn.clear();
    setVisible(on);
    layer()->setMode(on ? QCPLayer::lmBuffered : QCPLayer::lmLogical);
    return true;
}

void ChartOverlay::repaintIfShown() {
    if (m_on)
        layer()->replot();
}

void ChartOverlay::draw(QCPPainter* painter) {
    m_drawn.clear();
    paint(painter);
}

void ChartOverlay::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeOther);
}

QRect ChartOverlay::clipRect() const {
    return mParentPlot->axisRect()->rect();
}

} // namespace torvex
