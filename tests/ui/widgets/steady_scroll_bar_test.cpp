// The scroll bar under the wave skips repaints that would draw the same
// picture, and never leaves a stale one: after every step it looks exactly
// like a plain scroll bar in the same state.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <functional>

#include "tests/ui/widgets/paint_counter.h"
#include "ui/widgets/steady_scroll_bar.h"

namespace torvex::testing {
namespace {

class SteadyScrollBarTest : public ::testing::Test {
protected:
    SteadyScrollBarTest() {
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&steady), &plain}) {
            bar->resize(400, 17);
            bar->setPageStep(1);
            bar->setRange(0, 1000);
            bar->setValue(1000);
            bar->show();
        }
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Applies a step to both bars; true when the steady one repainted.
    bool step(const std::function<void(QScrollBar&)>& change) {
        PaintCounter counter(steady);
        change(steady);
        change(plain);
        settle();
        return counter.paints > 0;
    }

    // What the screen shows of a bar, not a fresh rendering of it.
    static QImage onScreen(QScrollBar& bar) {
        return bar.screen()->grabWindow(bar.winId()).toImage();
    }

    void expectSamePicture(const char* when) {
        EXPECT_TRUE(onScreen(steady) == onScreen(plain)) << when;
    }

    SteadyScrollBar steady{Qt::Horizontal};
    QScrollBar plain{Qt::Horizontal};
};

TEST_F(SteadyScrollBarTest, FollowingAGrowingRangeDoesNotRepaint) {
    int repaints = 0;
    for (int tick = 0; tick < 50; ++tick) {
        repaints += step([](QScrollBar& bar) {
            bar.setMaximum(bar.maximum() + 32);
            bar.setValue(bar.maximum());
        });
    }
    EXPECT_EQ(repaints, 0);
    expectSamePicture("after following");
}

TEST_F(SteadyScrollBarTest, EveryVisibleChangeRepaints) {
    struct Change {
        const char* name;
        std::function<void(QScrollBar&)> apply;
    };
    const Change changes[] = {
        {"handle to the middle", [](QScrollBar& bar) { bar.setValue(bar.maximum() / 2); }},
        {"handle one step", [](QScrollBar& bar) { bar.setValue(bar.value() + 1); }},
        {"range shrinks under the handle", [](QScrollBar& bar) { bar.setMaximum(600); }},
        {"to the end", [](QScrollBar& bar) { bar.setValue(bar.maximum()); }},
        {"off the end by one", [](QScrollBar& bar) { bar.setValue(bar.maximum() - 1); }},
        {"to the start", [](QScrollBar& bar) { bar.setValue(0); }},
        {"a wide page", [](QScrollBar& bar) { bar.setPageStep(500); }},
        {"an empty range", [](QScrollBar& bar) { bar.setRange(7, 7); }},
    };
    for (const Change& change : changes) {
        const QImage before = onScreen(steady);
        const bool repainted = step(change.apply);
        expectSamePicture(change.name);
        if (!(onScreen(plain) == before))
            EXPECT_TRUE(repainted) << change.name;
    }
}

} // namespace
} // namespace torvex::testing
