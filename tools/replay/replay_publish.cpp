/*
 * Sends a replayed recording to an MQTT broker tick by tick, at a chosen pace or as fast as the
 * broker's queue drains. The calls have an order: connect makes the client and the publisher and
 * starts the clock, sink makes the collector that tap() also hands out, each tick waits, publishes
 * what the collector holds and empties it, and finish drains the queue and destroys the client. No
 * tick may follow finish.
 */
#include "tools/replay/replay_publish.h"

#include <cstdlib>
#include <thread>

namespace torvex {

namespace {

using namespace std::chrono_literals;

constexpr auto kConnectWait = 15s;
constexpr auto kDrainWait = 60s;
constexpr auto kDumpTick = 40ms; // a raw dump has no times: one batch per receive tick

// Tests the condition before the clock, so one that already holds succeeds without a sleep.
template <class Condition> bool waitUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

std::optional<std::string> ReplayPublisher::connect(const ReplayOptions& options,
                                                    const LinkState& state) {
    std::string error;
    const auto url = parseBrokerUrl(*options.mqtt, &error);
    if (!url)
        return "--mqtt " + *options.mqtt + ": " + error;
    if (!url->station.empty())
        return "--mqtt " + *options.mqtt + ": the station goes in --station";
    if (!validStationName(options.station))
        return "--station " + options.station +
               ": 1 to 64 printable characters without / + # or blanks";
    BrokerOptions broker;
    broker.url = *url;
    broker.user = options.mqttUser;
    if (const char* password = std::getenv("TORVEX_MQTT_PASSWORD"))
        broker.password = password;
    broker.caFile = options.mqttCaFile;
    broker.verifyServer = !options.mqttNoVerify;
    // One offline message serves as will and as goodbye, so subscribers get the same status
    // whether the link breaks or is closed.
    broker.will = FlightPublisher::statusMessage(options.station, false);
    broker.goodbye = broker.will;
    m_url = url->brokerText();
    m_speed = options.speed;
    m_client = std::make_unique<BrokerClient>(std::move(broker));
    m_publisher = std::make_unique<FlightPublisher>(*m_client, options.station, PublishChoice{});
    m_publisher->announce(state.frames, state.channels, false);
    const bool up = waitUntil(
        [&] {
            // Connecting and Lost may still turn into a connection, so the wait goes on; any other
            // state ends it early, and the status read afterwards tells success from refusal.
            const BrokerState s = m_client->status().state;
            return s != BrokerState::Connecting && s != BrokerState::Lost;
        },
        kConnectWait);
    const BrokerStatus status = m_client->status();
    if (!up || status.state != BrokerState::Connected)
        return m_url + ": " + (up ? status.detail : "no answer from the broker");
    // Set only now, so the time spent connecting does not count against the recording's pace.
    m_start = std::chrono::steady_clock::now();
    return std::nullopt;
}

RxSink& ReplayPublisher::sink(RxSink& next) {
    m_collector = std::make_unique<TickCollector>(next);
    m_collector->setActive(true);
    return *m_collector;
}

void ReplayPublisher::tick(std::optional<std::uint64_t> timeUs, const LinkState& state) {
    if (m_speed > 0) {
        std::chrono::microseconds due{};
        if (timeUs) {
            if (!m_firstUs)
                m_firstUs = *timeUs;
            // With a first time of 5,000,000, a time of 7,000,000 and speed 2, the tick is due 1 s
            // after m_start.
            due = std::chrono::microseconds(
                static_cast<std::int64_t>(static_cast<double>(*timeUs - *m_firstUs) / m_speed));
        } else {
            due = std::chrono::duration_cast<std::chrono::microseconds>(kDumpTick * m_ticks) ;
            due = std::chrono::microseconds(static_cast<std::int64_t>(due.count() / m_speed));
        }
        // Waiting for a point in time rather than a span keeps delays from adding up: an overdue
        // tick goes out at once.
        std::this_thread::sleep_until(m_start + due);
    } else {
        // As fast as it goes, but never faster than the broker takes it.
        waitUntil([&] { return m_client->counts().queuedBytes < kBrokerQueueBytes / 2; }, kDrainWait);
    }
    ++m_ticks;
    m_publisher->tick(m_collector->raw(), m_collector->samples(), m_collector->debug(),
                      state.telemetry);
    m_collector->clear();
}

std::string ReplayPublisher::finish() {
    waitUntil([&] { return m_client->counts().queuedBytes == 0; }, kDrainWait);
    // Read before the reset, which destroys the client that keeps them.
    const BrokerCounts counts = m_client->counts();
    m_client.reset();
    return "published " + std::to_string(counts.published) + " messages to " + m_url +
           ", dropped " + std::to_string(counts.dropped);
}

} // namespace torvex
