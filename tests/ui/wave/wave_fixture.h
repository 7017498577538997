#pragma once
// A shown wave view on a fresh cursor, with a count of the chart's replots.

#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_view.h"

namespace torvex::test {

class WaveFixture : public ::testing::Test {
protected:
    WaveFixture() {
        view.show();
        QObject::connect(&chart, &QCustomPlot::afterReplot, [this] { ++replots; });
        settle();
        replots = 0;
    }

    // Lets queued replots run.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // One refresh tick in which `columns` frames arrived: each adds a sample
    // of `value` to the given series at next_x and moves the cursor on.
    void tick(int columns, double value = 1.0, int series = 1) {
        for (int i = 0; i < columns; ++i)
            view.addSample(series, cursor.next_x++, value);
        view.followStep(cursor.next_x);
    }

    [[nodiscard]] QPoint plotPoint(double fx, double fy) const {
        const QRect area = chart.axisRect()->rect();
        return {area.left() + qRound(area.width() * fx), area.top() + qRound(area.height() * fy)};
    }

    // A right click without a drag on the plot: the chart's menu, open.
    QMenu* openMenu(QPoint at = {}) {
        if (at.isNull())
            at = plotPoint(0.5, 0.5);
        QTest::mouseClick(&chart, Qt::RightButton, {}, at);
        QMenu* menu = view.menu().menu();
        EXPECT_TRUE(menu && menu->isVisible());
        return menu;
    }

    // Clicks the menu's entry `name`, through the submenu `submenu` when given.
    void chooseFromMenu(const char* name, const char* submenu = nullptr) {
        QMenu* menu = openMenu();
        ASSERT_TRUE(menu);
        if (submenu) {
            QMenu* inner = menu->findChild<QMenu*>(QString::fromLatin1(submenu));
            ASSERT_TRUE(inner);
            menu->setActiveAction(inner->menuAction());
            QTest::keyClick(menu, Qt::Key_Right); // opens the submenu at once
            ASSERT_TRUE(QTest::qWaitForWindowExposed(inner));
            menu = inner;
        }
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(action) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
    }

    [[nodiscard]] QCPRange bottom() const { return chart.xAxis->range(); }
    [[nodiscard]] QCPRange left() const { return chart.yAxis->range(); }

    WaveCursor cursor;
    WaveView view{cursor};
    WavePlot& chart = view.chart();
    QScrollBar& scroll = view.scrollBar();
    int replots = 0;
};

inline void expectRange(const QCPRange& range, double lower, double upper) {
    EXPECT_DOUBLE_EQ(range.lower, lower);
    EXPECT_DOUBLE_EQ(range.upper, upper);
}

} // namespace torvex::test
