#pragma once
// One curve of the wave chart. Its samples live in a block store (16 bytes a
// sample, never moved); before each replot the chart hands the curve only
// the samples of the shown x range, so drawing costs what is visible. The
// curve keeps the lowest and highest value it holds, so the chart scales its
// value axis without ever walking the samples.

#include <qcustomplot.h>

#include "ui/wave/sample_store.h"
#include "ui/widgets/tcolor.h"

namespace torvex {

class WaveGraph : public QCPGraph {
    Q_OBJECT
public:
    // `number` is 1 … 20; the curve is named "Series<number>".
    WaveGraph(QCPAxis* keyAxis, QCPAxis* valueAxis, int number);

    // Constant time, no repaint. A value that is not finite leaves a gap.
    // x must not decrease (the decoders count it up); a sample that goes back is dropped.
    void addSample(double x, double y);
    // Drops every sample and gives their memory back.
    void clearSamples();
    [[nodiscard]] int sampleCount() const { return m_store.size(); }
    [[nodiscard]] const QCPGraphData& sample(int index) const { return m_store.at(index); }

    // Puts the samples of `shown` (and one beyond each end, so the line
    // leaves the plot's edge) into the graph's drawing data.
    void prepareDrawing(const QCPRange& shown);

    // Lowest and highest finite value held; meaningful only when hasValues().
    [[nodiscard]] bool hasValues() const { return m_hasValues; }
    [[nodiscard]] double lowestValue() const { return m_lowest; }
    [[nodiscard]] double highestValue() const { return m_highest; }

    // 0x00BBGGRR
    void setColor(int color);
    [[nodiscard]] int color() const { return m_color; }
    [[nodiscard]] QColor qColor() const { return fromTColor(static_cast<quint32>(m_color)); }
    // Kept as given (the settings file stores it); drawn within 0 … kMaxDrawnLineWidth.
    void setLineWidth(int width);
    [[nodiscard]] int lineWidth() const { return m_lineWidth; }
    // Off: each pixel column draws its envelope (first, lowest, highest, last
    // point), so peaks stay visible however many samples share the column.
    void setDrawAllPoints(bool on) { setAdaptiveSampling(!on); }
    [[nodiscard]] bool drawAllPoints() const { return !adaptiveSampling(); }
    void setDataLabelsVisible(bool on) { m_dataLabels = on; }
    [[nodiscard]] bool dataLabelsVisible() const { return m_dataLabels; }

    static constexpr int kMaxDrawnLineWidth = 50;

private:
    void applyPen();

    SampleStore m_store;
    int m_drawnFirst = 0; // store indexes now in the drawing data
    int m_drawnEnd = 0;
    int m_color = 0;
    int m_lineWidth = 1;
    bool m_dataLabels = false;
    bool m_hasValues = false;
    double m_lowest = 0;
    double m_highest = 0;
};

} // namespace torvex
