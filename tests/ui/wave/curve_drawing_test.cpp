// The curves draw exactly the pixels the chart library's own line drawing
// gives for the same data and pen: every width, gaps, steep noise, flat runs
// and steps, more samples than pixel columns, and a colour seen through.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include <qcustomplot.h>

#include "ui/wave/chart/wave_graph.h"

namespace torvex::testing {
namespace {

enum class Shape {
    Noise, // steep noise over a slow wave
    Steps, // a coarse staircase: runs along rows and columns, repeated points
};

struct Case {
    const char* name;
    int lineWidth;
    int samples;
    Shape shape = Shape::Noise;
    int alpha = 255;
};

double sampleValue(Shape shape, int i) {
    if (shape == Shape::Steps)
        return 20 * std::round(2 * std::sin(i / 30.0)) + (i % 150 < 3 ? 60 : 0);
    return 50 * std::sin(i / 40.0) + ((i * 7919) % 61) - 30;
}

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
    QPen pen = curve->pen();
    QColor color = pen.color();
    color.setAlpha(c.alpha);
    pen.setColor(color);
    curve->setPen(pen);
    reference->setPen(pen);
    reference->setAntialiased(false);
    reference->setAdaptiveSampling(curve->adaptiveSampling());
    for (int i = 0; i < c.samples; ++i) {
        // Gaps of one and of several samples.
        const bool gap = i % 97 == 5 || (i % 211 >= 40 && i % 211 < 44);
        const double y = gap ? std::nan("") : sampleValue(c.shape, i);
        reference->addData(i, y);
        curve->addSample(i, y);
    }
    curve->prepareDrawing(QCPRange(-1, c.samples), std::numeric_limits<double>::infinity());
    // A window that starts past the first samples, on no whole number, as a
    // scrolled chart's does.
    plot.xAxis->setRange(c.samples * 0.1 + 0.37, c.samples - 1.21);
    plot.yAxis->setRange(-91.3, 88.7);

    const QImage expected = drawnWithOnly(reference);
    const QImage drawn = drawnWithOnly(curve);
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_TRUE(drawn == expected) << c.name;
    EXPECT_FALSE(drawn == drawnWithOnly(nullptr)) << "the curve drew nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Widths, CurveDrawingTest,
    ::testing::Values(Case{"one pixel", 1, 300}, Case{"two", 2, 300}, Case{"three", 3, 300},
                      Case{"seven", 7, 120}, Case{"two, denser than the pixels", 2, 5000},
                      Case{"one, denser than the pixels", 1, 5000},
                      Case{"two, steps", 2, 300, Shape::Steps},
                      Case{"two, steps, 1.6 samples a column", 2, 650, Shape::Steps},
                      Case{"two, noise, 1.6 samples a column", 2, 650},
                      Case{"three, steps", 3, 650, Shape::Steps},
                      Case{"four, steps", 4, 650, Shape::Steps}, Case{"four, noise", 4, 650},
                      Case{"two, steps, seen through", 2, 650, Shape::Steps, 128}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace torvex::testing
