// A minute at line rate with every display on: the simulator paced at 500000
// baud sends flight-status, RC, debug and custom frames, and the window has
// to decode every one of them while it echoes, traces, lists and plots. The
// run prints its figures: frames, the worst lag of the 40 ms tick, the CPU
// time per second of stream and the peak memory.

#include <QElapsedTimer>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/trace_counter.h"
#include "tools/sim/demo_layout.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/editor/radio_group.h"
#include "ui/editor/two_row_tab_control.h"
#include "ui/wave/wave_graph.h"
#include "ui/wave/wave_plot.h"
#include "ui/wave/wave_view.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_round.h"
#include "ui/window/advanced_page.h"

namespace torvex::testing {
namespace {

constexpr int kDemoItems = static_cast<int>(sim::kDemoItemTypes.size());
constexpr int kCounterSeries = 3;
// The simulator is held wherever its pacing has got to, possibly inside a
// frame: that frame's first bytes (or up to four noise bytes, fewer than the
// scanner needs) wait in the staging buffer for the rest.
constexpr int kUnscannedTail = 31;

struct Figures {
    QJsonObject summary;   // the simulator's
    long long rxBytes = 0; // counted by the window
    int flight = 0, rc = 0, custom = 0;
    long long debugBytes = 0; // debug frames leave no trace: what the rest leaves over
    int shownStep = -1;       // the highest step count in the debug sheet's outputs
    int litLed = 0;           // the one LED lit, 0 when none or several
    long long frameBytes = 0; // bytes of every traced frame
    int sumMarks = 0, skipMarks = 0;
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

long peakRssKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class E2eSoak : public E2eTest {
protected:
    // The demo frame as frame 1 and channels 1 … 5, entered in the editor.
    void enterDemoLayout() {
        showPage(kAdvancedPage);
        click(find<QCheckBox>("ckb_framenable"));
        for (int item = 0; item < kDemoItems; ++item) {
            const auto type = static_cast<std::size_t>(sim::kDemoItemTypes[item]);
            chooseText(QStringLiteral("cbb_framedata%1").arg(item + 1).toUtf8().constData(),
                       QString::fromLatin1(kItemTypeNames[type].data(),
                                           static_cast<qsizetype>(kItemTypeNames[type].size())));
        }
        click(find<QPushButton>("btn_saveframeset"));
        FrameChannelEditor* editor = window->advancedPage()->editor();
        auto* tabs = find<TwoRowTabControl>("TabControl_datanum");
        for (int channel = 0; channel < kDemoItems; ++channel) {
            click(tabs->tabButton(channel));
            ASSERT_TRUE(waitFor([&] { return editor->editorChannelIndex() == channel; }));
            click(find<RadioGroup>("rdg_dataaddr")->entry(channel));
        }
        click(tabs->tabButton(kCounterSeries - 1));
        ASSERT_TRUE(waitFor([&] { return editor->editorChannelIndex() == kCounterSeries - 1; }));
        ASSERT_EQ(window->state().channels[kDemoItems - 1].SourceItem, kDemoItems - 1);
    }

    // Every display on, the stream for `seconds`, then the simulator paused
    // until the window has taken all it sent.
    // `stallMs`: halfway through, the window's thread is busy elsewhere for
    // that long, as under a long repaint or a slow disk. The simulator holds
    // a fifth of a second of line time and the pseudo-terminal a few
    // kilobytes; a longer stall makes it skip frames it then never sends.
    Figures soak(int seconds, const QStringList& extra, int stallMs = 0) {
        Figures f;
        QStringList arguments = {"--baud", "500000",  "--flight-hz", "800",        "--custom-hz",
                                 "800",    "--rc-hz", "100",         "--debug-hz", "50"};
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

        // What the simulator wrote before the open is discarded by the open:
        // keep that short by holding it while the port opens.
        startSim(arguments);
        sim->pause();
        openPort();
        showPage(kAdvancedPage);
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
        sim->pause();
        f.streamSeconds = stream.elapsed() / 1000.0;
        f.cpuPerStreamSecond = (cpuSeconds() - cpuStart) / f.streamSeconds;
        const std::size_t lastTick = ticks.size();

        // Drained: nothing new for half a second.
        std::int32_t rx = -1;
        for (int i = 0; i < 100 && rx != window->state().counters.rx; ++i) {
            rx = window->state().counters.rx;
            run(500);
        }
        f.rxBytes = window->state().counters.rx;
        f.peakRssKb = peakRssKb();
        closePort();
        QObject::disconnect(tickWatch);
        f.summary = sim->terminate();

        for (std::size_t i = firstTick + 1; i < lastTick; ++i)
            f.worstLagMs = std::max(
                f.worstLagMs,
                std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
        f.ticks = static_cast<int>(lastTick - firstTick);

        traces.sample();
        traces.finish();
        EXPECT_EQ(traces.lostTracks(), 0);
        f.flight = traces.frames(kFunFlight);
        f.rc = traces.frames(kFunRc);
        f.custom = traces.frames(sim::kDemoFun);
        f.frameBytes = traces.frameBytes();
        f.sumMarks = traces.sumMarks();
        f.skipMarks = traces.skipMarks();
        f.debugBytes = f.rxBytes - f.frameBytes - f.skipMarks - f.sumMarks;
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
        EXPECT_EQ(count, f.custom);
        for (int series = 1; series <= kDemoItems; ++series)
            EXPECT_EQ(window->waveView()->sampleCount(series), count) << series;
        EXPECT_EQ(window->state().wave.next_x, count);
        return f;
    }

    static void report(const char* title, const Figures& f) {
        const QJsonObject sent = f.summary["sent"].toObject();
        std::printf("\n%s\n", title);
        std::printf("  stream            %.1f s, %d ticks\n", f.streamSeconds, f.ticks);
        std::printf("  simulator sent    %d bytes: flight %d, rc %d, debug %d, custom %d, "
                    "bad sums %d, noise bytes %d, skipped %d\n",
                    f.summary["bytes_sent"].toInt(), sent["flight"].toInt(), sent["rc"].toInt(),
                    sent["debug"].toInt(), sent["custom"].toInt(), sent["bad_sum"].toInt(),
                    f.summary["noise_bytes"].toInt(), f.summary["skipped"].toInt());
        std::printf("  window decoded    %lld bytes: flight %d, rc %d, custom %d, debug %lld "
                    "bytes (last step %d); \"-S-\" %d, \"-*-\" %d, counter gaps %d\n",
                    f.rxBytes, f.flight, f.rc, f.custom, f.debugBytes, f.shownStep, f.sumMarks,
                    f.skipMarks, f.counterGaps);
        std::printf("  worst tick lag    %.1f ms (%.2f ticks of 40 ms)\n", f.worstLagMs,
                    f.worstLagMs / 40.0);
        std::printf("  CPU time          %.3f s per second of stream\n", f.cpuPerStreamSecond);
        std::printf("  peak RSS          %.1f MB\n", f.peakRssKb / 1024.0);
        std::fflush(stdout);
    }

    // Frames the simulator wrote before the open, which the open discarded,
    // are the only ones the window may miss: at most what those bytes hold.
    static void expectEveryFrameAfterTheOpen(const Figures& f) {
        const QJsonObject sent = f.summary["sent"].toObject();
        const long long beforeOpen = f.summary["bytes_sent"].toInt() - f.rxBytes;
        EXPECT_GE(beforeOpen, 0);
        EXPECT_LT(beforeOpen, 5000) << "the open came late";
        EXPECT_EQ(f.counterGaps, 0);
        EXPECT_EQ(f.custom, sent["custom"].toInt() - f.firstCounter);
        for (const auto& [name, got, size] :
             {std::tuple{"flight", f.flight, 32}, std::tuple{"rc", f.rc, 22}}) {
            const int missing = sent[name].toInt() - got;
            EXPECT_GE(missing, 0) << name;
            EXPECT_LE(missing, beforeOpen / size + 1) << name;
        }
        // Debug frames are not traced: the bytes left over are theirs, a step
        // (two LED frames of 6 bytes and a number frame of 7) per 19 bytes,
        // and the unscanned tail. The pause may fall inside a step.
        const int steps = sent["debug"].toInt() / 3;
        const int partial = sent["debug"].toInt() % 3;
        const long long debugBytesSent = 19LL * steps + 6 * partial;
        EXPECT_GE(f.debugBytes, 0);
        EXPECT_LE(f.debugBytes, debugBytesSent + kUnscannedTail);
        EXPECT_GE(f.debugBytes, debugBytesSent - beforeOpen - 19);
        // The sheet shows the last step the controller sent: its number
        // output, and the LED it lit (none while the step is half sent).
        EXPECT_EQ(f.shownStep, steps - 1);
        const int expectedLit = partial == 0   ? (steps - 1) % 6 + 1
                                : partial == 1 ? 0
                                               : steps % 6 + 1;
        EXPECT_EQ(f.litLed, expectedLit);
    }
};

TEST_F(E2eSoak, AMinuteAtLineRateLosesNoFrameWithEveryDisplayOn) {
    const Figures f = soak(60, {});
    report("soak: 60 s at 500000 baud, every display on", f);
    expectEveryFrameAfterTheOpen(f);
    EXPECT_EQ(f.sumMarks, 0);
    // A frame cut by the open's discard shows its tail as skipped bytes.
    EXPECT_LT(f.skipMarks, 32);
    // Most of the line was used (the simulator skips frames only when it
    // cannot keep its own pace; those were never sent and are not counted).
    EXPECT_GT(f.rxBytes / f.streamSeconds, 30000);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(E2eSoak, AmongNoiseEveryGoodFrameIsDecodedAndEveryBadSumTraced) {
    const Figures f = soak(20, {"--noise", "100", "--seed", "7"});
    report("soak with noise: 20 s, 100 noise events a second", f);
    expectEveryFrameAfterTheOpen(f);
    const int badSums = f.summary["sent"].toObject()["bad_sum"].toInt();
    EXPECT_GT(badSums, 100);
    // A bad frame sent before the open may be missing; every later one is traced.
    EXPECT_LE(f.sumMarks, badSums);
    const long long beforeOpen = f.summary["bytes_sent"].toInt() - f.rxBytes;
    EXPECT_GE(f.sumMarks, badSums - beforeOpen / 22 - 1);
    // Noise bytes and the 21 bytes after the head of each bad frame are
    // skipped, and so is the tail of a frame whose head the open discarded.
    const long long skippable = f.summary["noise_bytes"].toInt() + 21LL * badSums;
    EXPECT_LE(f.skipMarks, skippable + 31);
    EXPECT_GE(f.skipMarks, skippable - beforeOpen - kUnscannedTail);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(E2eSoak, AStalledWindowCatchesUpWithoutLosingAFrame) {
    const Figures f = soak(8, {}, 200);
    report("soak with a stall: 8 s, the window's thread busy for 200 ms halfway", f);
    expectEveryFrameAfterTheOpen(f);
    EXPECT_EQ(f.summary["skipped"].toInt(), 0) << "the line could not hold the stall";
    EXPECT_GE(f.worstLagMs, 190);
    EXPECT_EQ(f.sumMarks, 0);
    EXPECT_LT(f.skipMarks, 32);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
} // namespace torvex::testing
