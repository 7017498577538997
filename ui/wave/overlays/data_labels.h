#pragma once
// Value labels of a curve: a small box with the value above each point,
// joined to it by a short line. Only the visible window is labelled, and a
// point whose label would touch the previous one is passed over, so the cost
// follows the number of labels drawn, not the number of samples.

#include <QColor>
#include <QFontMetrics>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <qcustomplot.h>

#include <vector>

namespace torvex {

class WavePlot;

// Draws the labels of every shown curve that has them switched on, on a
// layer above all curves so no line crosses a label.
class DataLabelOverlay : public QCPLayerable {
    Q_OBJECT
public:
    explicit DataLabelOverlay(WavePlot& plot);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    [[nodiscard]] QRect clipRect() const override;

private:
    WavePlot& m_plot;
};

// One label: the sample's x, the point in pixels and the box above it.
struct DataLabel {
    double key = 0;
    QPointF point;
    QRectF box;
    QString text;
};

// The labels of the samples inside the key axis's range, left to right, each
// box clear of the one before; samples outside the range get none.
[[nodiscard]] std::vector<DataLabel> placeDataLabels(const QCPGraph& graph,
                                                     const QFontMetrics& metrics);
void drawDataLabels(QCPPainter& painter, const QCPGraph& graph, const QColor& leaderColor);

// "258", "0.5", "-12.346": at most three decimals, no trailing zeros.
[[nodiscard]] QString dataLabelText(double value);

} // namespace torvex
