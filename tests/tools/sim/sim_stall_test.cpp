// The simulator at the demo's rates on its pseudo-terminal, read by the
// program's port, and a reader that stops reading until the line is full: what
// comes when it reads again is what the line held and then only live frames.
// The demo frame's milliseconds date every frame; the simulator's summaries
// say how many bytes the line took.

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "link/receive_pipeline.h"
#include "serial/qt_serial_port.h"
#include "tests/tools/sim/demo_receive.h"
#include "tests/tools/sim/sim_process.h"
#include "tools/sim/flight_model.h"

namespace torvex::testing {
namespace {

constexpr int kCounterSeries = 3;      // channel 3: the demo frame's counter
constexpr int kMillisecondsSeries = 5; // channel 5: the milliseconds it was made at
constexpr int kGiveUpMs = 60000;
constexpr int kStallMs = 3000; // a closed port in the demo: far longer than the simulator may queue

// One demo frame as it arrived: where its last byte came in the stream the
// port delivered, its number and when the simulator made it.
struct Arrival {
    std::int64_t end;
    int counter;
    std::int64_t madeAtMs;
};

// Every byte goes through the program's receive steps on its own, so each
// frame is known by the byte that completed it.
class DatedReader final : public RxSink {
public:
    explicit DatedReader(ByteSource& port) : m_port(port) { receiveDemoFrame(m_state, m_switches); }

    // Takes everything the port holds now; returns how many bytes that was.
    std::int64_t readNow() {
        const std::int64_t before = m_bytes;
        std::uint8_t buffer[4096];
        while (m_port.bytesWaiting() > 0) {
            const std::size_t n = m_port.read(buffer, sizeof buffer);
            for (std::size_t i = 0; i < n; ++i) {
                ++m_bytes;
                m_pipeline.processBatch(&buffer[i], 1, m_switches);
            }
        }
        return m_bytes - before;
    }

    [[nodiscard]] std::int64_t bytes() const { return m_bytes; }
    [[nodiscard]] const std::vector<Arrival>& arrivals() const { return m_arrivals; }

    void addSample(int series, double, double y) override {
        if (series == kCounterSeries)
            m_counter = static_cast<int>(y);
        if (series == kMillisecondsSeries)
            m_arrivals.push_back({m_bytes, m_counter, static_cast<std::int64_t>(y)});
    }
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}

private:
    ByteSource& m_port;
    LinkState m_state;
    RxSwitches m_switches;
    ReceivePipeline m_pipeline{m_state, *this};
    std::int64_t m_bytes = 0;
    int m_counter = -1;
    std::vector<Arrival> m_arrivals;
};

// The most bytes of frames made before a moment that can still be owed after
// it: the rest of the frame group whose first bytes the line had taken.
std::size_t largestGroupBytes() {
    sim::FlightModel model(1);
    std::size_t largest = std::max(
        {model.flightFrame(0).size(), model.rcFrame(0).size(), model.customFrame(0, 0).size()});
    for (int step = 0; step < 6; ++step) {
        std::size_t group = 0;
        for (const auto& frame : model.debugStep(step))
            group += frame.size();
        largest = std::max(largest, group);
    }
    return largest;
}

TEST(SimStall, AfterALongStallTheReaderGetsWhatTheLineHeldAndThenOnlyLiveFrames) {
    SimProcess sim({"--stats"});
    ASSERT_FALSE(sim.path().isEmpty());
    QtSerialPort port;
    ASSERT_TRUE(port.open({sim.path().toStdString()})) << port.errorText();
    DatedReader reader(port);

    QElapsedTimer guard;
    guard.start();
    while (reader.arrivals().size() < 100 && guard.elapsed() < kGiveUpMs) {
        reader.readNow();
        QThread::msleep(1);
    }
    ASSERT_GE(reader.arrivals().size(), 100u);
    reader.readNow();
    const std::int64_t readBeforeStall = reader.bytes();
    const std::size_t liveFrames = reader.arrivals().size();

    // Nothing read for at least the stall, and on until two summaries a
    // second apart count the same bytes sent: the line is full and refuses.
    QElapsedTimer stall;
    stall.start();
    QJsonObject previous = sim.nextStats();
    QJsonObject last = sim.nextStats();
    while (!last.isEmpty() &&
           (stall.elapsed() < kStallMs ||
            last["bytes_sent"].toInteger() != previous["bytes_sent"].toInteger())) {
        previous = last;
        last = sim.nextStats();
    }
    ASSERT_FALSE(last.isEmpty()) << "the simulator printed no summary";
    const std::int64_t sentBeforeResume = last["bytes_sent"].toInteger();
    // The reader comes back just after this summary: frames made from then
    // on are live.
    const std::int64_t resumedAtMs = std::llround(last["elapsed_s"].toDouble() * 1000);
    // Every byte the line took and the reader had not read waits in the line.
    const std::int64_t lineHeld = sentBeforeResume - readBeforeStall;

    guard.restart();
    while (guard.elapsed() < kGiveUpMs && (reader.arrivals().size() == liveFrames ||
                                           reader.arrivals().back().madeAtMs < resumedAtMs + 500)) {
        reader.readNow();
        QThread::msleep(1);
    }
    ASSERT_GT(reader.arrivals().size(), liveFrames);
    ASSERT_GE(reader.arrivals().back().madeAtMs, resumedAtMs + 500) << "no live frames came";

    // Bytes read after the stall up to the last frame made before it ended.
    std::int64_t staleBytes = 0;
    std::int64_t firstLiveMs = -1;
    for (std::size_t i = liveFrames; i < reader.arrivals().size(); ++i) {
        const Arrival& arrival = reader.arrivals()[i];
        if (arrival.madeAtMs < resumedAtMs)
            staleBytes = arrival.end - readBeforeStall;
        else if (firstLiveMs < 0)
            firstLiveMs = arrival.madeAtMs;
    }
    std::printf("line took %lld bytes while nobody read, %lld bytes of old frames came after it "
                "(read %lld bytes before the stall; %lld sent before reading again at %lld ms; "
                "first live frame made at %lld ms)\n",
                static_cast<long long>(lineHeld), static_cast<long long>(staleBytes),
                static_cast<long long>(readBeforeStall), static_cast<long long>(sentBeforeResume),
                static_cast<long long>(resumedAtMs), static_cast<long long>(firstLiveMs));
    EXPECT_GT(lineHeld, 0);
    EXPECT_LE(staleBytes, lineHeld + static_cast<std::int64_t>(largestGroupBytes()))
        << "frames that waited in the simulator while the line refused came late";

    // Frames were skipped, none took a number, and nothing the line held was
    // lost: the counter runs on without a gap through the stall.
    const QJsonObject summary = sim.terminate();
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_GT(summary["skipped"].toObject()["custom"].toInt(), 0);
    int gaps = 0;
    for (std::size_t i = 1; i < reader.arrivals().size(); ++i)
        if (reader.arrivals()[i].counter != (reader.arrivals()[i - 1].counter + 1) % 65536)
            ++gaps;
    EXPECT_EQ(gaps, 0);
}

} // namespace
} // namespace torvex::testing
