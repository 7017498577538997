// A minute at line rate with every display on: the simulator paced at 500000
// baud sends flight-status, RC, debug and custom frames, and the window has
// to decode every one of them while it echoes, traces, lists and plots. The
// simulator is held while the port opens and again at the end, so its counts
// at the second hold are exactly what the line carried to the window; frames
// it skipped because it could not keep its own pace were never sent and are
// no loss of the window. The run prints its figures: frames, the line rate,
// the worst lag of the 40 ms tick, the CPU time per second of stream and the
// peak memory.

#include <QElapsedTimer>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/trace_counter.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_round.h"

namespace torvex::testing {
namespace {

// A hold ends the line after a whole frame (a whole debug step); only noise
// bytes at the very end, fewer than the five the scanner waits for, may
// stay in the staging buffer.
constexpr int kMostUnscannedNoise = 4;
constexpr int kDebugStepBytes = 19; // two LED frames of 6 bytes and a number frame of 7

struct Figures {
    QJsonObject atOpen;     // the simulator's counts while the port opened
    QJsonObject summary;    // the simulator's counts at the end of the stream
    long long rxAtOpen = 0; // counted by the window when the stream began
    long long rxBytes = 0;  // counted by the window from then on
    int flight = 0, rc = 0, custom = 0;
    long long debugBytes = 0; // debug frames leave no trace: what the rest leaves over
    long long linger = 0;     // of those, bytes beyond whole debug steps: noise not yet scanned
    int shownStep = -1;       // the highest step count in the debug sheet's outputs
    int litLed = 0;           // the one LED lit, 0 when none or several
    long long frameBytes = 0; // bytes of every traced frame
    int sumMarks = 0, skipMarks = 0;
    int customTraced = 0;
    // Ticks after which the trace pane had lost the text the counting had
    // reached: one tick brought more traces than the pane holds (a tick
    // held up for a second or more on a busy machine). The trace counts are
    // then short; the wave's samples still count every custom frame.
    int lostTracks = 0;
    int counterGaps = 0;
    int firstCounter = 0;
    double streamSeconds = 0;
    double worstLagMs = 0;
    double cpuPerStreamSecond = 0;
    long peakRssKb = 0;
    int ticks = 0;
};

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long long bytesSent(const QJsonObject& summary) {
    return summary["bytes_sent"].toInteger();
}

// Frames of a kind (bytes for "noise_bytes") the simulator wrote between
// the open and the end of the stream, or skipped when `what` is "skipped".
long long sent(const Figures& f, const char* kind, const char* what = "sent") {
    return f.summary[what].toObject()[kind].toInteger() -
           f.atOpen[what].toObject()[kind].toInteger();
}

long peakRssKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class E2eSoak : public E2eTest {
protected:
    // Every display on, the stream for `seconds`, then the simulator held
    // until the window has counted every byte it wrote.
    // `stallMs`: halfway through, the window's thread is busy elsewhere for
    // that long, as under a long repaint or a slow disk.
    Figures soak(int seconds, const QStringList& extra, int stallMs = 0) {
        Figures f;
        QStringList arguments = {"--baud",  "500000", "--flight-hz", "800", "--custom-hz", "800",
                                 "--rc-hz", "100",    "--debug-hz",  "50",  "--start-held"};
        arguments << extra;
        open();
        enterDemoLayout();
        for (const char* name : {"swc_datashow", "swc_fixframeshow"})
            setSwitch(name, true);
        for (const char* name : {"swc_rxtx1", "swc_rx2", "swc_rxshow", "swc_waveshow"})
            setSwitch(name, true);
        TraceCounter traces(find<TextPane>("RichEdit_rx2"));

        std::vector<std::chrono::steady_clock::time_point> ticks;
        ticks.reserve(static_cast<std::size_t>(seconds) * 30 + 1000);
        const QMetaObject::Connection tickWatch = QObject::connect(
            &window->timers(), &ThreadTimers::timeout, window.get(), [&](int timer) {
                if (timer == kTimerTick) {
                    ticks.push_back(std::chrono::steady_clock::now());
                    traces.sample();
                }
            });

        // The simulator writes nothing until the port is open; what it had
        // written before (nothing) the open would discard.
        startSim(arguments);
        f.atOpen = sim->hold();
        EXPECT_FALSE(f.atOpen.isEmpty()) << "the simulator did not report its hold";
        openPort();
        showPage(kAdvancedPage);
        run(100);
        f.rxAtOpen = window->state().counters.rx;
        const double cpuStart = cpuSeconds();
        QElapsedTimer stream;
        stream.start();
        const std::size_t firstTick = ticks.size();
        sim->resume();
        if (stallMs > 0) {
            run(seconds * 500);
            std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
            run(seconds * 500);
        } else {
            run(seconds * 1000);
        }
        f.summary = sim->hold();
        EXPECT_FALSE(f.summary.isEmpty()) << "the simulator did not report its hold";
        f.streamSeconds = stream.elapsed() / 1000.0;
        f.cpuPerStreamSecond = (cpuSeconds() - cpuStart) / f.streamSeconds;
        const std::size_t lastTick = ticks.size();

        // Drained: the window has counted every byte written since the open.
        const long long written = bytesSent(f.summary) - bytesSent(f.atOpen);
        const auto rxSinceOpen = [&] { return window->state().counters.rx - f.rxAtOpen; };
        EXPECT_TRUE(waitFor([&] { return rxSinceOpen() >= written; }, 60000));
        run(100); // and nothing more comes
        f.rxBytes = rxSinceOpen();
        f.peakRssKb = peakRssKb();
        closePort();
        QObject::disconnect(tickWatch);
        sim->terminate();

        for (std::size_t i = firstTick + 1; i < lastTick; ++i)
            f.worstLagMs = std::max(
                f.worstLagMs,
                std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
        f.ticks = static_cast<int>(lastTick - firstTick);

        traces.sample();
        traces.finish();
        f.lostTracks = traces.lostTracks();
        f.flight = traces.frames(kFunFlight);
        f.rc = traces.frames(kFunRc);
        f.customTraced = traces.frames(sim::kDemoFun);
        f.frameBytes = traces.frameBytes();
        f.sumMarks = traces.sumMarks();
        f.skipMarks = traces.skipMarks();
        f.debugBytes = f.rxBytes - f.frameBytes - f.skipMarks - f.sumMarks;
        f.linger = f.debugBytes - kDebugStepBytes * (sent(f, "debug") / 3);
        int lit = 0;
        for (int i = 1; i <= 6; ++i) {
            f.shownStep = std::max(f.shownStep, window->controlBar()->debugNumber(i)->value());
            if (window->controlBar()->debugLed(i)->isActive())
                f.litLed = lit++ == 0 ? i : 0;
        }

        const WaveGraph* counter = window->waveView()->chart().series(kCounterSeries);
        const int count = counter->sampleCount();
        f.firstCounter = count > 0 ? static_cast<int>(counter->sample(0).value) : -1;
        for (int i = 1; i < count; ++i) {
            const int previous = static_cast<int>(counter->sample(i - 1).value);
            if (static_cast<int>(counter->sample(i).value) != (previous + 1) % 65536)
                ++f.counterGaps;
        }
        f.custom = count;
        for (int series = 1; series <= kDemoItems; ++series)
            EXPECT_EQ(window->waveView()->sampleCount(series), count) << series;
        EXPECT_EQ(window->state().wave.next_x, count);
        return f;
    }

    static void report(const char* title, const Figures& f) {
        std::printf("\n%s\n", title);
        std::printf("  stream            %.1f s, %d ticks, %.0f bytes a second\n", f.streamSeconds,
                    f.ticks, f.rxBytes / f.streamSeconds);
        std::printf("  before the open   %lld bytes written, %lld counted by the window\n",
                    bytesSent(f.atOpen), f.rxAtOpen);
        std::printf(
            "  simulator sent    %lld bytes: flight %lld, rc %lld, debug %lld, custom %lld, "
            "bad sums %lld, noise bytes %lld\n",
            bytesSent(f.summary) - bytesSent(f.atOpen), sent(f, "flight"), sent(f, "rc"),
            sent(f, "debug"), sent(f, "custom"), sent(f, "bad_sum"), sent(f, "noise_bytes"));
        std::printf("  simulator skipped flight %lld, rc %lld, debug %lld, custom %lld, bad sums "
                    "%lld, noise bytes %lld\n",
                    sent(f, "flight", "skipped"), sent(f, "rc", "skipped"),
                    sent(f, "debug", "skipped"), sent(f, "custom", "skipped"),
                    sent(f, "bad_sum", "skipped"), sent(f, "noise_bytes", "skipped"));
        std::printf(
            "  window decoded    %lld bytes: flight %d, rc %d, custom %d (%d wave samples), "
            "debug %lld bytes (last step %d); \"-S-\" %d, \"-*-\" %d, counter gaps %d\n",
            f.rxBytes, f.flight, f.rc, f.customTraced, f.custom, f.debugBytes, f.shownStep,
            f.sumMarks, f.skipMarks, f.counterGaps);
        std::printf("  worst tick lag    %.1f ms (%.2f ticks of 40 ms)\n", f.worstLagMs,
                    f.worstLagMs / 40.0);
        std::printf("  CPU time          %.3f s per second of stream\n", f.cpuPerStreamSecond);
        std::printf("  peak RSS          %.1f MB\n", f.peakRssKb / 1024.0);
        std::fflush(stdout);
    }

    // Nothing was written before the open, and every frame written after it
    // was decoded, each once: the counts agree exactly.
    static void expectEveryFrameSentDecoded(const Figures& f) {
        EXPECT_EQ(bytesSent(f.atOpen), 0);
        EXPECT_EQ(f.rxAtOpen, 0);
        EXPECT_EQ(f.rxBytes, bytesSent(f.summary) - bytesSent(f.atOpen));
        // Skipped frames took no number: the counter runs on without a gap
        // through one wave sample per custom frame sent.
        EXPECT_EQ(f.custom, sent(f, "custom"));
        EXPECT_EQ(f.counterGaps, 0);
        EXPECT_EQ(f.firstCounter, f.atOpen["sent"].toObject()["custom"].toInt());
        // The sheet shows the last step sent: its number output, and the LED it lit.
        const long long steps = f.summary["sent"].toObject()["debug"].toInteger() / 3;
        EXPECT_EQ(sent(f, "debug") % 3, 0);
        EXPECT_EQ(f.shownStep, steps - 1);
        EXPECT_EQ(f.litLed, (steps - 1) % 6 + 1);
        if (f.lostTracks > 0) {
            std::printf("  (the trace pane overflowed within a tick %d times: the trace counts "
                        "are not checked)\n",
                        f.lostTracks);
            return;
        }
        EXPECT_EQ(f.flight, sent(f, "flight"));
        EXPECT_EQ(f.rc, sent(f, "rc"));
        EXPECT_EQ(f.customTraced, sent(f, "custom"));
        EXPECT_EQ(f.sumMarks, sent(f, "bad_sum"));
        // Debug frames are not traced: the bytes left over are theirs, whole
        // steps, and at most a few noise bytes not scanned yet.
        EXPECT_GE(f.linger, 0);
        EXPECT_LE(f.linger, sent(f, "noise_bytes") > 0 ? kMostUnscannedNoise : 0);
        // Noise bytes and the 21 bytes after the head of each bad frame are
        // skipped by the scanner, but for the few it has not scanned yet.
        EXPECT_EQ(f.skipMarks + f.linger, sent(f, "noise_bytes") + 21 * sent(f, "bad_sum"));
    }
};

TEST_F(E2eSoak, AMinuteAtLineRateLosesNoFrameWithEveryDisplayOn) {
    const Figures f = soak(60, {});
    report("soak: 60 s at 500000 baud, every display on", f);
    expectEveryFrameSentDecoded(f);
    EXPECT_EQ(f.sumMarks, 0);
    EXPECT_EQ(f.skipMarks, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(E2eSoak, AmongNoiseEveryGoodFrameIsDecodedAndEveryBadSumTraced) {
    const Figures f = soak(20, {"--noise", "100", "--seed", "7"});
    report("soak with noise: 20 s, 100 noise events a second", f);
    expectEveryFrameSentDecoded(f);
    EXPECT_GT(sent(f, "bad_sum"), 0);
    EXPECT_GT(sent(f, "noise_bytes"), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(E2eSoak, AStalledWindowCatchesUpWithoutLosingAFrame) {
    // A simulator that sends late instead of skipping: every frame due in the
    // stall waits in the line or the simulator and reaches the window late.
    const Figures f = soak(8, {"--send-late"}, 200);
    report("soak with a stall: 8 s, the window's thread busy for 200 ms halfway", f);
    expectEveryFrameSentDecoded(f);
    for (const char* kind : {"flight", "rc", "debug", "custom"})
        EXPECT_EQ(sent(f, kind, "skipped"), 0) << kind;
    EXPECT_EQ(f.sumMarks, 0);
    EXPECT_EQ(f.skipMarks, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
} // namespace torvex::testing
