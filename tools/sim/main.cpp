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

std::atomic<bool> g_stop{false};

void requestStop(int) {
    g_stop.store(true);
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

    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
    return simulator.run(g_stop) ? 0 : 1;
}
