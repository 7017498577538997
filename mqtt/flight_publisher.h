#pragma once
// What a station publishes under torvex/<station>/: the bytes of each tick
// as received (raw), the tick's decoded samples (channels), the fixed frames'
// values when they change (flight, rc, debug), and, retained, its status and
// the layout it decodes with. Each data topic counts its own sequence
// numbers from 1. Standard C++: the broker client is behind MessageOut.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/frame_tables.h"
#include "link/shared_state.h"
#include "mqtt/broker_message.h"

namespace torvex {

struct PublishChoice {
    bool raw = true;
    bool channels = true;
    bool flight = true;
    bool rc = true;
    bool debug = true;
};

struct TickSample {
    int series = 0; // 1 … 20
    double x = 0;
    double y = 0;
};

struct TickDebug {
    std::array<std::optional<bool>, 6> leds;
    std::array<std::optional<int>, 6> numbers;
    [[nodiscard]] bool any() const;
};

class FlightPublisher {
public:
    // Seconds of a column, where a time base gives one.
    using TimeOf = std::function<std::optional<double>(double x)>;

    FlightPublisher(MessageOut& out, std::string station, PublishChoice choice);

    // The retained status "online" and the layout; again after a change of
    // the tables or of the channel names.
    void announce(const FrameDefs& frames, const Channels& channels, bool flightNames);
    // One receive tick: its bytes, its samples, the debug commands it
    // decoded, and the telemetry as the tick left it.
    void tick(std::span<const std::uint8_t> raw, std::span<const TickSample> samples,
              const TickDebug& debug, const Telemetry& telemetry);
    void setTimeOf(TimeOf timeOf) { m_timeOf = std::move(timeOf); }
    void setFlightNames(bool on) { m_flightNames = on; }

    [[nodiscard]] const std::string& station() const { return m_station; }
    [[nodiscard]] std::uint64_t dropped() const { return m_dropped; }

    // The retained status; "offline" is also the will.
    [[nodiscard]] static BrokerMessage statusMessage(const std::string& station, bool online);
    // The name of a series in the channels message: ch1 … ch20, or the
    // flight values' names while the wave shows them.
    [[nodiscard]] static std::string seriesName(int series, bool flightNames);

private:
    void send(const char* leaf, std::string payload, std::uint64_t& seq, bool withSeqField = true);

    MessageOut& m_out;
    std::string m_station;
    PublishChoice m_choice;
    TimeOf m_timeOf;
    bool m_flightNames = false;
    std::uint64_t m_rawSeq = 0, m_channelsSeq = 0, m_flightSeq = 0, m_rcSeq = 0, m_debugSeq = 0,
                  m_layoutSeq = 0;
    std::uint64_t m_dropped = 0;
    // What was last published; all zero at start, as the telemetry is, so
    // nothing goes out before a frame changes something.
    Telemetry m_lastFlight;
    Telemetry m_lastRc;
};

} // namespace torvex
