// Watching a station through a real broker: its raw bytes are the port's
// received bytes, a gap in the numbers is counted as missed, a message
// without a number is ignored and counted, and a write never leaves.

#include <gtest/gtest.h>

#include <vector>

#include "mqtt/watch_link.h"
#include "tests/mqtt/test_broker.h"

namespace torvex {
namespace {

using testing::TestBroker;
using testing::waitUntil;

TEST(WatchLink, TakesTheStationsRawBytesCountsGapsAndNeverSends) {
    if (!TestBroker::available())
        GTEST_SKIP() << "Debian's mosquitto is needed: scripts/deps.sh";
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    WatchLink link;
    PortSettings settings;
    // The link takes the broker and the station from one name: the part after /torvex/ is the
    // station.
    settings.name = broker.url() + "/torvex/bench";
    ASSERT_TRUE(link.open(settings)) << link.errorText();
    ASSERT_TRUE(link.isOpen());
    // open() returns before the link is up. Raw messages sent before that would be lost, as they
    // are not retained.
    ASSERT_TRUE(waitUntil([&] { return !link.openPending(); }));

    BrokerOptions station;
    station.url = *parseBrokerUrl(broker.url());
    BrokerClient publisher(station);
    ASSERT_TRUE(waitUntil([&] { return publisher.status().state == BrokerState::Connected; }));
    // The fields are topic, payload, retain and sequence number, where 0 stands for no number.
    // Payloads with a zero byte need the explicit length.
    ASSERT_TRUE(publisher.publish({"torvex/bench/raw", std::string("\x88\xaf", 2), false, 1}));
    ASSERT_TRUE(publisher.publish({"torvex/bench/raw", "no number", false, 0}));
    ASSERT_TRUE(publisher.publish({"torvex/bench/raw", std::string("\x00\x01", 2), false, 2}));
    ASSERT_TRUE(publisher.publish({"torvex/bench/raw", "\r\n", false, 5})); // 3 and 4 never came
    // Another station's topic: its bytes must not show up in the stream, nor its number in the
    // counts.
    ASSERT_TRUE(publisher.publish({"torvex/other/raw", "not ours", false, 6}));

    std::vector<std::uint8_t> got;
    ASSERT_TRUE(waitUntil([&] {
        std::uint8_t buffer[64];
        // The read fills the buffer and returns its length before insert copies the range; the
        // loop empties the link on each poll.
        while (link.bytesWaiting() > 0)
            got.insert(got.end(), buffer, buffer + link.read(buffer, sizeof buffer));
        // Three numbered messages of two bytes each; "no number" adds nothing.
        return got.size() >= 6;
    }));
    EXPECT_EQ(got, (std::vector<std::uint8_t>{0x88, 0xAF, 0x00, 0x01, 0x0D, 0x0A}));
    // The numbers seen are 1, 2 and 5, so 5 - 2 - 1 = 2 are missing. The message without a number
    // counts as ignored and does not disturb this sum.
    EXPECT_EQ(link.missed(), 2u);
    EXPECT_EQ(link.ignored(), 1u);
    EXPECT_NE(link.linkSummary().find("bench"), std::string::npos);

    const std::uint8_t frame[] = {0x88, 0xA1, 0x00, 0x29};
    // Both ways of writing are refused, the count of sent bytes stays at zero, and the error text
    // gives the reason.
    EXPECT_EQ(link.write(frame), WriteResult::Refused);
    EXPECT_EQ(link.writeLatest(frame), WriteResult::Refused);
    EXPECT_EQ(link.takeBytesSent(), 0u);
    EXPECT_EQ(link.errorText(), WatchLink::kNoSendingText);
}

TEST(WatchLink, AnAddressWithoutAStationDoesNotOpen) {
    WatchLink link;
    PortSettings settings;
    // No station at all, a station of two levels, and a name that is not allowed. One link is
    // reused, so each failed open must leave it closed with a reason set.
    for (const char* name : {"mqtt://127.0.0.1", "mqtt://127.0.0.1/torvex/a/b", "mqtt://h/torvex/.."}) {
        settings.name = name;
        EXPECT_FALSE(link.open(settings)) << name;
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(link.errorText().empty());
    }
}

} // namespace
} // namespace torvex
