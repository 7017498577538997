// The chart's bottom paint buffer holds the background, and a repaint copies
// it; what the screen shows must be exactly what the chart library's own
// buffers and repaint show, through everything the chart draws.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <functional>

#include "wave_fixture.h"

namespace torvex::test {
namespace {

class BackgroundBufferTest : public WaveFixture {
protected:
    // What the screen shows of the wave view after a replot, not a fresh
    // rendering of it.
    QImage onScreen(bool backgroundBuffered) {
        chart.setBackgroundBuffered(backgroundBuffered);
        chart.replot();
        settle();
        return view.screen()->grabWindow(view.winId()).toImage();
    }

    void moveMouseTo(double column) {
        const QPointF at(chart.xAxis->coordToPixel(column), chart.axisRect()->rect().center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
    }

    // Three curves of 1 500 samples, following.
    void fill() {
        view.setSeriesVisible(2, true);
        view.setSeriesVisible(3, true);
        for (int t = 0; t < 60; ++t) {
            for (int i = 0; i < 25; ++i) {
                const int x = cursor.next_x++;
                view.addSample(1, x, 1000 * std::sin(x / 40.0));
                view.addSample(2, x, (x * 7919) % 700 - 350);
                view.addSample(3, x, x % 300 < 150 ? 500 : -500);
            }
            view.followStep(cursor.next_x);
        }
    }
};

TEST_F(BackgroundBufferTest, TheScreenShowsWhatTheLibrarysBuffersShow) {
    view.initWindow();
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"as opened", [] {}},
        {"three curves following", [this] { fill(); }},
        {"legend hidden", [this] { view.setLegendVisible(false); }},
        {"legend shown, flight names",
         [this] {
             view.setLegendVisible(true);
             view.setFlightNames(true);
         }},
        {"data labels", [this] { view.setDataLabelsVisible(3, true); }},
        {"data labels off again", [this] { view.setDataLabelsVisible(3, false); }},
        {"held, read-out at the mouse",
         [this] {
             view.setHeld(true);
             view.setReadoutOn(true);
             moveMouseTo(cursor.next_x - 700);
         }},
        {"read-out off", [this] { view.setReadoutOn(false); }},
        {"a narrower chart", [this] { chart.resize(chart.width() - 300, chart.height()); }},
    };
    for (const Change& change : changes) {
        change.apply();
        const QImage library = onScreen(false);
        EXPECT_TRUE(onScreen(true) == library) << change.name;
    }
}

} // namespace
} // namespace torvex::test
