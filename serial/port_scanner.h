#pragma once
// A port scan that runs beside the window: the probes happen elsewhere and
// their outcomes come back to the GUI thread when the scan is over.

#include <functional>
#include <string>
#include <vector>

#include "serial/open_failure.h"

namespace torvex {

struct ProbeOutcome {
    bool opened = false;
    OpenFailure failure = OpenFailure::Other;
    std::string systemText;
};

class PortScanner {
public:
    using Done = std::function<void(std::vector<ProbeOutcome>)>;
    virtual ~PortScanner() = default;
    // Probes the names in order up to the first that opens, and hands the
    // outcomes, one per probed name, to `done` on the GUI thread.
    virtual void start(std::vector<std::string> names, Done done) = 0;
    [[nodiscard]] virtual bool running() const = 0;
};

} // namespace torvex
