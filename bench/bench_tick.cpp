// The whole 40 ms tick of the window at full line rate: 2000 bytes of
// flight-status frames taken from the port, decoded, plotted on twelve
// series, the refresh of panes, status bar and flight instruments, and the
// repaint that follows — in an offscreen window of the real program; once
// more with the link recorded to a file; and 2000 bytes of printed lines
// (eight named values a line) read as text lines with every display on.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "link/frames.h"
#include "serial/serial_port.h"
#include "ui/capture/capture_controls.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/advanced_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/main_window.h"
#include "ui/window/side_tabs.h"
#include "ui/window/text_lines_control.h"

namespace {

using namespace torvex;

// Not a multiple of the 32-byte flight frame: 2000 / 32 = 62.5, so a tick can end halfway through
// a frame, and the rest arrives with the next tick's read.
constexpr std::size_t kTickBytes = 2000;

// A port that always holds one tick's worth of a flight-status stream.
class StreamPort final : public SerialPort {
public:
    // Builds the whole stream up front, so reading during a timed tick costs only a copy. The flag
    // picks printed lines instead of binary frames; a port carries one kind or the other.
    explicit StreamPort(bool printed = false) {
        if (printed) {
            printLines();
            return;
        }
        // Appends whole frames until at least 65536 bytes are held, so the jump from the end back
        // to the start falls on a frame boundary.
        for (int n = 0; m_stream.size() < (1u << 16); ++n) {
            std::vector<std::uint8_t> data;
            // Thirteen 16-bit values that differ between fields and change from frame to frame,
            // each within 0 to 3999. For n = 1, i = 8 the sum is 37 + 4000, which wraps to 37.
            for (int i = 0; i < 13; ++i)
                appendBigEndian16(data, static_cast<std::uint16_t>((n * 37 + i * 500) % 4000));
            // Two single bytes bring the payload to 13 * 2 + 2 = 28 bytes.
            data.push_back(0);
            data.push_back(0);
            const auto frame = buildFrame(kFunFlight, data);
            m_stream.insert(m_stream.end(), frame.begin(), frame.end());
        }
    }
    bool isOpen() const override { return true; }
    // The figure doesn't fall as bytes are read, so a caller can't drain this port by reading
    // until nothing waits.
    std::int64_t bytesWaiting() override { return kTickBytes; }
    // Fills the whole request, even beyond the waiting count, and resumes where the last read
    // stopped. The modulo needs a non-empty stream, which both ways of building it ensure.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            buffer[i] = m_stream[m_at];
            m_at = (m_at + 1) % m_stream.size();
        }
        return count;
    }
    bool open(const PortSettings&) override { return true; }
    void close() override {}
    // Reports success but drops the data, so sending costs next to nothing and never fails here.
    WriteResult write(std::span<const std::uint8_t>) override { return WriteResult::Queued; }
    WriteResult writeLatest(std::span<const std::uint8_t>) override { return WriteResult::Queued; }
    std::uint64_t takeBytesSent() override { return 0; }
    std::string errorText() const override { return {}; }
    bool deviceLost() const override { return false; }

private:
    // "roll:12.345 pitch:-3.210 …", eight named values a line, as a firmware prints them.
    void printLines() {
        static const char* const kNames[] = {"roll", "pitch", "yaw", "gx",
                                             "gy",   "gz",    "thr", "vbat"};
        for (int n = 0; m_stream.size() < (1u << 16); ++n) {
            std::string line;
            for (int i = 0; i < 8; ++i) {
                char field[40];
                // Values run from -250.000 to about 321.286. In the first line, roll is 0 / 7 -
                // 250 = -250.000 and pitch is 500 / 7 - 250 = -178.571. The space goes before each
                // field but the first, so a line has none at its end.
                std::snprintf(field, sizeof field, "%s%s:%.3f", i ? " " : "", kNames[i],
                              ((n * 37 + i * 500) % 4000) / 7.0 - 250);
                line += field;
            }
            // Completes a line of roughly 100 bytes, so one tick brings about 20 lines.
            line += "\r\n";
            m_stream.insert(m_stream.end(), line.begin(), line.end());
        }
    }

    std::vector<std::uint8_t> m_stream;
    std::size_t m_at = 0;
};

// Refuses every port name, so the serial devices of the machine running the benchmark don't affect
// the window.
class NoPorts final : public PortProber {
public:
    bool canOpen(const std::string&) override { return false; }
};

