// The scan's probes beside the window: in order up to the first port that
// opens, the outcomes back on the GUI thread, and a probe that hangs in its
// driver counted as not answering while the event loop runs on.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "serial/background_scan.h"
#include "tests/serial/pty_pair.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

// A driver that holds a probe until the test lets it go.
class HangingDriver {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_released; });
    }
    void release() {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
};

struct ScanResult {
    bool done = false;
    std::vector<ProbeOutcome> outcomes;
    bool onGuiThread = false;
};

void runUntil(const ScanResult& result) {
    for (int i = 0; i < 3000 && !result.done; ++i)
        pumpEvents(10);
}

TEST(BackgroundScanTest, RealProbesStopAtTheFirstPortThatOpens) {
    PtyPair line;
    BackgroundScan scan;
    ScanResult result;
    scan.start({"/nonexistent/ttyA", line.path(), "/nonexistent/ttyB"},
               [&](std::vector<ProbeOutcome> outcomes) {
                   result.outcomes = std::move(outcomes);
                   result.onGuiThread = QThread::currentThread() == qApp->thread();
                   result.done = true;
               });
    EXPECT_TRUE(scan.running());
    runUntil(result);
    ASSERT_TRUE(result.done);
    EXPECT_TRUE(result.onGuiThread);
    EXPECT_FALSE(scan.running());
    ASSERT_EQ(result.outcomes.size(), 2u);
    EXPECT_FALSE(result.outcomes[0].opened);
    EXPECT_EQ(result.outcomes[0].failure, OpenFailure::Missing);
    EXPECT_TRUE(result.outcomes[1].opened);
}

TEST(BackgroundScanTest, AHangingProbeCountsAsNoAnswerAndTheLoopRunsOn) {
    HangingDriver driver;
    constexpr int kLimitMs = 1000;
    BackgroundScan scan(kLimitMs, [&](const std::string& name) {
        if (name == "COM1")
            driver.wait();
        return ProbeOutcome{name == "COM3", OpenFailure::Missing, {}};
    });
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(40);

    ScanResult first;
    scan.start({"COM1", "COM2", "COM3"}, [&](std::vector<ProbeOutcome> outcomes) {
        first.outcomes = std::move(outcomes);
        first.done = true;
    });
    runUntil(first);
    ASSERT_TRUE(first.done);
    EXPECT_GT(ticks, 0); // the window's ticks went on while COM1 hung
    ASSERT_EQ(first.outcomes.size(), 3u);
    EXPECT_FALSE(first.outcomes[0].opened);
    EXPECT_EQ(first.outcomes[0].systemText, BackgroundScan::noAnswerText(kLimitMs));
    EXPECT_TRUE(first.outcomes[2].opened);

    // COM1's probe still hangs: the next scan does not start another on it.
    ScanResult second;
    scan.start({"COM1", "COM3"}, [&](std::vector<ProbeOutcome> outcomes) {
        second.outcomes = std::move(outcomes);
        second.done = true;
    });
    runUntil(second);
    ASSERT_TRUE(second.done);
    ASSERT_EQ(second.outcomes.size(), 2u);
    EXPECT_EQ(second.outcomes[0].systemText, BackgroundScan::noAnswerText(kLimitMs));
    EXPECT_TRUE(second.outcomes[1].opened);

    // Once the driver lets go, COM1 is probed again.
    driver.release();
    ScanResult third;
    for (int i = 0; i < 100 && !third.done; ++i) {
        pumpEvents(20);
        third = {};
        scan.start({"COM1"}, [&](std::vector<ProbeOutcome> outcomes) {
            third.outcomes = std::move(outcomes);
            third.done = true;
        });
        runUntil(third);
        if (third.outcomes.size() == 1 && third.outcomes[0].systemText.empty())
            break;
        third.done = false;
    }
    ASSERT_EQ(third.outcomes.size(), 1u);
    EXPECT_EQ(third.outcomes[0].failure, OpenFailure::Missing);
    EXPECT_TRUE(third.outcomes[0].systemText.empty());
}

} // namespace
} // namespace torvex::testing
