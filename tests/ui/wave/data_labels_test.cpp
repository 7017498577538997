// Value labels in every state the chart can be in: they label the samples
// inside the shown range and nothing else, wherever the history lies.

#include <functional>
#include <string>

#include <QTest>

#include "ui/wave/overlays/data_labels.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

// Drives one chart through a table of view states and checks the placed labels against a plain
// scan of the curve's samples. For each state the test clears the curve, feeds samples from column
// 0, follows the newest one and settles, and only then makes the state's gestures, so they act on
// a filled chart. The gesture methods are public because the table's lambdas reach them through a
// fixture reference. The states share one view, scroll bar and column counter, which is why each
// round starts by clearing and counting from 0 again.
class DataLabelsTest : public WaveFixture {
public:
    // The gestures that bring the chart into a state, as the operator makes them.
    void scrollTo(int position) { scroll.setValue(position); }
    void scrollToStart() { scroll.setValue(scroll.minimum()); }
    // Corners are fractions of the plot area, not data coordinates, so a second zoom drags over
    // the same pixels although the shown range has changed.
    void zoom() { drag(Qt::LeftButton, plotPoint(0.3, 0.2), plotPoint(0.55, 0.8)); }
    void pan(int pixels) {
        drag(Qt::RightButton, plotPoint(0.5, 0.5), plotPoint(0.5, 0.5) + QPoint(pixels, 0));
    }
    // The press lands 8 pixels below the plot's last row, so it falls on the axis and not in the
    // plot, where a left drag zooms.
    void dragBottomAxis(int pixels) {
        const QRect area = chart.axisRect()->rect();
        const QPoint onAxis(area.center().x(), area.bottom() + 8);
        drag(Qt::LeftButton, onAxis, onAxis + QPoint(pixels, 0));
    }
    void showRange(double lower, double upper) { chart.xAxis->setRange(lower, upper); }

protected:
    // Samples of many widths ("-40", "81.25", ...) so some labels must be passed over.
    void fill(int count) {
        // Values repeat every 97 columns: column 10 gives 10 * 1.25 - 40 = -27.5, and so does
        // column 107.
        for (int i = 0; i < count; ++i) {
            const int x = cursor.next_x++;
            view.addSample(1, x, (x % 97) * 1.25 - 40);
        }
    }

    [[nodiscard]] QPoint plotPoint(double fx, double fy) const {
        const QRect area = chart.axisRect()->rect();
        return {area.left() + qRound(area.width() * fx), area.top() + qRound(area.height() * fy)};
    }

    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(&chart, button, {}, from);
        QTest::mouseMove(&chart, (from + to) / 2);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, button, {}, to);
    }

    // Tests every sample instead of searching for the range's edges, so the count doesn't lean on
    // the label placement it is compared with. Both ends of the range count as shown.
    [[nodiscard]] int samplesShown() const {
        const QCPRange shown = bottom();
        int count = 0;
        const WaveGraph& graph = *chart.series(1);
        for (int i = 0; i < graph.sampleCount(); ++i)
            count += shown.contains(graph.sample(i).key) ? 1 : 0;
        return count;
    }
};

struct ChartState {
    const char* what;
    int window;
    int samples;
    std::function<void(DataLabelsTest&)> arrange;
};

TEST_F(DataLabelsTest, LabelOnlyTheShownSamplesInEveryState) {
    const ChartState states[] = {
        {"following the newest sample", 1500, 5000, [](DataLabelsTest&) {}},
        {"scrolled back to the start", 1500, 5000, [](DataLabelsTest& t) { t.scrollToStart(); }},
        {"scrolled back into the middle", 1500, 5000, [](DataLabelsTest& t) { t.scrollTo(3000); }},
        {"zoomed in the middle", 1500, 5000,
         [](DataLabelsTest& t) {
             t.scrollTo(3000);
             t.zoom();
             t.zoom();
         }},
        {"panned towards older samples", 1500, 5000,
         [](DataLabelsTest& t) {
             t.scrollTo(3000);
             t.pan(300);
         }},
        {"panned past the newest sample", 1500, 5000, [](DataLabelsTest& t) { t.pan(-300); }},
        {"bottom axis dragged", 1500, 5000,
         [](DataLabelsTest& t) {
             t.scrollTo(2000);
             t.dragBottomAxis(-150);
         }},
        {"window wider than the history", 10000, 300, [](DataLabelsTest&) {}},
        {"history exactly one window", 1500, 1501, [](DataLabelsTest&) {}},
        {"empty curve", 1500, 0, [](DataLabelsTest&) {}},
        {"one sample", 1500, 1, [](DataLabelsTest&) {}},
        {"zoomed beside every sample", 1500, 5000,
         [](DataLabelsTest& t) {
             t.scrollToStart();
             // Samples start at column 0, so a range ending at -10 holds none of them and no label
             // may be placed.
             t.showRange(-400, -10);
         }},
    };
    view.setLegendVisible(false);
    view.setDataLabelsVisible(1, true);
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 8));
    for (const ChartState& state : states) {
        SCOPED_TRACE(state.what);
        cursor.window = state.window;
        view.clearWave(state.window);
        cursor.next_x = 0;
        fill(state.samples);
        view.followStep(cursor.next_x);
        settle();
        state.arrange(*this);
        chart.replot(); // draws the labels

        const QCPRange shown = bottom();
        const std::vector<DataLabel> labels = placeDataLabels(*chart.series(1), metrics);
        // Checked both ways: no labels without a shown sample, and at least one label as soon as a
        // single sample is shown.
        EXPECT_EQ(labels.empty(), samplesShown() == 0);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(shown.contains(labels[i].key)) << labels[i].key;
            if (i > 0) {
                // QRect's right() is the last pixel inside the box, so boxes may touch but not
                // share a column: after one covering 10 to 29, the next may start at 30.
                EXPECT_GT(labels[i].box.left(), labels[i - 1].box.right()) << "label " << i;
            }
        }
        if (!labels.empty()) {
            // The first shown sample is always labelled.
            const WaveGraph& graph = *chart.series(1);
            int first = 0;
            while (!shown.contains(graph.sample(first).key))
                ++first;
            EXPECT_EQ(labels.front().key, graph.sample(first).key);
        }
    }
}

} // namespace
} // namespace torvex::test
