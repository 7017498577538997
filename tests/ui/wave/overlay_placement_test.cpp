// The wave tools' tables and marks on one chart: each drawn where the one
// layout puts it, none on another, all inside the plot, in every
// combination of the tools and at the design font and 12 points; and a
// table that reads another tool's state (the statistics of the cursors'
// range) redrawn the moment that state changes, through real clicks and keys.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>

#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/overlays/overlay_layout.h"
#include "ui/wave/overlays/step_overlay.h"
#include "ui/wave/page/wave_hold.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

constexpr int kStepColumn = 400;
constexpr int kColumns = 1500;

class OverlayPlacementTest : public WaveFixture {
protected:
    OverlayPlacementTest() {
        view.initWindow();
        view.setSeriesVisible(2, true);
        view.setSeriesVisible(3, true);
        analysis.step().setCurves(2, 1);
        // Series2 steps from 0 to 100 at kStepColumn; Series1 follows with an
        // overshoot; Series3 is slow noise-free ramp.
        for (int i = 0; i < kColumns; ++i) {
            const int x = cursor.next_x++;
            const double t = (x - kStepColumn) / 60.0;
            view.addSample(2, x, x >= kStepColumn ? 100.0 : 0.0);
            view.addSample(1, x, t <= 0 ? 0.0 : 100.0 * (1 - std::exp(-0.5 * t) * std::cos(2 * t)));
            view.addSample(3, x, 0.05 * x);
        }
        view.followStep(cursor.next_x);
        settle();
    }

    [[nodiscard]] QPoint atColumn(double column, double fy = 0.5) const {
        return {qRound(chart.xAxis->coordToPixel(column)), plotPoint(0.5, fy).y()};
    }

    // Every box and mark the tools drew, with who drew it.
    [[nodiscard]] std::vector<std::pair<QString, QRect>> drawn() const {
        std::vector<std::pair<QString, QRect>> out;
        const auto add = [&](const char* who, const ChartOverlay& overlay) {
            for (const QRect& box : overlay.drawnBoxes())
                out.emplace_back(QString::fromLatin1(who), box);
        };
        add("cursors", view.cursors());
        add("statistics", chart.statistics());
        add("read-out", view.readout());
        add("step", analysis.step().overlay());
        if (view.hold().mark().isVisible())
            out.emplace_back(QStringLiteral("hold"), view.hold().mark().geometry());
        return out;
    }

    SignalAnalysis analysis{view};
};

QString describe(const QRect& r) {
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

TEST_F(OverlayPlacementTest, NoTwoBoxesOrMarksMeetInAnyCombinationAtEitherFont) {
    const QFont design = QApplication::font();
    QFont large = design;
    large.setPointSizeF(12);
    enum Tool { Hold = 1, Readout = 2, Cursors = 4, Statistics = 8, Step = 16 };
    for (const QFont& font : {design, large}) {
        QApplication::setFont(font);
        settle();
        for (int tools = 1; tools < 32; ++tools) {
            SCOPED_TRACE(
                QStringLiteral("%1 pt, tools %2").arg(font.pointSizeF()).arg(tools).toStdString());
            view.setHeld(false);
            view.setCursorsOn(tools & Cursors);
            if (tools & Cursors) {
                // A beside the step, B after it: the step's labels, the A and
                // B labels and the tables all want the same corners.
                QTest::mouseClick(&chart, Qt::LeftButton, {}, atColumn(kStepColumn - 30));
                QTest::mouseClick(&chart, Qt::LeftButton, Qt::ShiftModifier,
                                  atColumn(kColumns - 60));
            }
            view.setStatisticsOn(tools & Statistics);
            analysis.step().setOn(tools & Step);
            view.setReadoutOn(tools & Readout);
            if (tools & Readout) // by the top-left corner, where the cursors' table sits
                QTest::mouseMove(&chart, plotPoint(0.06, 0.08));
            if (tools & Hold)
                view.setHeld(true);
            settle();
            if (tools & Step) {
                QTRY_VERIFY_WITH_TIMEOUT(analysis.step().overlay().marks().has_value(), 5000);
            }
            chart.replot();
            settle();

            const auto boxes = drawn();
            const QRect area = chart.axisRect()->rect();
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const auto& [who, box] = boxes[i];
                EXPECT_TRUE(area.contains(box))
                    << who.toStdString() << " " << describe(box).toStdString() << " leaves "
                    << describe(area).toStdString();
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    EXPECT_FALSE(box.intersects(boxes[j].second))
                        << who.toStdString() << " " << describe(box).toStdString() << " meets "
                        << boxes[j].first.toStdString() << " "
                        << describe(boxes[j].second).toStdString();
                }
            }
            // Each tool that is on drew its box.
            const auto count = [&](const char* who) {
                return std::count_if(boxes.begin(), boxes.end(),
                                     [&](const auto& b) { return b.first == QLatin1String(who); });
            };
            EXPECT_EQ(count("hold"), (tools & Hold) ? 1 : 0);
            EXPECT_EQ(count("read-out"), (tools & Readout) ? 1 : 0);
            EXPECT_EQ(count("statistics"), (tools & Statistics) ? 1 : 0);
            if (tools & Cursors) {
                EXPECT_EQ(count("cursors"), 3); // the table, A and B
            }
            if (tools & Step) {
                EXPECT_GE(count("step"), 3); // the table, 阶跃 and 峰值 at least
            }
        }
    }
    QApplication::setFont(design);
    view.setHeld(false);
}

