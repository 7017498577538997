#pragma once
// Says in the status bar's last panel that reception cannot keep up: the port
// has filled its own buffer and holds the line back. Once for each run of it,
// not once per tick; it stays a few seconds at least, so a short run is read.

#include <QCoreApplication>
#include <cstdint>

namespace torvex {

class StatusPanels;

class ReceiveBacklogNotice {
    Q_DECLARE_TR_FUNCTIONS(ReceiveBacklogNotice)
public:
    // 5 s of 40 ms ticks.
    static constexpr int kLeastTicks = 125;

    explicit ReceiveBacklogNotice(StatusPanels& panels) : m_panels(panels) {}

    // After each tick, once the other parts have written the panel:
    // `heldBack` bytes wait while the port holds the line back, 0 while it
    // takes everything.
    void afterTick(std::uint64_t heldBack);

    [[nodiscard]] bool showing() const { return m_ticksLeft > 0 || m_inRun; }
    // How often it has been said since the program started.
    [[nodiscard]] int timesSaid() const { return m_timesSaid; }

private:
    void show(std::uint64_t waiting);

    StatusPanels& m_panels;
    bool m_inRun = false;
    int m_ticksLeft = 0;
    int m_timesSaid = 0;
    std::uint64_t m_waiting = 0; // at the start of the run
};

} // namespace torvex
