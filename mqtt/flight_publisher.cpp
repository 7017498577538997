/*
 * Turns each receive tick into up to five messages, one per data topic, and hands them to
 * MessageOut. announce describes the station and its decoding tables; tick then sends the raw
 * bytes, the samples, and the flight, rc and debug values, each only if chosen and if there is
 * something to send. Every topic has its own counter, raised just before the message is built. The
 * counters and last values are plain members without a lock, so calls on one publisher must not
 * overlap.
 */
#include "mqtt/flight_publisher.h"

#include <algorithm>
#include <map>

#include "link/frames.h"
#include "mqtt/broker_url.h"
#include "mqtt/json_text.h"

namespace torvex {

namespace {

// The order is the series number: entry 0 names series 1. The flight message uses the same twelve
// names as its keys.
constexpr const char* kFlightSeriesNames[] = {"acc_x",  "acc_y",  "acc_z", "gyro_x",
                                              "gyro_y", "gyro_z", "mag_x", "mag_y",
                                              "mag_z",  "roll",   "pitch", "yaw"};

// Must cover each value the flight message carries, voltage included; one left out here would not
// cause a message when it alone changes.
bool sameFlight(const Telemetry& a, const Telemetry& b) {
    return a.acc_x == b.acc_x && a.acc_y == b.acc_y && a.acc_z == b.acc_z && a.gyro_x == b.gyro_x &&
           a.gyro_y == b.gyro_y && a.gyro_z == b.gyro_z && a.mag_x == b.mag_x &&
           a.mag_y == b.mag_y && a.mag_z == b.mag_z && a.roll == b.roll && a.pitch == b.pitch &&
           a.yaw == b.yaw && a.voltage == b.voltage;
}

bool sameRc(const Telemetry& a, const Telemetry& b) {
    return a.rc_throt == b.rc_throt && a.rc_yaw == b.rc_yaw && a.rc_roll == b.rc_roll &&
           a.rc_pitch == b.rc_pitch && a.rc_aux1 == b.rc_aux1 && a.rc_aux2 == b.rc_aux2 &&
           a.rc_aux3 == b.rc_aux3 && a.rc_aux4 == b.rc_aux4 && a.rc_aux5 == b.rc_aux5;
}

} // namespace

bool TickDebug::any() const {
    // Tests whether a value is present, not what it is: an LED switched off or a number 0 counts
    // as well.
    return std::any_of(leds.begin(), leds.end(), [](const auto& v) { return v.has_value(); }) ||
           std::any_of(numbers.begin(), numbers.end(), [](const auto& v) { return v.has_value(); });
}

FlightPublisher::FlightPublisher(MessageOut& out, std::string station, PublishChoice choice)
    : m_out(out), m_station(std::move(station)), m_choice(choice) {}

// With flight names on, series 3 is "acc_z" and series 13, past the end of the table, is "ch13";
// with them off, series 3 is "ch3".
std::string FlightPublisher::seriesName(int series, bool flightNames) {
    if (flightNames && series >= 1 && series <= static_cast<int>(std::size(kFlightSeriesNames)))
        return kFlightSeriesNames[series - 1];
    return "ch" + std::to_string(series);
}

BrokerMessage FlightPublisher::statusMessage(const std::string& station, bool online) {
    BrokerMessage message;
    // Online and offline share one topic, so with retain set the newer one replaces the older at
    // the broker.
    message.topic = stationTopic(station, "status");
    message.payload = JsonObject()
                          .string("state", online ? "online" : "offline")
                          .string("station", station)
                          .integer("schema", 1)
                          .finish();
    message.retain = true;
    return message;
}

void FlightPublisher::send(const char* leaf, std::string payload, std::uint64_t& seq, bool) {
    BrokerMessage message;
    message.topic = stationTopic(m_station, leaf);
    message.payload = std::move(payload);
    message.seq = seq;
    // The caller has already used up the sequence number, so a refused message leaves a gap: a
    // receiver that sees 4 and then 6 knows that one is missing.
    if (!m_out.publish(std::move(message)))
        ++m_dropped;
}

void FlightPublisher::announce(const FrameDefs& frames, const Channels& channels, bool flightNames) {
    // Kept for tick too, so that the keys in the channels message match the series_names announced
    // below.
    m_flightNames = flightNames;
    m_out.setAnnouncement(statusMessage(m_station, true));

    // JsonObject writes objects only, so the arrays are put together by hand and inserted with
    // raw().
    std::string frameList = "[";
    for (int k = 0; k < kCustomFrameCount; ++k) {
        const FrameDef& def = frames[k];
        std::string items = "[";
        for (int i = 0; i < kItemsPerFrame; ++i) {
            const int type = def.ItemType[static_cast<std::size_t>(i)];
            if (i > 0)
                items += ',';
            // The test also guards the index into kItemTypeNames. An unknown type becomes null
            // rather than being skipped, so later items keep their position.
            if (isItemType(type))
                appendJsonString(items, kItemTypeNames[static_cast<std::size_t>(type)]);
            else
                items += "null";
        }
        items += ']';
        if (k > 0)
            frameList += ',';
        frameList += JsonObject()
                         .integer("frame", k + 1)
                         .integer("fun", kFunCustomFirst + k)
                         .boolean("enabled", def.Enabled)
                         .raw("items", items)
                         .finish();
    }
    frameList += ']';
    std::string channelList = "[";
    for (int n = 0; n < kChannelCount; ++n) {
        const Channel& channel = channels[n];
        if (n > 0)
            channelList += ',';
        channelList += JsonObject()
                           .integer("series", n + 1)
                           .string("name", seriesName(n + 1, false))
                           .integer("frame", channel.SourceFrame + 1)
                           .integer("item", channel.SourceItem + 1)
                           .number("scale", channel.Scale)
                           .finish();
    }
    channelList += ']';
    std::string names = "[";
    for (int n = 1; n <= kChannelCount; ++n) {
        if (n > 1)
            names += ',';
        // A name's position gives its series: the first entry belongs to series 1. Unlike "name"
        // in the channel list, which is the plain chN, these follow flightNames.
        appendJsonString(names, seriesName(n, flightNames));
    }
    names += ']';

    BrokerMessage layout;
    layout.topic = stationTopic(m_station, "layout");
    // Raised before use, so the first layout has number 1; payload and message carry the same
    // number.
    layout.seq = ++m_layoutSeq;
    layout.payload = JsonObject()
                         .integer("seq", static_cast<std::int64_t>(layout.seq))
                         .raw("frames", frameList)
                         .raw("channels", channelList)
                         .raw("series_names", names)
                         .finish();
    m_out.setAnnouncement(std::move(layout));
}

void FlightPublisher::tick(std::span<const std::uint8_t> raw, std::span<const TickSample> samples,
                           const TickDebug& debug, const Telemetry& telemetry) {
    if (m_choice.raw && !raw.empty()) {
        ++m_rawSeq;
        // The payload is the bytes alone, with no JSON around them, so the number travels only in
        // the message's seq. The explicit length keeps zero bytes.
        send("raw", std::string(reinterpret_cast<const char*>(raw.data()), raw.size()), m_rawSeq);
    }
    if (m_choice.channels && !samples.empty()) {
        // Columns in the order they were decoded; a column's values by name.
        std::vector<double> order;
        // The map groups by exact x but would sort the columns, which is why order is kept beside
        // it: x values 5, 5, 4 give the columns 5, 4. The pointers refer into samples and are used
        // only during this call.
        std::map<double, std::vector<const TickSample*>> byColumn;
        for (const TickSample& sample : samples) {
            auto [it, added] = byColumn.try_emplace(sample.x);
            if (added)
                order.push_back(sample.x);
            it->second.push_back(&sample);
        }
        std::string columns = "[";
        for (std::size_t c = 0; c < order.size(); ++c) {
            JsonObject column;
            column.number("x", order[c]);
            // Calling an empty std::function throws, so it is tested first. A column without a
            // time simply has no "t".
            if (m_timeOf) {
                if (const std::optional<double> t = m_timeOf(order[c]))
                    column.number("t", *t);
            }
            // A column at x 5 with series 1 at 0.5 and series 2 at 3 becomes
            // {"x":5,"ch1":0.5,"ch2":3}.
            for (const TickSample* sample : byColumn[order[c]])
                column.number(seriesName(sample->series, m_flightNames), sample->y);
            if (c > 0)
                columns += ',';
            columns += column.finish();
        }
        columns += ']';
        ++m_channelsSeq;
        send("channels",
             JsonObject()
                 .integer("seq", static_cast<std::int64_t>(m_channelsSeq))
                 .raw("columns", columns)
                 .finish(),
             m_channelsSeq);
    }
    if (m_choice.flight && !sameFlight(m_lastFlight, telemetry)) {
        const Telemetry& t = telemetry;
        // Stored before the send and whatever its result, so an unchanged value is not offered
        // again on the next tick.
        m_lastFlight = t;
        ++m_flightSeq;
        send("flight",
             JsonObject()
                 .integer("seq", static_cast<std::int64_t>(m_flightSeq))
                 .integer("acc_x", t.acc_x)
                 .integer("acc_y", t.acc_y)
                 .integer("acc_z", t.acc_z)
                 .integer("gyro_x", t.gyro_x)
                 .integer("gyro_y", t.gyro_y)
                 .integer("gyro_z", t.gyro_z)
                 .integer("mag_x", t.mag_x)
                 .integer("mag_y", t.mag_y)
                 .integer("mag_z", t.mag_z)
                 .number("roll", t.roll)
                 .number("pitch", t.pitch)
                 .number("yaw", t.yaw)
                 .number("voltage", t.voltage)
                 .finish(),
             m_flightSeq);
    }
    // Compared with a copy of its own: storing the telemetry for a flight message must not hide a
    // stick change, nor the other way round.
    if (m_choice.rc && !sameRc(m_lastRc, telemetry)) {
        const Telemetry& t = telemetry;
        m_lastRc = t;
        ++m_rcSeq;
        send("rc",
             JsonObject()
                 .integer("seq", static_cast<std::int64_t>(m_rcSeq))
                 .integer("throt", t.rc_throt)
                 .integer("yaw", t.rc_yaw)
                 .integer("roll", t.rc_roll)
                 .integer("pitch", t.rc_pitch)
                 .integer("aux1", t.rc_aux1)
                 .integer("aux2", t.rc_aux2)
                 .integer("aux3", t.rc_aux3)
                 .integer("aux4", t.rc_aux4)
                 .integer("aux5", t.rc_aux5)
                 .finish(),
             m_rcSeq);
    }
    // Nothing is remembered here, so a command that repeats the same value is sent again.
    if (m_choice.debug && debug.any()) {
        JsonObject o;
        ++m_debugSeq;
        o.integer("seq", static_cast<std::int64_t>(m_debugSeq));
        // Absent entries are left out, so a missing key means "not set in this tick", not off or
        // 0. Index 0 becomes "led1".
        for (std::size_t i = 0; i < 6; ++i)
            if (debug.leds[i])
                o.boolean("led" + std::to_string(i + 1), *debug.leds[i]);
        for (std::size_t i = 0; i < 6; ++i)
            if (debug.numbers[i])
                o.integer("num" + std::to_string(i + 1), *debug.numbers[i]);
        send("debug", o.finish(), m_debugSeq);
    }
}

} // namespace torvex
