// The window on screens at a scale factor of 2: a 1920 × 1080 laptop screen
// (960 × 540 logical pixels, too small for the window) and a 3840 × 2160 one
// (room enough). A program with a main of its own: the screens and the scale
// are fixed before the application starts.

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "ui/window/screen_fit.h"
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

TEST_F(ScreenFitTest, OnAScreenTooSmallTheWindowShrinksIntoItAndItsContentsScroll) {
    QScreen* laptop = screenNamed("laptop");
    ASSERT_NE(laptop, nullptr);
    ASSERT_DOUBLE_EQ(laptop->devicePixelRatio(), 2.0);
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(laptop);
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const QRect available = laptop->availableGeometry();
    EXPECT_EQ(available.size(), QSize(960, 540));
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    EXPECT_LT(window->height(), TForm1::kClientHeight);
    // The layout is whole, one scroll away: the contents keep the design size.
    auto* area = window->findChild<QScrollArea*>("contentArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget()->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // The user may make it larger again, up to the design size.
    EXPECT_EQ(window->maximumSize(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    EXPECT_LT(window->minimumHeight(), window->maximumHeight());
}

TEST_F(ScreenFitTest, WithRoomEnoughTheWindowKeepsItsFixedDesignSizeInTheMiddle) {
    QScreen* large = screenNamed("large");
    ASSERT_NE(large, nullptr);
    window = std::make_unique<TForm1>(settingsFile);
    window->setScreen(large);
    window->placeOnScreen();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(window->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QRect available = large->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - available.center().x()), 2);
    auto* area = window->findChild<QScrollArea*>("contentArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace torvex::testing

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TORVEX_SCREENS_FILE);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
