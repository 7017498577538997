#pragma once
// One curve of the wave chart. Its samples live in a block store (8 or 12
// bytes a sample, never moved); before each replot the chart hands the curve
// only the samples of the shown x range, so drawing costs what is visible.
// The store keeps the lowest and highest value it holds, so the chart scales
// its value axis without ever walking the samples.

#include <qcustomplot.h>

#include <cstdint>
#include <vector>

#include "ui/widgets/tcolor.h"
#include "wave/sample_store.h"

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
    [[nodiscard]] QCPGraphData sample(int index) const {
        return {double(m_store.keyAt(index)), m_store.valueAt(index)};
    }
    [[nodiscard]] const SampleStore& samples() const { return m_store; }
    // At most `limit` newest samples are kept; 0 keeps all.
    void setSampleLimit(int limit) { m_store.setLimit(limit); }
    // While held, the limit drops none of the curve's samples (see SampleStore::setKept).
    void setSamplesKept(bool kept) { m_store.setKept(kept); }

    // Puts the samples of `shown` (and one beyond each end, so the line
    // leaves the plot's edge) into the graph's drawing data; samples at or
    // beyond `stopX` are left out.
    void prepareDrawing(const QCPRange& shown, double stopX);
    // Indexes first … end−1 of the samples prepareDrawing would use without
    // the extra one at each end.
    [[nodiscard]] std::pair<int, int> shownIndexes(const QCPRange& shown, double stopX) const;

    // The curve is called `name` from column `from` on; samples stored
    // before keep the name they were stored under, so a renamed curve (a
    // change of wave mode) never passes old data off as the new kind.
    void renameFrom(std::int32_t from, const QString& name);
    struct NameSpan {
        std::int32_t from; // the name holds from this column to the next span's
        QString name;
    };
    // In column order; the first starts before any column.
    [[nodiscard]] const std::vector<NameSpan>& nameSpans() const { return m_names; }
    // The name the curve carried at `column`.
    [[nodiscard]] QString nameAt(std::int32_t column) const;

    // Lowest and highest finite value held, outliers left out.
    [[nodiscard]] ValueRange valueRange() const { return m_store.allValues(); }
    // The samples held now far beyond all others (see outlierFence) no longer
    // count for the value range; they stay stored and drawn.
    void leaveOutOutliers();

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

protected:
    void draw(QCPPainter* painter) override;
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

private:
    void applyPen();
    // A line and nothing else (no fill, points, or selection) on axes that
    // run left to right and bottom to top, evenly: how every curve of the wave is drawn.
    [[nodiscard]] bool isPlainLine() const;

    SampleStore m_store;
    std::vector<NameSpan> m_names;
    // The samples now in the drawing data, counted from the last clear
    std::int64_t m_drawnFirst = 0;
    std::int64_t m_drawnEnd = 0;
    int m_color = 0;
    int m_lineWidth = 1;
    bool m_dataLabels = false;
    QVector<QPointF> m_points;       // kept between replots, so drawing allocates nothing
    mutable QList<QLine> m_segments; // the same
    mutable QList<QLine> m_slanted;
    mutable QList<QRect> m_rectangles;
};

} // namespace torvex
