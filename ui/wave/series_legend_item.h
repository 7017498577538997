#pragma once
// A legend entry of the wave chart: a check box that says whether the curve
// is shown, and the curve's name in its own colour. No colour symbol.

#include <qcustomplot.h>

namespace torvex {

class WaveGraph;

class SeriesLegendItem : public QCPAbstractLegendItem {
    Q_OBJECT
public:
    SeriesLegendItem(QCPLegend* legend, WaveGraph* graph);

    [[nodiscard]] WaveGraph* graph() const { return m_graph; }
    [[nodiscard]] QSize minimumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    WaveGraph* m_graph;
    // The chart asks for the size at every replot; measuring the text is
    // the costly part, and it changes only with the font or the name.
    mutable QFont m_measuredFont;
    mutable QString m_measuredName;
    mutable QSize m_textSize;
};

} // namespace torvex
