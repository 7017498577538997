#pragma once
// The statistics table: for every shown curve the count, lowest, highest,
// mean, standard deviation, RMS and peak to peak of its samples in the
// analysis range (between the cursors while they are on, else the visible
// window), in the curve's colour, in the plot's top-right corner. It can be
// copied as tab-separated text. While off it draws and computes nothing.

#include <QString>

#include <vector>

#include <qcustomplot.h>

#include "ui/wave/curve_statistics.h"

namespace torvex {

class WaveGraph;
class WavePlot;

class ChartStatistics : public QCPLayerable {
    Q_OBJECT
public:
    explicit ChartStatistics(WavePlot& plot);

    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }

    struct Row {
        const WaveGraph* graph;
        QString name;
        CurveStatistics stats;
    };
    // One per shown curve that holds samples in the range, in curve order.
    [[nodiscard]] std::vector<Row> rows() const;
    // The table as tab-separated lines in full precision, with a heading
    // that says the range: what "复制统计" puts on the clipboard.
    [[nodiscard]] QString text() const;
    void copyToClipboard() const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    [[nodiscard]] QRect clipRect() const override;

private:
    [[nodiscard]] QString rangeText() const;

    WavePlot& m_plot;
    bool m_on = false;
};

} // namespace torvex
