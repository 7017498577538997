// The keyboard control measures the cursor in the screen's device pixels:
// this program runs at a scale factor of 2, where Qt's own positions are half
// of them.

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/screen_cursor.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

TEST(DevicePixels, ScaledPositionsTimesTheRatio) {
    struct Case {
        QPoint scaled;
        qreal ratio;
        int x, y;
    };
    const std::vector<Case> cases = {
        {{100, 50}, 1.0, 100, 50}, {{100, 50}, 2.0, 200, 100}, {{101, 33}, 1.5, 152, 50},
        {{-40, 7}, 1.25, -50, 9},  {{0, 0}, 3.0, 0, 0},
    };
    for (const Case& c : cases) {
        const ScreenPoint p = toDevicePixels(c.scaled, c.ratio);
        EXPECT_EQ(p.x, c.x) << c.scaled.x() << " at " << c.ratio;
        EXPECT_EQ(p.y, c.y) << c.scaled.y() << " at " << c.ratio;
    }
}

using CursorScaleTest = WindowTest;

TEST_F(CursorScaleTest, GainAndDeadZoneAreInScreenPixelsAtScaleTwo) {
    TForm1& w = open();
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    const QPoint origin(300, 300);
    QCursor::setPos(origin);
    w.controlBar()->swc_keycontrol->click();
    EXPECT_EQ(w.state().keys.origin_x, 600);
    EXPECT_EQ(w.state().keys.origin_y, 600);

    struct Case {
        QPoint scaledOffset;
        int throttle;
        int yaw;
    };
    // 16 scaled pixels right are 32 screen pixels: out of the 30-pixel dead
    // zone; 100 scaled pixels up are 200 screen pixels: throttle 1400.
    const std::vector<Case> cases = {
        {{16, -100}, 1400, 1564},
        {{15, -100}, 1400, 1500},
        {{-50, -1}, 1004, 1300},
        {{0, -250}, 2000, 1500},
    };
    for (const Case& c : cases) {
        QCursor::setPos(origin + c.scaledOffset);
        int ticks = 0;
        const auto connection = QObject::connect(&w.timers(), &ThreadTimers::timeout,
                                                 [&](int t) { ticks += t == kTimerKeyControl; });
        ASSERT_TRUE(waitFor([&] { return ticks >= 2; }));
        QObject::disconnect(connection);
        EXPECT_EQ(w.state().telemetry.rc_throt, c.throttle) << c.scaledOffset.y();
        EXPECT_EQ(w.state().telemetry.rc_yaw, c.yaw) << c.scaledOffset.x();
    }
    w.controlBar()->swc_keycontrol->click();
}

} // namespace
} // namespace torvex::testing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
