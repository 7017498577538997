// The broker client against a real mosquitto on loopback: every message
// arrives in order, retained status and layout reach a late subscriber, the
// will tells a vanished station, a broker that dies and comes back is one
// message and a reconnect, a wrong password and a wrong CA are refused, and
// the outgoing queue never grows past its bound.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "mqtt/broker_client.h"
#include "mqtt/flight_publisher.h"
#include "tests/mqtt/test_broker.h"

namespace torvex {
namespace {

using testing::TestBroker;
using testing::TestBrokerOptions;
using testing::waitUntil;

// Sets only the address and the subscriptions. Login, will, CA file and queue size keep their
// defaults until a test changes them on the returned copy.
BrokerOptions optionsFor(const TestBroker& broker, std::vector<std::string> subscriptions = {}) {
    BrokerOptions options;
    options.url = *parseBrokerUrl(broker.url());
    options.subscriptions = std::move(subscriptions);
    return options;
}

// The tests poll this through waitUntil, as a client connects in the background after its
// constructor returns.
bool connected(const BrokerClient& client) {
    return client.status().state == BrokerState::Connected;
}

// Collects what a subscriber received, across calls.
struct Inbox {
    // Held by reference, so the client has to outlive the inbox.
    BrokerClient& client;
    std::vector<BrokerMessage> all;
    // Fetches new messages first, so it can serve as a waitUntil condition. The count covers
    // everything received so far, not just the latest batch.
    std::size_t count(const std::string& topic) {
        take();
        std::size_t n = 0;
        for (const BrokerMessage& m : all)
            n += m.topic == topic;
        return n;
    }
    void take() {
        for (BrokerMessage& m : client.takeReceived())
            all.push_back(std::move(m));
    }
};

// Has to stand in the test body itself, since GTEST_SKIP returns from the function it is in. The
// preprocessor splits arguments at commas inside braces, so options with several values are put in
// a variable first.
#define REQUIRE_BROKER(options)                                                         \
    if (!TestBroker::available(options))                                                \
    GTEST_SKIP() << "Debian's mosquitto (and mosquitto_passwd, openssl) are needed: scripts/deps.sh"

TEST(BrokerClient, EveryMessageArrivesInOrderWithItsSequenceNumber) {
    REQUIRE_BROKER(TestBrokerOptions{});
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    // The watcher has to be connected before the first publish: these messages are not retained,
    // and a broker does not pass them to a later subscriber.
    BrokerClient watcher(optionsFor(broker, {"torvex/bench/#"}));
    ASSERT_TRUE(waitUntil([&] { return connected(watcher); }));
    BrokerClient station(optionsFor(broker));
    ASSERT_TRUE(waitUntil([&] { return connected(station); }));

    // Every byte value, in messages of growing length: nothing lost, nothing changed.
    std::string sent;
    constexpr int kMessages = 2000;
    // Starts at 1 to match the sequence check below. The length is i % 300, so some payloads, such
    // as number 300, are empty and must arrive too.
    for (int i = 1; i <= kMessages; ++i) {
        BrokerMessage m;
        m.topic = "torvex/bench/raw";
        for (int k = 0; k < i % 300; ++k)
            m.payload += static_cast<char>((i + k) & 0xFF);
        m.seq = static_cast<std::uint64_t>(i);
        // Copied before the message is moved into the queue.
        sent += m.payload;
        ASSERT_TRUE(station.publish(std::move(m)));
    }
    Inbox inbox{watcher, {}};
    ASSERT_TRUE(waitUntil([&] { return inbox.count("torvex/bench/raw") == kMessages; }));
    std::string got;
    for (std::size_t i = 0; i < inbox.all.size(); ++i) {
        // One check for order, loss and repetition: the message at position i must carry number i
        // + 1.
        EXPECT_EQ(inbox.all[i].seq, i + 1);
        got += inbox.all[i].payload;
    }
    EXPECT_EQ(got, sent);
    EXPECT_EQ(station.counts().dropped, 0u);
    EXPECT_EQ(watcher.counts().receiveDropped, 0u);
}

TEST(BrokerClient, StatusAndLayoutAreRetainedAndTheWillSaysOffline) {
    REQUIRE_BROKER(TestBrokerOptions{});
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    const BrokerMessage offline = FlightPublisher::statusMessage("s1", false);
    const BrokerMessage online = FlightPublisher::statusMessage("s1", true);

    // A station in a process of its own that vanishes without a goodbye.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child sets a will but no goodbye, so the offline status can only come from the broker.
    if (child == 0) {
        BrokerOptions options = optionsFor(broker);
        options.will = offline;
        auto* station = new BrokerClient(options); // never destroyed: no goodbye
        station->setAnnouncement(online);
        BrokerMessage layout{"torvex/s1/layout", "{\"seq\":1}", true, 1};
        station->setAnnouncement(layout);
        waitUntil([&] { return connected(*station); });
        // A second client shows that the layout has reached the broker. Connected alone would not
        // prove that, and the exit could come before the layout was sent.
        BrokerClient probe(optionsFor(broker, {"torvex/s1/layout"}));
        waitUntil([&] { return !probe.takeReceived().empty(); });
        ::_exit(0); // the socket closes without DISCONNECT
    }
    int status = 0;
    // Returns once the child has ended, so its socket is closed before the late subscriber
    // connects.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // A subscriber that comes later still gets the retained messages.
    BrokerClient late(optionsFor(broker, {"torvex/s1/#"}));
    Inbox inbox{late, {}};
    // Waits for both messages in any order and lets others pass. The retain flag is checked
    // because a broker sets it on stored messages it hands to a new subscriber.
    ASSERT_TRUE(waitUntil([&] {
        inbox.take();
        bool layout = false, gone = false;
        for (const BrokerMessage& m : inbox.all) {
            layout |= m.topic == "torvex/s1/layout" && m.retain && m.payload == "{\"seq\":1}";
            gone |= m.topic == "torvex/s1/status" && m.retain && m.payload == offline.payload;
        }
        return layout && gone;
    }));
}

TEST(BrokerClient, AStationThatStopsSaysOfflineItself) {
    REQUIRE_BROKER(TestBrokerOptions{});
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    BrokerClient watcher(optionsFor(broker, {"torvex/s2/status"}));
    ASSERT_TRUE(waitUntil([&] { return connected(watcher); }));
    {
        BrokerOptions options = optionsFor(broker);
        options.will = FlightPublisher::statusMessage("s2", false);
        // A broker discards the will after a proper disconnect, so a station that stops in order
        // has to publish the same message itself.
        options.goodbye = options.will;
        BrokerClient station(options);
        // The end of this scope destroys the station, and that is when the goodbye goes out.
        station.setAnnouncement(FlightPublisher::statusMessage("s2", true));
        ASSERT_TRUE(waitUntil([&] { return connected(station); }));
    }
    Inbox inbox{watcher, {}};
    // Exactly two messages: online from the announcement, then offline from the goodbye. The
    // watcher subscribes to this topic alone, so the positions in the inbox are theirs.
    ASSERT_TRUE(waitUntil([&] { return inbox.count("torvex/s2/status") == 2; }));
    EXPECT_NE(inbox.all[0].payload.find("\"online\""), std::string::npos);
    EXPECT_NE(inbox.all[1].payload.find("\"offline\""), std::string::npos);
}

TEST(BrokerClient, ABrokerKilledAndRestartedIsOneMessageAndAReconnect) {
    REQUIRE_BROKER(TestBrokerOptions{});
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    BrokerClient station(optionsFor(broker));
    station.setAnnouncement(FlightPublisher::statusMessage("s3", true));
    ASSERT_TRUE(waitUntil([&] { return connected(station); }));
    // The baseline for the counts below, so they do not depend on how many changes the first
    // connection made.
    const std::uint64_t changesWhenUp = station.status().changes;

    broker.kill();
    ASSERT_TRUE(waitUntil([&] { return station.status().state == BrokerState::Lost; }));
    // Publishing goes on into the queue while the broker is away.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(station.publish({"torvex/s3/raw", "x", false, static_cast<std::uint64_t>(i + 1)}));
    // Several reconnect attempts fail meanwhile; they add no message.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(station.status().state, BrokerState::Lost);
    // One change from connected to lost; the failed attempts stay within the same state.
    EXPECT_EQ(station.status().changes, changesWhenUp + 1);

    ASSERT_TRUE(broker.start());
    BrokerClient watcher(optionsFor(broker, {"torvex/s3/#"}));
    ASSERT_TRUE(waitUntil([&] { return connected(watcher); }));
    ASSERT_TRUE(waitUntil([&] { return connected(station); }));
    // The first connection and the one after the restart; failed attempts are not counted.
    EXPECT_EQ(station.counts().connects, 2u);
    EXPECT_EQ(station.status().changes, changesWhenUp + 2);
    // The retained status is there again on the new broker.
    Inbox inbox{watcher, {}};
    // The station may reconnect before or after the watcher, so the status can come as a stored
    // message or a live one. At least one is therefore the right check.
    ASSERT_TRUE(waitUntil([&] { return inbox.count("torvex/s3/status") >= 1; }));
}

TEST(BrokerClient, AWrongPasswordIsRefusedOnceAndARightOneLogsIn) {
    // User, password and no TLS.
    const TestBrokerOptions secured{"pilot", "correct horse", false};
    REQUIRE_BROKER(secured);
    TestBroker broker(secured);
    ASSERT_TRUE(broker.start());

    BrokerOptions wrong = optionsFor(broker);
    wrong.user = "pilot";
    wrong.password = "wrong";
    BrokerClient refused(wrong);
    ASSERT_TRUE(waitUntil([&] { return refused.status().state == BrokerState::LoginRefused; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // it tries again meanwhile
    EXPECT_EQ(refused.status().state, BrokerState::LoginRefused);
    // Each further refusal repeats the same state and adds no change.
    EXPECT_EQ(refused.status().changes, 1u);
    // The text shown to the user must not contain the password that was tried.
    EXPECT_EQ(refused.status().detail.find("wrong"), std::string::npos);

    // Only the password differs from the refused client, so nothing else can explain the login.
    BrokerOptions right = wrong;
    right.password = "correct horse";
    BrokerClient accepted(right);
    ASSERT_TRUE(waitUntil([&] { return connected(accepted); }));
}

TEST(BrokerClient, TlsChecksTheServerCertificateAgainstTheGivenCa) {
    const TestBrokerOptions tls{{}, {}, true};
    REQUIRE_BROKER(tls);
    TestBroker broker(tls);
    ASSERT_TRUE(broker.start());

    BrokerOptions good = optionsFor(broker, {"torvex/t/#"});
    good.caFile = broker.caFile().string();
    BrokerClient trusted(good);
    ASSERT_TRUE(waitUntil([&] { return connected(trusted); }));
    // The client subscribes to the topic it publishes, so its own message comes back through the
    // broker and proves both directions over TLS.
    ASSERT_TRUE(trusted.publish({"torvex/t/raw", "secret bytes", false, 1}));
    Inbox inbox{trusted, {}};
    ASSERT_TRUE(waitUntil([&] { return inbox.count("torvex/t/raw") == 1; }));

    // Copies the working options and changes only the CA, so the failure comes from the
    // certificate check.
    BrokerOptions bad = good;
    bad.caFile = broker.otherCaFile().string();
    BrokerClient untrusted(bad);
    ASSERT_TRUE(waitUntil([&] { return untrusted.status().state == BrokerState::TlsFailed; }));
    // A connection that fails in TLS is not counted as a connect.
    EXPECT_EQ(untrusted.counts().connects, 0u);

    // Checking turned off explicitly: the same wrong CA gets through.
    BrokerOptions unchecked = bad;
    unchecked.verifyServer = false;
    BrokerClient insecure(unchecked);
    ASSERT_TRUE(waitUntil([&] { return connected(insecure); }));
}

TEST(BrokerClient, WhatCannotBePublishedIsDroppedFromABoundedQueueAndCounted) {
    REQUIRE_BROKER(TestBrokerOptions{});
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    // Started first so that the options get a real address, then stopped so that nothing can leave
    // the queue.
    broker.stop(); // an address where nobody answers
    BrokerOptions options = optionsFor(broker);
    // Room for at most 65 payloads of 1000 bytes, so 200 cannot all fit. The lower bound of 50
    // below leaves space for whatever else a message is charged.
    options.queueBytes = 64 * 1024;
    BrokerClient station(options);
    const std::string chunk(1000, 'r');
    int taken = 0;
    for (int i = 0; i < 200; ++i)
        taken += station.publish({"torvex/q/raw", chunk, false, static_cast<std::uint64_t>(i + 1)});
    const BrokerCounts counts = station.counts();
    EXPECT_LE(counts.queuedBytes, options.queueBytes);
    EXPECT_GT(taken, 50);
    // Each refused message is counted as dropped exactly once, so taken and dropped together make
    // 200.
    EXPECT_EQ(counts.dropped, static_cast<std::uint64_t>(200 - taken));
}

} // namespace
} // namespace torvex
