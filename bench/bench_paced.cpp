// The window at rates far above the serial line's: the real main window, its
// receive pipeline and the wave page with five curves of 1500 samples, on a
// pseudo-terminal fed by a writer in a process of its own. Paced, the writer
// offers whole 15-byte frames of five Int16 channels every millisecond at the
// chosen rate and counts the writes the system refuses (a write it takes only
// part of, or nothing of; the rest is dropped, as a device with its own clock
// would); unpaced, it writes as fast as the line takes bytes. Prints, for the
// window's process: bytes offered, refused and carried, frames plotted, CPU
// seconds per second (getrusage, user + system), the tick's median and 99th
// percentile, the peak memory and how often the status bar said that
// reception cannot keep up.
//
//   bench_paced [--rate MB/s | --unpaced] [--seconds N] [--echo]
//
// --echo  the hex echo on as well, the basic page shown

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "link/frames.h"
#include "serial/timer_control.h"
#include "tools/demo/demo_settings.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/main_window.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"

namespace {

using namespace torvex;
using SteadyClock = std::chrono::steady_clock;

constexpr int kBasicPage = 0;
constexpr int kWavePage = 2;
constexpr int kChannels = 5;
constexpr std::size_t kFrameBytes = 15; // head, function, length, 11 data bytes, sum
constexpr char kNoticeMark[] = "接收跟不上";

struct WriterFigures {
    double offered = 0; // bytes
    double carried = 0; // bytes the system took
    double writes = 0;
    double refusedWrites = 0;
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

void run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ten thousand frames of a slow sine and ramps, repeated.
std::vector<std::uint8_t> frameStream() {
    std::vector<std::uint8_t> stream;
    for (int k = 0; k < 10000; ++k) {
        std::vector<std::uint8_t> data;
        for (int c = 0; c < kChannels; ++c)
            appendBigEndian16(data, static_cast<std::uint16_t>((k * (c + 1)) % 2000 - 1000));
        data.push_back(0);
        const std::vector<std::uint8_t> frame = buildFrame(0xA1, data);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// The writer's process: waits for the start byte, writes for `seconds`, and
// sends its figures back.
[[noreturn]] void writerMain(int master, int control, int result, double bytesPerSecond,
                             int seconds) {
    const std::vector<std::uint8_t> stream = frameStream();
    char start = 0;
    if (::read(control, &start, 1) != 1)
        ::_exit(1);
    WriterFigures figures;
    std::size_t at = 0; // position in the repeated stream
    const auto begin = SteadyClock::now();
    const auto end = begin + std::chrono::seconds(seconds);
    auto next = begin;
    auto writeSome = [&](std::size_t count) {
        figures.offered += static_cast<double>(count);
        ++figures.writes;
        std::size_t done = 0;
        while (done < count) {
            const std::size_t piece = std::min(count - done, stream.size() - at);
            const ssize_t n = ::write(master, stream.data() + at, piece);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
            at = (at + static_cast<std::size_t>(n)) % stream.size();
            if (static_cast<std::size_t>(n) < piece)
                break;
        }
        figures.carried += static_cast<double>(done);
        if (done < count) {
            ++figures.refusedWrites;
            // The rest of the refused frame is dropped; the next write starts a frame.
            at = (at + kFrameBytes - at % kFrameBytes) % stream.size();
        }
    };
    if (bytesPerSecond > 0) {
        double due = 0;
        while (SteadyClock::now() < end) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            due += bytesPerSecond / 1000.0;
            const auto frames = static_cast<std::size_t>(due / kFrameBytes);
            due -= static_cast<double>(frames * kFrameBytes);
            if (frames > 0)
                writeSome(frames * kFrameBytes);
        }
    } else {
        while (SteadyClock::now() < end) {
            pollfd p{master, POLLOUT, 0};
            ::poll(&p, 1, 10);
            writeSome(64 * 1024 / kFrameBytes * kFrameBytes);
        }
    }
    if (::write(result, &figures, sizeof figures) != sizeof figures)
        ::_exit(1);
    ::_exit(0);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

int measure(double megabytesPerSecond, int seconds, bool echo) {
    int master = -1;
    int slave = -1;
    char slaveName[256] = {};
    if (::openpty(&master, &slave, slaveName, nullptr, nullptr) != 0) {
        std::perror("bench_paced: openpty");
        return 1;
    }
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    int control[2];
    int result[2];
    if (::pipe(control) != 0 || ::pipe(result) != 0)
        return 1;
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(control[1]);
        ::close(result[0]);
        ::close(slave);
        writerMain(master, control[0], result[1], megabytesPerSecond * 1e6, seconds);
    }
    ::close(control[0]);
    ::close(result[1]);
    ::close(master);
    // The device's own clock goes first on a busy machine, when we may raise it.
    const bool writerRaised = ::setpriority(PRIO_PROCESS, static_cast<id_t>(writer), -10) == 0;

    QTemporaryDir folder;
    const std::string settingsFile = folder.filePath("SETSAVE.INI").toStdString();
    Settings settings = demoSettings(slaveName);
    FrameDef& frame = settings.frames[0];
    frame.Enabled = true;
    frame.ItemType.fill(-1); // empty items
    for (int c = 0; c < kChannels; ++c) {
        frame.ItemType[static_cast<std::size_t>(c)] = kInt16;
        settings.channels[c].SourceFrame = 0;
        settings.channels[c].SourceItem = c;
        settings.channels[c].Scale = 1.0f;
        settings.series[static_cast<std::size_t>(c)].visible = true;
    }
    settings.basicEcho = echo;
    settings.frameTraces = false;
    settings.waveShow = true;
    settings.activePage = echo ? kBasicPage : kWavePage;
    if (!settings.save(settingsFile)) {
        std::fprintf(stderr, "bench_paced: cannot write %s\n", settingsFile.c_str());
        return 1;
    }

    TForm1 window(settingsFile);
    window.setErrorReporter([](const QString& m) {
        std::fprintf(stderr, "bench_paced: %s\n", m.toUtf8().constData());
    });
    window.show();
    run(200);
    window.controlBar()->swc_commopen->setActive(true);
    if (!window.session().isOpen()) {
        std::fprintf(stderr, "bench_paced: the port did not open\n");
        return 1;
    }
    window.pages()->setActivePageIndex(settings.activePage);
    run(200);

    std::vector<double> tickMs;
    int notices = 0;
    bool noticeShown = false;
    window.timers().setHandler(kTimerTick, [&] {
        const auto begin = SteadyClock::now();
        window.iThreadTimers1Timer8();
        tickMs.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count());
        const bool shown = window.statusPanels()
                               ->panelText(StatusPanels::kHint)
                               .contains(QString::fromUtf8(kNoticeMark));
        notices += shown && !noticeShown;
        noticeShown = shown;
    });
    const std::int32_t rxStart = window.state().counters.rx;
    const double xStart = window.state().wave.next_x;
    const double cpuStart = cpuSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    if (::write(control[1], "s", 1) != 1)
        return 1;
    run(seconds * 1000);
    const double streamSeconds = elapsed.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    WriterFigures figures;
    run(100); // the writer's last writes reach the window
    const double rxBytes = static_cast<double>(window.state().counters.rx - rxStart);
    const double frames = window.state().wave.next_x - xStart;
    const std::size_t ticks = tickMs.size();
    const double median = percentile(tickMs, 0.5);
    const double p99 = percentile(tickMs, 0.99);
    const double worst = percentile(tickMs, 1.0);
    if (::read(result[0], &figures, sizeof figures) != sizeof figures)
        std::fprintf(stderr, "bench_paced: no figures from the writer\n");
    ::waitpid(writer, nullptr, 0);
    window.controlBar()->swc_commopen->setActive(false);
    window.timers().disableAll();
    ::close(slave);

    const double offered = figures.offered;
    std::printf("%s  offered_MB %.2f  refused_MB %.2f  refused_writes %.0f/%.0f (%.1f%%)  "
                "carried_MB %.2f  received_MB %.2f  frames %.0f/%.0f  cpu_s_per_s %.4f  "
                "tick_ms p50 %.2f p99 %.2f max %.1f  ticks %zu  peak_rss_MB %.1f  notices %d%s\n",
                megabytesPerSecond > 0
                    ? QString::asprintf("rate %.2f MB/s", megabytesPerSecond).toUtf8().constData()
                    : "unpaced",
                offered / 1e6, (offered - figures.carried) / 1e6, figures.refusedWrites,
                figures.writes,
                figures.writes > 0 ? 100 * figures.refusedWrites / figures.writes : 0,
                figures.carried / 1e6, rxBytes / 1e6, frames,
                std::floor(figures.carried / kFrameBytes), cpu / streamSeconds, median, p99, worst,
                ticks, peakRssKb() / 1024.0, notices, writerRaised ? "" : "  (writer not raised)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double rate = 1.0;
    int seconds = 20;
    bool echo = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc)
            rate = std::max(0.001, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--unpaced") == 0)
            rate = 0;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--echo") == 0)
            echo = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_paced [--rate MB/s | --unpaced] [--seconds N] [--echo]\n");
            return 2;
        }
    }
    return measure(rate, seconds, echo);
}
