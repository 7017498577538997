// The whole program at line rate: the real window (offscreen unless a display
// is chosen) with the demo settings, on the pseudo-terminal of torvex-sim
// paced at 500000 baud, for a fixed time. Prints the process's CPU time per
// second of stream (user + system, from getrusage, so a busy machine slows
// the run but hardly changes the figure) and its peak memory.
//
//   bench_stream [--mode all|panes|wave|flight|none] [--seconds N]
//                [--link pty|tcp|udp] [--rate line|4MB]
//
// --link   the simulator on its pseudo-terminal (the default), or listening
//          on a loopback TCP or UDP port that the window's port name opens
// --rate   line: the soak's 44 kB/s at 500000 baud (the default); 4MB: about
//          4 MB/s offered, far above any serial line (flight-status and
//          custom frames, the simulator's pacing at 40 000 000 baud)
// After the run the simulator is held and the window given two seconds to
// take what is on the way: "lost" is what it sent and the window never counted.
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
// About 4 MB/s: 62 500 flight-status frames (32 bytes) and 111 000 custom
// frames (18 bytes) a second.
const QStringList kFastSimArguments = {"--baud",      "40000000", "--flight-hz", "62500",
                                       "--custom-hz", "111000",   "--rc-hz",     "100",
                                       "--debug-hz",  "50"};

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

int measure(const Mode& mode, int seconds, const QString& linkKind, bool fast) {
    QTemporaryDir folder;
    QString link = folder.filePath("ttyTorvex");
    const std::string settingsFile = folder.filePath("SETSAVE.INI").toStdString();
    QStringList simArguments(fast ? kFastSimArguments : kSimArguments);
    if (linkKind == "tcp")
        simArguments << "--tcp-listen" << "0";
    else if (linkKind == "udp")
        simArguments << "--udp-listen" << "0";
    else
        simArguments << "--link" << link;
    testing::SimProcess sim(simArguments);
    if (sim.path().isEmpty()) {
        std::fprintf(stderr, "bench_stream: torvex-sim did not start\n");
        return 1;
    }
    if (linkKind != "pty")
        link = sim.path(); // the port name it prints
    Settings settings = demoSettings(link.toStdString());
    settings.basicEcho = mode.echoAndTraces;
    settings.frameTraces = mode.echoAndTraces;
    settings.waveShow = mode.wave;
    settings.activePage = mode.page;
    if (!settings.save(settingsFile)) {
        std::fprintf(stderr, "bench_stream: cannot write %s\n", settingsFile.c_str());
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
    // A network link that was still coming up has come up: what the
    // simulator sends from now on is counted from the resume.
    const std::int64_t sentBefore = sim.hold()["bytes_sent"].toInteger();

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
    const QJsonObject held = sim.hold([] { run(20); });
    int skipped = 0;
    for (const QJsonValue kind : held["skipped"].toObject())
        skipped += kind.toInt();
    const double streamSeconds = stream.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    const double rxBytes = window.state().counters.rx - rxStart;
    const long peak = peakRssKb();
    // What is still on its way (the system's buffers, the link's) arrives.
    const std::int64_t sent = held["bytes_sent"].toInteger() - sentBefore;
    for (int i = 0; i < 40 && window.state().counters.rx - rxStart < sent; ++i)
        run(50);
    const std::int64_t lost = sent - (window.state().counters.rx - rxStart);

    window.controlBar()->swc_commopen->setActive(false);
    window.timers().disableAll();
    sim.terminate();

    std::printf("mode %-6s  cpu_s_per_s %.4f  stream_s %.2f  cpu_s %.3f  rx_kB_per_s %.1f  "
                "ticks %d  peak_rss_MB %.1f  sim_skipped %d  link %s  lost %lld%s\n",
                mode.name, cpu / streamSeconds, streamSeconds, cpu, rxBytes / streamSeconds / 1000,
                ticks, peak / 1024.0, skipped, linkKind.toUtf8().constData(),
                static_cast<long long>(lost), simRaised ? "" : "  (sim not raised)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* modeName = "all";
    int seconds = 20;
    QString linkKind = "pty";
    bool fast = false;
    bool understood = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mode") == 0)
            modeName = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--link") == 0)
            linkKind = QString::fromUtf8(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rate") == 0)
            fast = std::strcmp(argv[i + 1], "4MB") == 0;
        else
            understood = false;
    }
    understood = understood && (linkKind == "pty" || linkKind == "tcp" || linkKind == "udp");
    for (const Mode& mode : kModes)
        if (understood && std::strcmp(mode.name, modeName) == 0)
            return measure(mode, seconds, linkKind, fast);
    std::fprintf(stderr, "usage: bench_stream [--mode all|panes|wave|flight|none] [--seconds N] "
                         "[--link pty|tcp|udp] [--rate line|4MB]\n");
    return 2;
}
