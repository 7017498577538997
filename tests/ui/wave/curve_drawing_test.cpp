// The curves draw exactly the pixels the chart library's own line drawing
// gives for the same data and pen: every width, gaps, steep noise, and more
// samples than pixel columns.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include <qcustomplot.h>

#include "ui/wave/wave_graph.h"

namespace torvex::testing {
namespace {

struct Case {
    const char* name;
    int lineWidth;
    int samples;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A plot as the wave chart draws: fast line drawing, no antialiased curves.
class CurveDrawingTest : public ::testing::TestWithParam<Case> {
protected:
    CurveDrawingTest() {
        plot.resize(420, 260);
        plot.setPlottingHint(QCP::phFastPolylines, true);
        plot.setNotAntialiasedElements(QCP::aePlottables);
        plot.setBackground(Qt::black);
    }

    // The picture the window would show with only `graph` drawn.
    QImage drawnWithOnly(QCPGraph* graph) {
        for (int i = 0; i < plot.graphCount(); ++i)
            plot.graph(i)->setVisible(plot.graph(i) == graph);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        return plot.grab().toImage();
    }

    QCustomPlot plot;
};

TEST_P(CurveDrawingTest, MatchesTheChartLibrarysOwnDrawing) {
    const Case c = GetParam();
    auto* reference = plot.addGraph();
    auto* curve = new WaveGraph(plot.xAxis, plot.yAxis, 1);
    curve->setLineWidth(c.lineWidth);
    reference->setPen(curve->pen());
    reference->setAntialiased(false);
    reference->setAdaptiveSampling(curve->adaptiveSampling());
    for (int i = 0; i < c.samples; ++i) {
        // Steep noise over a slow wave, with gaps of one and of several samples.
        const bool gap = i % 97 == 5 || (i % 211 >= 40 && i % 211 < 44);
        const double y = gap ? std::nan("") : 50 * std::sin(i / 40.0) + ((i * 7919) % 61) - 30;
        reference->addData(i, y);
        curve->addSample(i, y);
    }
    curve->prepareDrawing(QCPRange(-1, c.samples), std::numeric_limits<double>::infinity());
    plot.xAxis->setRange(0, c.samples - 1);
    plot.yAxis->setRange(-90, 90);

    const QImage expected = drawnWithOnly(reference);
    const QImage drawn = drawnWithOnly(curve);
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_TRUE(drawn == expected) << c.name;
    EXPECT_FALSE(drawn == drawnWithOnly(nullptr)) << "the curve drew nothing";
}

INSTANTIATE_TEST_SUITE_P(Widths, CurveDrawingTest,
                         ::testing::Values(Case{"one pixel", 1, 300}, Case{"two", 2, 300},
                                           Case{"three", 3, 300}, Case{"seven", 7, 120},
                                           Case{"two, denser than the pixels", 2, 5000},
                                           Case{"one, denser than the pixels", 1, 5000}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace torvex::testing
