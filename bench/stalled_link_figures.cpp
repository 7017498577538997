// Figures of the write path against a far end that stops reading, on a
// pseudo-terminal with the real port adapter: what the writer counted
// against what arrived, the runs of failures, how long the writer was held,
// and how many control frames arrive at once when the line moves again.
// Prints figures; asserts nothing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "serial/control_tick.h"
#include "serial/counted_write.h"
#include "serial/link_alerts.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty_pair.h"

namespace {

using namespace torvex;
using Clock = std::chrono::steady_clock;

struct CountingDisplay final : ErrorDisplay {
    void showError(const std::string&) override { ++messages; }
    int messages = 0;
};

struct Writer {
    std::int64_t writes = 0;
    std::int64_t taken = 0;
    std::int64_t refused = 0;
    std::int64_t heldNs = 0;
    std::int64_t longestNs = 0;
    std::vector<std::int64_t> each;

    // Picks the upper middle of the samples: the third smallest of four, and also of five.
    // nth_element shuffles `each`, so the order of the writes is lost once this has run.
    [[nodiscard]] double medianUs() {
        if (each.empty())
            return 0;
        std::nth_element(each.begin(), each.begin() + static_cast<long>(each.size() / 2),
                         each.end());
        return each[each.size() / 2] / 1e3;
    }

