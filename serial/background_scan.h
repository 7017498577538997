#pragma once
// The scan's probes, each on a thread of its own with a time limit, so that a
// port whose driver hangs (under Wine a COM port on a UART that never answers
// waits in WaitCommEvent for good; a Bluetooth port of a device that is off
// takes seconds) never holds the window. A probe past its limit counts as a
// port that does not answer; its thread is left to end when the driver lets
// it, and that name is not probed again until it has.

#include <QObject>
#include <QTimer>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "serial/port_scanner.h"

class QThread;

namespace torvex {

class BackgroundScan final : public PortScanner {
public:
    static constexpr int kProbeLimitMs = 5000;
    // What a probe does on its thread; by default a QtPortProber.
    using Probe = std::function<ProbeOutcome(const std::string& name)>;

    explicit BackgroundScan(int limitMs = kProbeLimitMs, Probe probe = {});
    ~BackgroundScan() override;
    BackgroundScan(const BackgroundScan&) = delete;
    BackgroundScan& operator=(const BackgroundScan&) = delete;

    void start(std::vector<std::string> names, Done done) override;
    [[nodiscard]] bool running() const override { return m_running; }

    // The text of a probe that passed its limit.
    [[nodiscard]] static std::string noAnswerText(int limitMs);

private:
    struct Pending;
    void probeNext();
    void finishProbe(ProbeOutcome outcome);
    void onLimit();

    int m_limitMs;
    Probe m_probe;
    QObject m_context; // queued calls from the probe threads land here
    QTimer m_limit;
    bool m_running = false;
    std::vector<std::string> m_names;
    std::vector<ProbeOutcome> m_outcomes;
    Done m_done;
    std::shared_ptr<Pending> m_current;
    std::set<std::string> m_hung; // names whose probe thread has not ended yet
};

} // namespace torvex
