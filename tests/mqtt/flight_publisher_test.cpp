// The publisher's messages, caught by a list instead of a broker: topics,
// sequence numbers per topic, the JSON of each kind, and what is left out.

#include <gtest/gtest.h>

#include <vector>

#include "mqtt/flight_publisher.h"
#include "mqtt/tick_collector.h"

namespace torvex {
namespace {

// Stands in for the broker connection. Published and announced messages go to separate lists, so a
// test that counts one kind is not disturbed by the other, and `full` imitates an outgoing queue
// with no room.
struct ListOut final : MessageOut {
    std::vector<BrokerMessage> published;
    std::vector<BrokerMessage> announced;
    bool full = false;
    bool publish(BrokerMessage m) override {
        // A refused message is lost here; the false returned is what the publisher has to count as
        // a drop.
        if (full)
            return false;
        published.push_back(std::move(m));
        return true;
    }
    void setAnnouncement(BrokerMessage m) override { announced.push_back(std::move(m)); }
    // Returns copies in publishing order, so a result stays valid when later ticks make
    // `published` grow.
    std::vector<BrokerMessage> on(const std::string& topic) const {
        std::vector<BrokerMessage> out;
        for (const BrokerMessage& m : published)
            if (m.topic == topic)
                out.push_back(m);
        return out;
    }
};

// Takes ints so that a test can write plain hex or decimal values; each is cut to its low eight
// bits.
std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (const int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

TEST(FlightPublisher, RawCarriesTheTickBytesExactlyWithOneSequencePerTopic) {
    ListOut out;
    FlightPublisher publisher(out, "bench", {});
    const Telemetry none;
    publisher.tick(bytes({0x88, 0x00, 0xFF}), {}, {}, none);
    publisher.tick({}, {}, {}, none); // an empty tick sends nothing
    publisher.tick(bytes({0x0D, 0x0A}), {}, {}, none);
    const auto raw = out.on("torvex/bench/raw");
    // Fatal, because both elements are indexed below.
    ASSERT_EQ(raw.size(), 2u);
    // The explicit length keeps the zero byte; without it the expected string would end after
    // 0x88.
    EXPECT_EQ(raw[0].payload, std::string("\x88\x00\xff", 3));
    EXPECT_EQ(raw[0].seq, 1u);
    EXPECT_EQ(raw[1].payload, "\r\n");
    // The empty tick used up no number, so the second message sent is number 2, not 3.
    EXPECT_EQ(raw[1].seq, 2u);
    EXPECT_FALSE(raw[0].retain);
    EXPECT_EQ(out.published.size(), 2u); // telemetry unchanged: no flight, rc or debug
}

TEST(FlightPublisher, ChannelsGroupATicksSamplesByColumnAndName) {
    ListOut out;
    FlightPublisher publisher(out, "s", {});
    // Turns a column's x into seconds for the "t" field: x 10 gives 0.02 and x 11 gives 0.022.
    publisher.setTimeOf([](double x) { return std::optional<double>(x * 0.002); });
    // Each sample is series, x, value. The first two share x 10 and so form one column with ch1
    // and ch2; the third opens a new column at 11 that holds ch1 alone.
    const TickSample samples[] = {{1, 10, 1.5}, {2, 10, -2}, {1, 11, 0.1}};
    publisher.tick({}, samples, {}, Telemetry{});
    const auto channels = out.on("torvex/s/channels");
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].payload,
              R"({"seq":1,"columns":[{"x":10,"t":0.02,"ch1":1.5,"ch2":-2},{"x":11,"t":0.022,"ch1":0.1}]})");
    EXPECT_EQ(channels[0].seq, 1u);