// Builds a fresh window on each call and sets it up before the timed loop, so neither construction
// nor the first layout counts towards the tick.
void runTick(benchmark::State& state, bool allDisplays, int page, bool record = false) {
    const auto settings = std::filesystem::temp_directory_path() / "torvex_bench_tick.ini";
    // A settings file left by an interrupted run would otherwise still be there when the window is
    // given this path.
    std::filesystem::remove(settings);
    TForm1 window(settings, nullptr, std::make_unique<StreamPort>(), std::make_unique<NoPorts>());
    window.show();
    QApplication::processEvents();
    ControlBar* bar = window.controlBar();
    bar->swc_rx2->setActive(true);
    bar->swc_flywaveshow->setActive(true);
    if (allDisplays) {
        bar->swc_rxtx1->setActive(true);
        bar->swc_rxshow->setActive(true);
    }
    for (int series = 1; series <= 12; ++series)
        window.waveView()->setSeriesVisible(series, true);
    window.pages()->setActivePageIndex(page);
    const auto recording = std::filesystem::temp_directory_path() / "torvex_bench_tick.tvcap";
    if (record && !window.capture()->startRecording(recording))
        state.SkipWithError("cannot record");
    // Works off the events raised by the switches and the page change, so the first timed tick
    // doesn't pay for them.
    QApplication::processEvents();
    for (auto _ : state) {
        // Called directly, so iterations follow one another without waiting out the 40 ms.
        window.iThreadTimers1Timer8();
        QApplication::processEvents(); // the repaint the tick asked for
    }
    // The end value, not a rate: it grows with the number of iterations.
    state.counters["next_x"] = window.state().wave.next_x;
    if (record) {
        // The recording is stopped before its size is read and the file removed.
        window.capture()->stopRecording();
        state.counters["file_MB"] =
            static_cast<double>(std::filesystem::file_size(recording)) / (1024 * 1024);
        std::filesystem::remove(recording);
    }
    std::filesystem::remove(settings);
}

// Text lines with every display on: hex echo, the frame scanner's traces of
// the same bytes, the data pane (advanced page) or the eight curves (wave page).
void runTextLinesTick(benchmark::State& state, int page) {
    const auto settings = std::filesystem::temp_directory_path() / "torvex_bench_tick_text.ini";
    std::filesystem::remove(settings);
    // The true argument selects the port's printed lines.
    TForm1 window(settings, nullptr, std::make_unique<StreamPort>(true),
                  std::make_unique<NoPorts>());
    window.show();
    QApplication::processEvents();
    ControlBar* bar = window.controlBar();
    window.textLines()->setOn(true);
    bar->swc_rx2->setActive(true);
    bar->swc_waveshow->setActive(true);
    bar->swc_rxtx1->setActive(true);
    bar->swc_rxshow->setActive(true);
    // Looked up by object name, so this string must match the name the editor gives the switch.
    window.advancedPage()->editor()->findChild<SwitchLed*>("swc_datashow")->setActive(true);
    // Eight curves, one for each named value in a printed line.
    for (int series = 1; series <= 8; ++series)
        window.waveView()->setSeriesVisible(series, true);
    window.pages()->setActivePageIndex(page);
    QApplication::processEvents();
    for (auto _ : state) {
        window.iThreadTimers1Timer8();
        QApplication::processEvents();
    }
    state.counters["next_x"] = window.state().wave.next_x;
    // A total over the run, showing that the printed text really was read as lines.
    state.counters["lines"] = static_cast<double>(window.pipeline().textLines().counts().lines);
    std::filesystem::remove(settings);
}

void BM_TickTextLinesAllDisplaysOnWavePage(benchmark::State& s) {
    runTextLinesTick(s, 2);
}
void BM_TickTextLinesAllDisplaysOnAdvancedPage(benchmark::State& s) {
    runTextLinesTick(s, 1);
}

// Leaves the two receive display switches as the window set them, for comparison with the
// all-displays run on the same page.
void BM_TickFlightWaveOnWavePage(benchmark::State& s) {
    runTick(s, false, 2);
}
void BM_TickAllDisplaysOnWavePage(benchmark::State& s) {
    runTick(s, true, 2);
}
void BM_TickAllDisplaysOnBasicPage(benchmark::State& s) {
    runTick(s, true, 0);
}
void BM_TickAllDisplaysOnFlightPage(benchmark::State& s) {
    runTick(s, true, 3);
}
void BM_TickAllDisplaysOnWavePageRecording(benchmark::State& s) {
    runTick(s, true, 2, true);
}

} // namespace

// Each benchmark is timed for at least three seconds, so that single slow ticks weigh less in the
// mean.
BENCHMARK(BM_TickFlightWaveOnWavePage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TickAllDisplaysOnWavePage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TickAllDisplaysOnBasicPage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TickAllDisplaysOnFlightPage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TickAllDisplaysOnWavePageRecording)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TickTextLinesAllDisplaysOnWavePage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TickTextLinesAllDisplaysOnAdvancedPage)->Unit(benchmark::kMillisecond)->MinTime(3);
