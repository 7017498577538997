// torvex-sim: a simulated flight controller on a pseudo-terminal or a serial
// device, for demos and as the peer of the program's tests.
#include <csignal>
#include <cstdio>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "capture/capture_writer.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_port.h"
#include "tools/sim/simulator.h"

namespace {

// Global because a signal handler is passed nothing but the signal number. The handler writes it,
// and the running simulator gets it from main().
torvex::sim::RunFlags g_flags;

// Only sets flags, and leaves acting on them to the simulator's run. The count rises with each
// SIGUSR1, so a repeated request shows even when the hold flag is already set.
void onSignal(int number) {
    if (number == SIGUSR1) {
        g_flags.hold.store(true);
        ++g_flags.holdRequests;
    } else if (number == SIGUSR2)
        g_flags.hold.store(false);
    else
        g_flags.stop.store(true);
}

// Takes the system clock, not the steady one, because the capture needs wall time counted from the
// Unix epoch.
std::uint64_t unixMicroseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

// Returns 2 for bad options, 1 when the port or the record cannot be opened or the run reports
// failure, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace torvex::sim;
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "torvex-sim: %s\n", error.c_str());
        std::fputs(usageText(), stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("torvex-sim %s\n", TORVEX_VERSION);
        return 0;
    }

    // Must come before the handlers are installed: a SIGUSR2 handled earlier would have its
    // release overwritten by this store.
    if (options->startHeld) {
        g_flags.hold.store(true);
        g_flags.holdRequests.store(1);
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    // The flags stay zero, without SA_RESTART, so a signal can interrupt a blocking wait.
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2})
        sigaction(number, &action, nullptr);
    // Without this, writing to a connection the peer has closed would end the process; now the
    // write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    // The first option set in this order wins, and the pseudo-terminal is the fallback.
    std::unique_ptr<SimPort> port;
    if (!options->tcpListen.empty())
        port = SimPort::openNetwork(SimPort::Net::TcpListen, options->tcpListen, error);
    else if (!options->tcpConnect.empty())
        port = SimPort::openNetwork(SimPort::Net::TcpConnect, options->tcpConnect, error);
    else if (!options->udpPeer.empty())
        port = SimPort::openNetwork(SimPort::Net::UdpPeer, options->udpPeer, error);
    else if (!options->udpListen.empty())
        port = SimPort::openNetwork(SimPort::Net::UdpListen, options->udpListen, error);
    else if (!options->devicePath.empty())
        port = SimPort::openDevice(options->devicePath, options->baud, error);
    else
        port = SimPort::openPseudoTerminal(options->linkPath, error);
    if (!port) {
        std::fprintf(stderr, "torvex-sim: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<torvex::CaptureWriter> record;
    if (!options->recordPath.empty()) {
        const std::string settings =
            "torvex-sim " + port->path() + ":" + std::to_string(options->baud);
        // The simulator is the controller's end: what it sends is what a
        // ground station receives, and readers take it so.
        record = torvex::CaptureWriter::create(
            options->recordPath, {unixMicroseconds(), settings, torvex::CaptureEnd::Controller},
            error);
        if (!record) {
            std::fprintf(stderr, "torvex-sim: --record %s: %s\n", options->recordPath.c_str(),
                         error.c_str());
            return 1;
        }
    }
    // Comes after the port and the record have opened, so a printed path means both succeeded. The
    // flush matters when stdout is a pipe, where the line would otherwise sit in the buffer.
    std::printf("%s\n", port->path().c_str());
    std::fflush(stdout);

    // Declared last and so destroyed first, while the port and the record it was given still
    // exist.
    Simulator simulator(*options, *port, stdout, record.get());
    return simulator.run(g_flags) ? 0 : 1;
}
