// A panel whose text changes repaints alone: the counters change every tick,
// and the status bar used to repaint all seven panels each time. What the
// screen shows stays exactly what a fresh status bar with the same texts
// shows, and a change that needs room still lays the bar out again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QVBoxLayout>
#include <array>
#include <memory>

#include "tests/ui/widgets/paint_counter.h"
#include "ui/window/status_bar.h"

namespace torvex::testing {
namespace {

// A status bar at the foot of a window, as the main window holds it.
struct BarWindow {
    BarWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(bar);
        window.resize(900, 60);
        window.show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // What the screen shows of the window, not a fresh rendering of it.
    QImage onScreen() { return window.screen()->grabWindow(window.winId()).toImage(); }

    QWidget window;
    StatusPanels* bar = new StatusPanels(&window);
};

TEST(StatusBarTest, ANewCounterRepaintsOnlyItsPanel) {
    BarWindow shown;
    std::array<std::unique_ptr<PaintCounter>, StatusPanels::kPanelCount> counters;
    for (int panel = 0; panel < StatusPanels::kPanelCount; ++panel)
        counters[panel] = std::make_unique<PaintCounter>(*shown.bar->panelLabel(panel));

    for (int tick = 1; tick <= 20; ++tick) {
        shown.bar->setPanelText(StatusPanels::kRx, QStringLiteral("RX:%1").arg(tick * 2048));
        BarWindow::settle();
    }

    EXPECT_GE(counters[StatusPanels::kRx]->paints, 20);
    for (int panel = 0; panel < StatusPanels::kPanelCount; ++panel) {
        if (panel != StatusPanels::kRx)
            EXPECT_EQ(counters[panel]->paints, 0) << "panel " << panel;
    }
}

TEST(StatusBarTest, TheScreenShowsWhatAFreshBarWithTheSameTextsShows) {
    BarWindow ticking;
    const QStringList texts = {QStringLiteral("RX:123456789"), QStringLiteral("TX:42"),
                               QStringLiteral("RE:7"), QStringLiteral("TEMP:241"),
                               QStringLiteral("电压:12.39"), QStringLiteral("/dev/ttyUSB0 500000"),
                               QString::fromUtf8("按 F12 显示帮助")};
    for (int tick = 0; tick < 10; ++tick) {
        ticking.bar->setPanelText(StatusPanels::kRx, QStringLiteral("RX:%1").arg(tick * 999));
        ticking.bar->setPanelText(StatusPanels::kTemp, QStringLiteral("TEMP:%1").arg(tick));
        BarWindow::settle();
    }
    for (int panel = 0; panel < StatusPanels::kPanelCount; ++panel)
        ticking.bar->setPanelText(panel, texts[panel]);
    BarWindow::settle();

    BarWindow fresh;
    for (int panel = 0; panel < StatusPanels::kPanelCount; ++panel)
        fresh.bar->setPanelText(panel, texts[panel]);
    BarWindow::settle();

    EXPECT_TRUE(ticking.onScreen() == fresh.onScreen());
}

TEST(StatusBarTest, APanelThatNeedsMoreHeightStillGetsIt) {
    BarWindow shown;
    const int before = shown.bar->height();
    QFont big = shown.bar->panelLabel(StatusPanels::kTemp)->font();
    big.setPixelSize(40);
    shown.bar->panelLabel(StatusPanels::kTemp)->setFont(big);
    shown.bar->setPanelText(StatusPanels::kTemp, QStringLiteral("TEMP:99"));
    BarWindow::settle();
    EXPECT_GT(shown.bar->height(), before + 20);
}

} // namespace
} // namespace torvex::testing
