// The window on screens at a high scale factor: a 1920 × 1080 laptop screen
// at 200 % (960 × 540 logical pixels) or a 1366 × 768 one at 150 %, both too
// small for the window, and a 3840 × 2160 one with room. A program with a
// main of its own: the screens and the scale are fixed before the
// application starts (TORVEX_TEST_SCALE picks 2 or 1.5).

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "ui/flight/flight_page.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/screen_fit.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

using ScreenFitTest = WindowTest;

QScreen* screenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

// Where a widget is on the screen, as far as its window shows it.
QRect onScreen(const QWidget* w) {
    const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const QRect shown = inWindow.intersected(w->window()->rect());
    return shown.translated(w->window()->geometry().topLeft());
}

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Too small a screen: the window fits into it, its pages scroll, and the
// control bar with the open switch and the status bar are whole in view.
TEST_F(ScreenFitTest, OnASmallScreenTheWindowFitsAndItsBarsStayInView) {
    // 1920 × 1080 at 200 %, or 1366 × 768 at 150 %.
    QScreen* small = screenNamed("laptop") ? screenNamed("laptop") : screenNamed("small");
    ASSERT_NE(small, nullptr);
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(small);
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();

    const QRect available = small->availableGeometry();
    EXPECT_LT(available.height(), TForm1::kClientHeight);
    EXPECT_TRUE(available.contains(window->frameGeometry())) << text(window->frameGeometry());
    for (const QWidget* bar : {static_cast<QWidget*>(window->controlBar()),
                               static_cast<QWidget*>(window->statusPanels()),
                               static_cast<QWidget*>(window->controlBar()->swc_commopen)}) {
        EXPECT_EQ(onScreen(bar).size(), bar->size()) << bar->objectName().toStdString() << " is cut";
        EXPECT_TRUE(available.contains(onScreen(bar)))
            << bar->objectName().toStdString() << " at " << text(onScreen(bar));
    }
    // The pages keep their design size, a scroll away.
    auto* area = window->findChild<QScrollArea*>("contentArea");
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(area->widget()->height(), TForm1::kClientHeight - 75);
    EXPECT_LE(area->geometry().bottom(), window->controlBar()->geometry().top());
}

TEST_F(ScreenFitTest, WithRoomEnoughTheWindowOpensAtItsDesignSizeInTheMiddle) {
    QScreen* large = screenNamed("large");
    ASSERT_NE(large, nullptr);
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(large);
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(window->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    const QRect available = large->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - available.center().x()), 2);
    auto* area = window->findChild<QScrollArea*>("contentArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // It is not held at that size.
    EXPECT_LT(window->minimumWidth(), TForm1::kClientWidth);
    EXPECT_GT(window->maximumWidth(), available.width());
}

// Made larger, the window gives the room to the chart, the receive pane and
// the flight page; the bars stay at the bottom, as wide as the window.
TEST_F(ScreenFitTest, ALargerWindowGivesTheChartAndThePanesTheRoom) {
    QScreen* large = screenNamed("large");
    ASSERT_NE(large, nullptr);
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(large);
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A hidden page is laid out when it is shown.
    const auto showEveryPage = [this] {
        for (int page = 0; page < 4; ++page) {
            window->pages()->setActivePageIndex(page);
            QCoreApplication::processEvents();
        }
    };
    showEveryPage();
    const QSize chartBefore = window->waveView()->size();
    const QSize paneBefore = window->basicPage()->rx1()->size();
    const int flightBefore = window->flightPage()->height();

    window->resize(1500, 1000);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(1500, 1000));
    showEveryPage();
    const int grownBy = 1000 - TForm1::kClientHeight;
    EXPECT_EQ(window->waveView()->width(), chartBefore.width() + 600);
    EXPECT_EQ(window->waveView()->height(), chartBefore.height() + grownBy);
    EXPECT_EQ(window->waveView()->chart().width(), window->waveView()->width());
    EXPECT_EQ(window->basicPage()->rx1()->width(), paneBefore.width() + 600);
    EXPECT_EQ(window->basicPage()->rx1()->height(), paneBefore.height() + grownBy);
    EXPECT_EQ(window->flightPage()->height(), flightBefore + grownBy);
    EXPECT_EQ(window->controlBar()->width(), 1500);
    EXPECT_EQ(window->statusPanels()->geometry().bottom(), window->height() - 1);
    auto* area = window->findChild<QScrollArea*>("contentArea");
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
}

// Where the operator left the window it opens again, on a screen that still
// exists; on one that is gone it opens in the middle of the primary screen.
TEST_F(ScreenFitTest, ThePlaceAndSizeAreKeptOnAScreenThatStillExists) {
    QScreen* large = screenNamed("large");
    ASSERT_NE(large, nullptr);
    const QRect available = large->availableGeometry();
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(large);
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint corner = available.topLeft() + QPoint(100, 80);
    window->resize(1200, 800);
    window->move(corner);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->close());
    window.reset();

    Settings saved;
    saved.load(settingsFile);
    ASSERT_TRUE(saved.torvex.windowX && saved.torvex.windowWidth);
    EXPECT_EQ(QRect(*saved.torvex.windowX, *saved.torvex.windowY, *saved.torvex.windowWidth,
                    *saved.torvex.windowHeight),
              QRect(corner, QSize(1200, 800)));
    window = std::make_unique<TForm1>(settingsFile);
    window->placeOnScreen(saved.torvex);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->pos(), corner);
    EXPECT_EQ(window->size(), QSize(1200, 800));
    window->close();
    window.reset();

    // A screen no longer attached.
    saved.torvex.windowX = 20000;
    saved.torvex.windowY = 20000;
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(QGuiApplication::primaryScreen());
    window->placeOnScreen(saved.torvex);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(primary.contains(window->frameGeometry())) << text(window->frameGeometry());
}

// A window the operator never moved or resized leaves no trace in the file.
TEST_F(ScreenFitTest, AWindowLeftWhereItOpenedWritesNoPlace) {
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(screenNamed("large"));
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->close());
    Settings saved;
    saved.load(settingsFile);
    EXPECT_FALSE(saved.torvex.windowX);
    EXPECT_FALSE(saved.torvex.windowMaximized);
}

} // namespace
} // namespace torvex::testing

int main(int argc, char** argv) {
    // --scale=1.5 picks the 1366 × 768 screen at 150 %; 200 % otherwise.
    QByteArray scale("2");
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--scale="))
            scale = QByteArray(argv[i]).mid(8);
    qputenv("QT_SCALE_FACTOR", scale);
    const char* screens = scale == "1.5" ? TORVEX_SMALL_SCREENS_FILE : TORVEX_SCREENS_FILE;
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