    // The clock covers the call alone; the push into `each` comes after it, so a growing vector is
    // not charged to the writer. `write` returns true when the bytes were taken.
    template <typename Write> void run(Write write) {
        const auto start = Clock::now();
        const bool ok = write();
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
        ++writes;
        (ok ? taken : refused) += 1;
        heldNs += ns.count();
        longestNs = std::max<std::int64_t>(longestNs, ns.count());
        each.push_back(ns.count());
    }
};

// Keeps the event loop turning, since a QTimer fires only while events are processed; a plain
// sleep would stop the writes. The time is looked at between rounds, so a run can end a little
// late.
void runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The far end reads until the port has nothing left for it.
std::vector<std::uint8_t> drain(testing::PtyPair& pty, QtSerialPort& port, LinkCounters& counters) {
    std::vector<std::uint8_t> got;
    // `idle` counts empty reads in a row, and any arriving byte sets it back to 0. With the 5 ms
    // sleep, 100 of them give up after at least half a second of silence, even when bytes are
    // still missing.
    for (int idle = 0; idle < 100;) {
        QCoreApplication::processEvents();
        countSent(port, counters);
        const auto chunk = pty.readMasterNow();
        got.insert(got.end(), chunk.begin(), chunk.end());
        // An empty queue alone is not the end: bytes that left the port can still be on their way
        // through the pseudo-terminal, so what arrived is also held against what was counted as
        // sent.
        if (port.bytesQueued() == 0 && got.size() >= static_cast<std::size_t>(counters.tx))
            break;
        idle = chunk.empty() ? idle + 1 : 0;
        if (chunk.empty())
            QThread::msleep(5);
    }
    return got;
}

void slotFlood(int seconds) {
    testing::PtyPair pty;
    QtSerialPort port;
    PortSettings settings;
    settings.name = pty.path();
    if (!port.open(settings)) {
        std::printf("cannot open %s\n", pty.path().c_str());
        return;
    }
    CountingDisplay display;
    LinkAlerts alerts(display);
    LinkCounters counters;
    Writer writer;
    const std::vector<std::uint8_t> text(400, 'x');
    // Declared after everything its slot captures by reference, so it is destroyed first.
    QTimer every;
    every.setTimerType(Qt::PreciseTimer);
    QObject::connect(&every, &QTimer::timeout, [&] {
        // The slot runs inside the event loop, so a write that blocks holds up the following ticks
        // too.
        writer.run([&] { return sendCounted(port, text, counters, alerts); });
    });
    every.start(1);
    runFor(seconds * 1000);
    every.stop();
    countSent(port, counters);
    // Read before the drain, as drain() goes on counting into the same counters.
    const std::int32_t txAtStall = counters.tx;
    const auto got = drain(pty, port, counters);
    std::printf(
        "400 bytes every 1 ms for %d s into a far end that reads nothing, then reads again\n",
        seconds);
    std::printf("  writes %lld: taken %lld, refused at once %lld\n",
                static_cast<long long>(writer.writes), static_cast<long long>(writer.taken),
                static_cast<long long>(writer.refused));
    std::printf("  TX while stalled %d, TX in the end %d, bytes the far end got %zu\n", txAtStall,
                counters.tx, got.size());
    std::printf("  messages (failure runs) %d\n", display.messages);
    std::printf("  writer held in all %.1f ms; one write: median %.1f us, longest %.3f ms\n",
                writer.heldNs / 1e6, writer.medianUs(), writer.longestNs / 1e6);
}

// Unlike in slotFlood, the timer keeps running through the first drain, so the burst can hold
// frames that waited and frames that ticks add meanwhile.
void controlStall(int stallSeconds) {
    testing::PtyPair pty;
    QtSerialPort port;
    PortSettings settings;
    settings.name = pty.path();
    if (!port.open(settings))
        return;
    LinkCounters counters;
    Writer writer;
    int tick = 0;
    int replaced = 0;
    int failureRuns = 0;
    bool inRun = false;
    QTimer every;
    every.setTimerType(Qt::PreciseTimer);
    QObject::connect(&every, &QTimer::timeout, [&] {
        // The tick's number travels in throttle and AUX1.
        const RcChannels c{1000 + tick % 1000, 1500, 1500, 1500, {tick / 1000, 0, 0, 0, 0}};
        const ControlFrame frame = buildControlFrame(c);
        WriteResult result = WriteResult::Queued;
        writer.run([&] {
            result = port.writeLatest(frame);
            return result != WriteResult::Refused;
        });
        countSent(port, counters);
        replaced += result == WriteResult::Replaced;
        // Only the step into a run is counted: Queued, Replaced, Refused, Queued, Replaced gives
        // two runs. A result other than these three leaves the run as it is.
        if (result == WriteResult::Replaced || result == WriteResult::Refused) {
            failureRuns += !inRun;
            inRun = true;
        } else if (result == WriteResult::Queued) {
            inRun = false;
        }
        ++tick;
    });
    every.start(20);
    runFor(stallSeconds * 1000);
    // Copied now because `tick` keeps growing during the drain. Ticks count from 0, so the last
    // one of the stall is one less than this.
    const int ticksInStall = tick;
    // The far end reads again while the ticks go on.
    const auto burst = drain(pty, port, counters);
    // Both values are two bytes, high byte first: AUX1 2 and throttle 1345 give 2 * 1000 + 345 =
    // 2345.
    const auto tickOf = [](const std::uint8_t* f) {
        return (f[11] << 8 | f[12]) * 1000 + ((f[3] << 8 | f[4]) - 1000);
    };
    const std::size_t burstFrames = burst.size() / kControlFrameSize;
    std::vector<int> ticks;
    for (std::size_t i = 0; i < burstFrames; ++i)
        ticks.push_back(tickOf(burst.data() + i * kControlFrameSize));
    int gaps = 0;
    // Ticks 5, 6, 9, 10 count as one jump, however many are missing in between.
    for (std::size_t i = 1; i < ticks.size(); ++i)
        gaps += ticks[i] != ticks[i - 1] + 1;
    runFor(1000);
    every.stop();
    const auto after = drain(pty, port, counters);
    std::printf("control frames at 50 Hz, far end reads nothing for %d s, then reads again\n",
                stallSeconds);
    std::printf("  ticks during the stall %d; frames that replaced a waiting one %d; failure "
                "runs %d\n",
                ticksInStall, replaced, failureRuns);
    if (!ticks.empty()) {
        std::printf("  arriving at once when the far end reads: %zu frames (%zu bytes), ticks %d "
                    "... %d with %d jump(s); the last is tick %d of %d\n",
                    burstFrames, burst.size(), ticks.front(),
                    ticks[ticks.size() > 1 ? ticks.size() - 2 : 0], gaps, ticks.back(),
                    ticksInStall);
    }
    std::printf("  frames in the next second %zu; TX %d, bytes received %zu\n",
                after.size() / kControlFrameSize, counters.tx, burst.size() + after.size());
    std::printf("  writer held in all %.1f ms; one write: median %.1f us, longest %.3f ms\n",
                writer.heldNs / 1e6, writer.medianUs(), writer.longestNs / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max lifts that and anything lower to 1 second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    slotFlood(seconds);
    controlStall(argc > 2 ? std::max(1, std::atoi(argv[2])) : 15);
    return 0;
}
