// torvex-sim: a simulated flight controller on a pseudo-terminal or a serial
// device, for demos and as the peer of the program's tests.
#include <csignal>
#include <cstdio>

#include <atomic>
#include <string>

#include "tools/sim/sim_options.h"
#include "tools/sim/sim_port.h"
#include "tools/sim/simulator.h"

namespace {

torvex::sim::RunFlags g_flags;

void onSignal(int number) {
    if (number == SIGUSR1) {
        g_flags.hold.store(true);
        ++g_flags.holdRequests;
    } else if (number == SIGUSR2)
        g_flags.hold.store(false);
    else
        g_flags.stop.store(true);
}

} // namespace

int main(int argc, char** argv) {
    using namespace torvex::sim;
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty())
            std::fprintf(stderr, "torvex-sim: %s\n", error.c_str());
        std::fputs(usageText(), stderr);
        return error.empty() ? 0 : 2;
    }

    if (options->startHeld) {
        g_flags.hold.store(true);
        g_flags.holdRequests.store(1);
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2})
        sigaction(number, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const auto port = options->devicePath.empty()
                          ? SimPort::openPseudoTerminal(options->linkPath, error)
                          : SimPort::openDevice(options->devicePath, options->baud, error);
    if (!port) {
        std::fprintf(stderr, "torvex-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", port->path().c_str());
    std::fflush(stdout);

    Simulator simulator(*options, *port, stdout);
    return simulator.run(g_flags) ? 0 : 1;
}
