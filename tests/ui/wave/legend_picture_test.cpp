// The legend entries keep their picture between replots; the chart must look
// exactly as when every replot draws them afresh, through every change an
// entry goes through.

#include <QImage>
#include <functional>

#include "ui/wave/series_legend_item.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

class LegendPictureTest : public WaveFixture {
protected:
    // Compared on the chart library's own transparent buffers, where text
    // drawn afresh and a picture of it come out the same; the chart's
    // background buffer is compared with those in background_buffer_test.
    LegendPictureTest() { chart.setBackgroundBuffered(false); }

    QImage drawn(bool keepPictures) {
        for (int i = 0; i < chart.legend->itemCount(); ++i) {
            if (auto* entry = qobject_cast<SeriesLegendItem*>(chart.legend->item(i)))
                entry->setPictureKept(keepPictures);
        }
        chart.replot(QCustomPlot::rpImmediateRefresh);
        return chart.grab().toImage();
    }
};

TEST_F(LegendPictureTest, KeptPicturesLookLikeEntriesDrawnAfresh) {
    view.initWindow();
    tick(40, 3.0);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"as opened", [] {}},
        {"a curve shown", [this] { view.setSeriesVisible(3, true); }},
        {"a curve hidden", [this] { view.setSeriesVisible(1, false); }},
        {"another colour", [this] { chart.series(3)->setColor(0x00FF8000); }},
        {"flight names", [this] { view.setFlightNames(true); }},
        {"plain names again", [this] { view.setFlightNames(false); }},
        {"legend hidden and shown",
         [this] {
             view.setLegendVisible(false);
             view.setLegendVisible(true);
         }},
        {"a narrower chart", [this] { chart.resize(chart.width() - 300, chart.height()); }},
    };
    for (const Change& change : changes) {
        change.apply();
        drawn(true); // the pictures are made
        const QImage kept = drawn(true);
        EXPECT_TRUE(kept == drawn(false)) << change.name;
    }
}

} // namespace
} // namespace torvex::test
