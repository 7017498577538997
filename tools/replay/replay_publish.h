#pragma once
// torvex-replay --mqtt: the recording's ticks published as a station
// publishes its link, at the recorded pace or faster.

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "link/shared_state.h"
#include "mqtt/broker_client.h"
#include "mqtt/flight_publisher.h"
#include "mqtt/tick_collector.h"
#include "tools/replay/replay_options.h"

namespace torvex {

class ReplayPublisher {
public:
    // Connects (on the client's own thread) and waits for the broker; the
    // reason when it cannot be reached or refuses.
    [[nodiscard]] std::optional<std::string> connect(const ReplayOptions& options,
                                                     const LinkState& state);
    // The sink the pipeline writes to; the tick's bytes come through tap().
    [[nodiscard]] RxSink& sink(RxSink& next);
    [[nodiscard]] LinkTap& tap() { return *m_collector; }
    // Waits until the tick's time (µs since the capture began) is due, then
    // publishes what it brought.
    void tick(std::optional<std::uint64_t> timeUs, const LinkState& state);
    // Waits for the queue to drain, says offline and disconnects; a summary line.
    [[nodiscard]] std::string finish();

private:
    std::unique_ptr<BrokerClient> m_client;
    std::unique_ptr<FlightPublisher> m_publisher;
    std::unique_ptr<TickCollector> m_collector;
    double m_speed = 1.0;
    std::chrono::steady_clock::time_point m_start;
    std::optional<std::uint64_t> m_firstUs;
    std::uint64_t m_ticks = 0;
    std::string m_url;
};

} // namespace torvex