    // With flight names on, series 10 is written as "roll" instead of by its number. A fragment is
    // sought, as only the name matters here.
    publisher.setFlightNames(true);
    const TickSample flight[] = {{10, 3, 45.5}};
    publisher.tick({}, flight, {}, Telemetry{});
    EXPECT_NE(out.on("torvex/s/channels").back().payload.find("\"roll\":45.5"), std::string::npos);
}

TEST(FlightPublisher, FlightRcAndDebugGoOutWhenTheyChange) {
    ListOut out;
    FlightPublisher publisher(out, "s", {});
    Telemetry t;
    t.roll = -2.0f;
    t.voltage = 3.7f;
    t.acc_x = -5;
    // Roll, voltage and acceleration differ from a default Telemetry, so flight goes out on this
    // first tick. The rc values are still zero and so count as unchanged.
    publisher.tick({}, {}, {}, t);
    publisher.tick({}, {}, {}, t); // the same values again: nothing new
    t.rc_throt = 1500;
    // The debug arrays count from 0 and the JSON names from 1: leds[0] is written as led1 and
    // numbers[5] as num6. Outputs that were not set in the tick are left out of the message.
    TickDebug debug;
    debug.leds[0] = true;
    debug.numbers[5] = 65535;
    publisher.tick({}, {}, debug, t);

    const auto flight = out.on("torvex/s/flight");
    // The third tick changed rc and debug but no flight value, so there is still one flight
    // message.
    ASSERT_EQ(flight.size(), 1u);
    // A change in one value sends the whole group, zeros included. The voltage is written as 3.7
    // because it is formatted as a float.
    EXPECT_EQ(flight[0].payload,
              R"({"seq":1,"acc_x":-5,"acc_y":0,"acc_z":0,"gyro_x":0,"gyro_y":0,"gyro_z":0,)"
              R"("mag_x":0,"mag_y":0,"mag_z":0,"roll":-2,"pitch":0,"yaw":0,"voltage":3.7})");
    const auto rc = out.on("torvex/s/rc");
    ASSERT_EQ(rc.size(), 1u);
    EXPECT_EQ(rc[0].payload, R"({"seq":1,"throt":1500,"yaw":0,"roll":0,"pitch":0,"aux1":0,"aux2":0,"aux3":0,"aux4":0,"aux5":0})");
    const auto dbg = out.on("torvex/s/debug");
    ASSERT_EQ(dbg.size(), 1u);
    EXPECT_EQ(dbg[0].payload, R"({"seq":1,"led1":true,"num6":65535})");
}

TEST(FlightPublisher, ChoicesLeaveTopicsOutAndDropsAreCounted) {
    ListOut out;
    // The first flag is raw; the other four switch the remaining topics off.
    PublishChoice onlyRaw{true, false, false, false, false};
    FlightPublisher publisher(out, "s", onlyRaw);
    Telemetry t;
    t.roll = 1;
    const TickSample samples[] = {{1, 0, 1}};
    // The tick also carries a sample and a changed roll, which would go out on channels and flight
    // with the default choice.
    publisher.tick(bytes({1}), samples, {}, t);
    ASSERT_EQ(out.published.size(), 1u);
    EXPECT_EQ(out.published[0].topic, "torvex/s/raw");

    // The ticks with bytes 2 and 3 are refused, yet each uses up a sequence number. The next
    // message that gets through is therefore number 4 after number 1, and a receiver can tell that
    // two are lost.
    out.full = true;
    publisher.tick(bytes({2}), {}, {}, t);
    publisher.tick(bytes({3}), {}, {}, t);
    EXPECT_EQ(publisher.dropped(), 2u);
    out.full = false;
    publisher.tick(bytes({4}), {}, {}, t);
    EXPECT_EQ(out.published.back().seq, 4u); // the gap shows in the numbers
}

TEST(FlightPublisher, AnnouncesStatusAndLayoutRetained) {
    ListOut out;
    FlightPublisher publisher(out, "s", {});
    FrameDefs frames;
    // Item types left alone read as Int16 in the layout, as items 1 and 4 show; type 9 is written
    // as null, which keeps the later items at their positions.
    frames[0].Enabled = true;
    frames[0].ItemType[1] = kFloat;
    frames[0].ItemType[2] = 9; // an empty item
    Channels channels;
    // Indexes count from 0 but the layout counts from 1: channels[1] is series 2, and source item
    // 1 is written as item 2. Its frame was left at the default and comes out as frame 1.
    channels[1].SourceItem = 1;
    channels[1].Scale = 0.5f;
    publisher.announce(frames, channels, false);
    ASSERT_EQ(out.announced.size(), 2u);
    EXPECT_EQ(out.announced[0].topic, "torvex/s/status");
    EXPECT_EQ(out.announced[0].payload, R"({"state":"online","station":"s","schema":1})");
    // A retained message is kept by the broker and handed to whoever subscribes later, so a late
    // watcher still learns the state.
    EXPECT_TRUE(out.announced[0].retain);
    const std::string& layout = out.announced[1].payload;
    EXPECT_EQ(out.announced[1].topic, "torvex/s/layout");
    EXPECT_NE(layout.find(R"({"frame":1,"fun":161,"enabled":true,"items":["Int16","Float",null,"Int16")"),
              std::string::npos)
        << layout;
    EXPECT_NE(layout.find(R"({"series":2,"name":"ch2","frame":1,"item":2,"scale":0.5})"), std::string::npos);
    // Called on the class, so the offline message can be built without a publisher object.
    EXPECT_EQ(FlightPublisher::statusMessage("s", false).payload,
              R"({"state":"offline","station":"s","schema":1})");
}

TEST(TickCollector, PassesEverythingOnAndKeepsATicksShareOnlyWhileActive) {
    // Counts what reaches the wrapped sink, to be compared with what the collector keeps for
    // itself.
    struct Counting final : RxSink {
        int samples = 0, leds = 0, numbers = 0;
        void addSample(int, double, double) override { ++samples; }
        void setDebugLed(int, bool) override { ++leds; }
        void setDebugNumber(int, int) override { ++numbers; }
    } window;
    TickCollector collector(window);
    // While inactive the collector still passes the sample to the window, but keeps neither it nor
    // the received bytes.
    collector.addSample(1, 0, 1);
    collector.received(bytes({1, 2}));
    EXPECT_TRUE(collector.samples().empty());
    EXPECT_TRUE(collector.raw().empty());
    collector.setActive(true);
    collector.addSample(3, 1, 2);
    collector.setDebugLed(2, true);
    collector.setDebugNumber(7, 5); // no such output: passed on, not kept
    collector.received(bytes({1, 2}));
    collector.received(bytes({3}));
    // One sample from before setActive and one from after: passing on does not depend on being
    // active.
    EXPECT_EQ(window.samples, 2);
    EXPECT_EQ(window.leds, 1);
    EXPECT_EQ(window.numbers, 1);
    ASSERT_EQ(collector.samples().size(), 1u);
    EXPECT_EQ(collector.samples()[0].series, 3);
    // Pieces received within one tick are joined: two bytes and then one make three.
    EXPECT_EQ(collector.raw().size(), 3u);
    // LED 2 is kept at index 1. An unset LED counts as false here, so the check fails for a
    // missing value as well as for a wrong one.
    EXPECT_TRUE(collector.debug().leds[1].value_or(false));
    EXPECT_FALSE(collector.debug().numbers[0].has_value());
}

} // namespace
} // namespace torvex