// What is on the screen after a cursor moved is what a whole new picture shows.
TEST_F(OverlayPlacementTest, StatisticsFollowACursorMovedByClickKeyAndShiftClick) {
    view.setCursorsOn(true);
    view.setStatisticsOn(true);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, atColumn(300));
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::ShiftModifier, atColumn(900));
    settle();
    const auto screen = [&] { return chart.grab().toImage(); };
    const auto redrawn = [&] {
        chart.replot();
        return chart.grab().toImage();
    };
    struct Move {
        const char* how;
        std::function<void()> act;
    };
    const Move moves[] = {
        {"a click places A", [&] { QTest::mouseClick(&chart, Qt::LeftButton, {}, atColumn(500)); }},
        {"Right moves A",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
             EXPECT_TRUE(view.analysisKey(press));
         }},
        {"Shift+click places B",
         [&] { QTest::mouseClick(&chart, Qt::LeftButton, Qt::ShiftModifier, atColumn(1200)); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.how);
        const QString before = chart.statistics().text();
        replots = 0;
        move.act();
        settle();
        ASSERT_EQ(replots, 0) << "the chart was redrawn whole: the case tests nothing";
        ASSERT_NE(chart.statistics().text(), before);
        const QImage shown = screen();
        EXPECT_TRUE(shown == redrawn()) << "the screen shows another picture than a redraw";
    }
}

// The layout alone: tables stack away from their corner past the ones
// before them, and a mark moves up or down clear of everything, inside.
TEST(OverlayLayout, TablesStackAndMarksMoveClearInside) {
    const QRect area(0, 0, 400, 300);
    using Request = std::optional<OverlayLayout::TableRequest>;
    const std::vector<Request> requests{
        Request{{OverlayCorner::TopRight, {120, 30}}}, // the hold mark
        Request{{OverlayCorner::TopLeft, {300, 100}}}, // wide: reaches under the right corner
        std::nullopt,                                  // a tool that is off
        Request{{OverlayCorner::TopRight, {150, 80}}}, // meets both: goes below the wide one
        Request{{OverlayCorner::BottomRight, {100, 40}}},
    };
    const std::vector<QRect> boxes = stackTables(area, requests);
    ASSERT_EQ(boxes.size(), requests.size());
    EXPECT_TRUE(boxes[2].isNull());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].isNull())
            continue;
        EXPECT_TRUE(area.contains(boxes[i])) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " meets " << j;
    }
    EXPECT_EQ(boxes[0].topRight(), QPoint(area.right() - OverlayLayout::kGap, OverlayLayout::kGap));
    EXPECT_GT(boxes[3].top(), boxes[1].bottom());
    EXPECT_EQ(boxes[4].bottom(), area.bottom() - OverlayLayout::kGap);

    std::vector<QRect> taken{boxes[0], boxes[1], boxes[3], boxes[4]};
    const QRect label = clearPlace(QRect(10, 20, 30, 12), taken, area);
    EXPECT_TRUE(area.contains(label));
    EXPECT_EQ(label.left(), 10);
    for (const QRect& box : taken)
        EXPECT_FALSE(label.intersects(box));
    // Wanted above the plot (a peak at its top): moved inside.
    const QRect high = clearPlace(QRect(200, -8, 30, 12), {}, area);
    EXPECT_EQ(high.top(), 0);
}

} // namespace
} // namespace torvex::test
