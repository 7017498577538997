// The status bar says that reception cannot keep up once for each run of it:
// the run's first tick says it, later ticks of the run keep it up over what
// other parts write into the panel, and it stays a few seconds after a run
// that ended at once.

#include <gtest/gtest.h>

#include "ui/window/receive_backlog_notice.h"
#include "ui/window/status_bar.h"

namespace torvex::testing {
namespace {

constexpr std::uint64_t kHeld = 16'777'216;

struct NoticeRig {
    StatusPanels bar;
    ReceiveBacklogNotice notice{bar};

    // One tick: another part writes the panel first, as the capture status does.
    QString tick(std::uint64_t heldBack) {
        bar.setPanelText(StatusPanels::kHint, QStringLiteral("other"));
        notice.afterTick(heldBack);
        return bar.panelText(StatusPanels::kHint);
    }
};

TEST(ReceiveBacklogNotice, SaysOncePerRunHowMuchWaitsAndStaysWhileTheRunLasts) {
    NoticeRig rig;
    EXPECT_EQ(rig.tick(0), "other");
    EXPECT_EQ(rig.tick(kHeld), QString::fromUtf8("接收跟不上：16.8 MB 待处理"));
    EXPECT_TRUE(rig.bar.panelToolTip(StatusPanels::kHint).contains("16.8 MB"));
    for (int i = 0; i < 2 * ReceiveBacklogNotice::kLeastTicks; ++i)
        ASSERT_TRUE(rig.tick(kHeld - 1000 * i).startsWith(QString::fromUtf8("接收跟不上"))) << i;
    EXPECT_EQ(rig.notice.timesSaid(), 1);

    EXPECT_EQ(rig.tick(0), "other"); // caught up after more than the least time
    rig.tick(5'000'000);
    EXPECT_EQ(rig.notice.timesSaid(), 2);
}

TEST(ReceiveBacklogNotice, AShortRunStaysLongEnoughToBeRead) {
    NoticeRig rig;
    rig.tick(kHeld);
    int shown = 1;
    while (shown < 10 * ReceiveBacklogNotice::kLeastTicks && rig.tick(0) != "other")
        ++shown;
    EXPECT_EQ(shown, ReceiveBacklogNotice::kLeastTicks);
    EXPECT_EQ(rig.notice.timesSaid(), 1);
}

} // namespace
} // namespace torvex::testing
