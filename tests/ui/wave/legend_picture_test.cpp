// The legend entries keep their picture between replots; the chart must look
// exactly as when every replot draws them afresh, through every change an
// entry goes through. Every name can be read on the dark chart, in its
// curve's own colour.

#include <QImage>
#include <algorithm>
#include <functional>
#include <map>

#include "ui/wave/chart/series_legend_item.h"
#include "ui/widgets/contrast.h"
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

// The design colours, the darkest ones among them, and a few an operator
// might choose: each name keeps its colour and stands out from what is
// behind it (the chart, or a backdrop) at 4.5 : 1 or more.
TEST_F(LegendPictureTest, EveryNameIsReadableInItsOwnColour) {
    view.initWindow();
    const int chosen[] = {0x000000, 0x800000, 0x404040, 0x00FFFF, 0xFF00FF};
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            for (int i = 0; i < 5; ++i)
                chart.series(i + 1)->setColor(chosen[i]);
        }
        chart.setBackgroundBuffered(round == 1);
        chart.replot(QCustomPlot::rpImmediateRefresh);
        const QImage image = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < chart.legend->itemCount(); ++i) {
            auto* entry = qobject_cast<SeriesLegendItem*>(chart.legend->item(i));
            ASSERT_TRUE(entry);
            const QRect name = entry->nameRect();
            const QRgb color = entry->graph()->qColor().rgb();
            // What is behind the name is its most common colour.
            std::map<QRgb, int> counts;
            for (int y = name.top(); y <= name.bottom(); ++y)
                for (int x = name.left(); x <= name.right(); ++x)
                    ++counts[image.pixel(x, y)];
            const auto behind =
                std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            const std::string what = entry->graph()->name().toStdString();
            EXPECT_GT(counts[color], 0) << what << ": not drawn in its colour";
            EXPECT_GE(contrastRatio(QColor(color), QColor(behind->first)), 4.5)
                << what << " in " << QColor(color).name().toStdString() << " on "
                << QColor(behind->first).name().toStdString();
        }
    }
}

} // namespace
} // namespace torvex::test
