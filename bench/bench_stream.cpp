// The whole program at line rate: the real window (offscreen unless a display
// is chosen) with the demo settings, on the pseudo-terminal of torvex-sim
// paced at 500000 baud, for a fixed time. Prints the process's CPU time per
// second of stream (user + system, from getrusage, so a busy machine slows
// the run but hardly changes the figure) and its peak memory.
//
//   bench_stream [--mode all|panes|wave|flight|none] [--seconds N]
//
// all     every display on: hex echo, frame traces, data display, fixed-frame
//         traces and the wave of the demo channels, the wave page shown
// panes   the same, the basic page (hex echo pane) shown
// wave    only the wave on, the wave page shown
// flight  no echo, traces or wave, the flight page shown
// none    no echo, traces or wave, the basic page shown: what reading,
//         decoding and the status bar cost

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>

#include "serial/timer_control.h"
#include "tests/tools/sim/sim_process.h"
#include "tools/demo/demo_settings.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/main_window.h"
#include "ui/window/side_tabs.h"

namespace {

using namespace torvex;

constexpr int kBasicPage = 0;
constexpr int kWavePage = 2;
constexpr int kFlightPage = 3;

struct Mode {
    const char* name;
    bool echoAndTraces; // hex echo, frame traces, data display, fixed-frame traces
    bool wave;
    int page;
};

constexpr Mode kModes[] = {
    {"all", true, true, kWavePage},     {"panes", true, true, kBasicPage},
    {"wave", false, true, kWavePage},   {"flight", false, false, kFlightPage},
    {"none", false, false, kBasicPage},
};

// The soak's stream: about 44 kB/s of the 50 kB/s the line carries.
const QStringList kSimArguments = {"--baud", "500000",  "--flight-hz", "800",        "--custom-hz",
                                   "800",    "--rc-hz", "100",         "--debug-hz", "50"};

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

// The event loop as the program runs it: asleep until something happens.
void run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

SwitchLed* switchNamed(const TForm1& window, const char* name) {
    auto* found = window.findChild<SwitchLed*>(QString::fromUtf8(name));
    if (!found) {
        std::fprintf(stderr, "bench_stream: no switch %s\n", name);
        std::exit(1);
    }
    return found;
}

int measure(const Mode& mode, int seconds) {
    QTemporaryDir folder;
    const QString link = folder.filePath("ttyTorvex");
    const std::string settingsFile = folder.filePath("SETSAVE.INI").toStdString();
    Settings settings = demoSettings(link.toStdString());
    settings.basicEcho = mode.echoAndTraces;
    settings.frameTraces = mode.echoAndTraces;
    settings.waveShow = mode.wave;
    settings.activePage = mode.page;
    if (!settings.save(settingsFile)) {
        std::fprintf(stderr, "bench_stream: cannot write %s\n", settingsFile.c_str());
        return 1;
    }

    testing::SimProcess sim(QStringList(kSimArguments) << "--link" << link);
    if (sim.path().isEmpty()) {
        std::fprintf(stderr, "bench_stream: torvex-sim did not start\n");
        return 1;
    }
    // The simulator stands for a device with its own clock: on a busy machine
    // it goes first, so the stream keeps its rate (when we may raise it).
    const bool simRaised =
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(sim.processId()), -10) == 0;
    sim.hold();

    TForm1 window(settingsFile);
    window.setErrorReporter([](const QString& m) {
        std::fprintf(stderr, "bench_stream: %s\n", m.toUtf8().constData());
    });
    window.show();
    run(200);
    switchNamed(window, "swc_datashow")->setActive(mode.echoAndTraces);
    switchNamed(window, "swc_fixframeshow")->setActive(mode.echoAndTraces);
    window.controlBar()->swc_commopen->setActive(true);
    if (!window.session().isOpen()) {
        std::fprintf(stderr, "bench_stream: the port did not open\n");
        return 1;
    }
    window.pages()->setActivePageIndex(mode.page);
    run(200);

    int ticks = 0;
    QObject::connect(&window.timers(), &ThreadTimers::timeout, &window, [&](int timer) {
        if (timer == kTimerTick)
            ++ticks;
    });
    const std::int32_t rxStart = window.state().counters.rx;
    const double cpuStart = cpuSeconds();
    QElapsedTimer stream;
    stream.start();
    sim.resume();
    run(seconds * 1000);
    const QJsonObject held = sim.hold();
    int skipped = 0;
    for (const QJsonValue kind : held["skipped"].toObject())
        skipped += kind.toInt();
    const double streamSeconds = stream.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    const double rxBytes = window.state().counters.rx - rxStart;
    const long peak = peakRssKb();

    window.controlBar()->swc_commopen->setActive(false);
    window.timers().disableAll();
    sim.terminate();

    std::printf("mode %-6s  cpu_s_per_s %.4f  stream_s %.2f  cpu_s %.3f  rx_kB_per_s %.1f  "
                "ticks %d  peak_rss_MB %.1f  sim_skipped %d%s\n",
                mode.name, cpu / streamSeconds, streamSeconds, cpu, rxBytes / streamSeconds / 1000,
                ticks, peak / 1024.0, skipped, simRaised ? "" : "  (sim not raised)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* modeName = "all";
    int seconds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mode") == 0)
            modeName = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
    }
    for (const Mode& mode : kModes)
        if (std::strcmp(mode.name, modeName) == 0)
            return measure(mode, seconds);
    std::fprintf(stderr, "usage: bench_stream [--mode all|panes|wave|flight|none] [--seconds N]\n");
    return 2;
}
