/*
 * Checks when link failures reach the user: repeats within one run of trouble stay quiet, and a
 * successful write or a newly opened session makes the next failure show again.
 */
#include <gtest/gtest.h>

#include "serial/link_alerts.h"
#include "tests/serial/fakes.h"

namespace torvex {
namespace {

using testing::RecordingErrors;

TEST(LinkAlerts, OneMessagePerRunOfFailedWrites) {
    RecordingErrors display;
    LinkAlerts alerts(display);
    for (int i = 0; i < 50; ++i)
        alerts.writeFailed("Input/output error");
    EXPECT_EQ(display.errors.size(), 1u);
    alerts.writeSucceeded();
    alerts.writeFailed("Input/output error");
    alerts.writeFailed("Input/output error");
    EXPECT_EQ(display.errors.size(), 2u);
}

TEST(LinkAlerts, ALostDeviceIsShownOnceEvenAfterAFailedWrite) {
    RecordingErrors display;
    LinkAlerts alerts(display);
    alerts.writeFailed("Input/output error");
    alerts.deviceLost("Input/output error"); // already shown by the write
    EXPECT_EQ(display.errors.size(), 1u);

    // Opening a session forgets what was shown, so the same text counts as new and brings the
    // total to 2.
    alerts.sessionOpened();
    alerts.deviceLost("Input/output error");
    EXPECT_EQ(display.errors.size(), 2u);

    // A loss with another text than the failed write's is news.
    alerts.sessionOpened();
    alerts.writeFailed("The serial line is not taking bytes");
    alerts.deviceLost("Input/output error");
    // The 2 from before, plus the failed write, plus the loss with its different text.
    EXPECT_EQ(display.errors.size(), 4u);
}

} // namespace
} // namespace torvex
