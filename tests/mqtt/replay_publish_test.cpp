// torvex-replay --mqtt: a raw dump published as a station publishes its link,
// every byte in order, with status online first and offline last; a broker
// that cannot be reached is an error, not a silent run.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "mqtt/broker_client.h"
#include "tests/mqtt/test_broker.h"

namespace torvex {
namespace {

using testing::TestBroker;
using testing::waitUntil;

TEST(ReplayPublish, ADumpArrivesWholeBetweenOnlineAndOffline) {
    if (!TestBroker::available())
        GTEST_SKIP() << "Debian's mosquitto is needed: scripts/deps.sh";
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    BrokerOptions watch;
    watch.url = *parseBrokerUrl(broker.url());
    watch.subscriptions = {"torvex/past/#"};
    BrokerClient watcher(watch);
    // The watcher connects before the replay starts, since a broker does not hand unretained
    // messages to someone who subscribes later.
    ASSERT_TRUE(waitUntil([&] { return watcher.status().state == BrokerState::Connected; }));

    std::string dump;
    // As 7 is odd, 256 steps pass through every byte value, zero and line ends included. The batch
    // size of 1000 is no multiple of 256, so neighbouring batches differ and swapping them would
    // show.
    for (int i = 0; i < 50'000; ++i)
        dump += static_cast<char>((i * 7) & 0xFF);
    const auto file = broker.folder() / "dump.bin";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // replay opens the file.
    std::ofstream(file, std::ios::binary) << dump;
    const std::string command = std::string(TORVEX_REPLAY) + " --mqtt " + broker.url() +
                                " --station past --speed 0 --batch 1000 " + file.string() +
                                " >/dev/null 2>" + (broker.folder() / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<BrokerMessage> got;
    // Messages arrive over several polls, so each poll appends to what is already there. The wait
    // ends when the newest message is the offline status, which must come after the last raw
    // bytes.
    ASSERT_TRUE(waitUntil([&] {
        for (BrokerMessage& m : watcher.takeReceived())
            got.push_back(std::move(m));
        return !got.empty() && got.back().topic == "torvex/past/status" &&
               got.back().payload.find("offline") != std::string::npos;
    }));
    std::string raw;
    std::uint64_t seq = 0;
    for (const BrokerMessage& m : got)
        if (m.topic == "torvex/past/raw") {
            // Numbers must run 1, 2, 3 without a gap or a repeat.
            EXPECT_EQ(m.seq, ++seq);
            raw += m.payload;
        }
    // 50,000 bytes in batches of 1000 make 50 messages.
    EXPECT_EQ(seq, 50u);
    EXPECT_EQ(raw, dump);
    EXPECT_EQ(got.front().topic, "torvex/past/status");
    EXPECT_NE(got.front().payload.find("online"), std::string::npos);
}

TEST(ReplayPublish, ABrokerThatIsNotThereIsAnError) {
    if (!TestBroker::available())
        GTEST_SKIP() << "Debian's mosquitto is needed: scripts/deps.sh";
    // The port was just given out by the system and released, so a connection to it should be
    // refused.
    const std::string url = "mqtt://127.0.0.1:" + std::to_string(testing::freeLoopbackPort());
    const std::string command = std::string(TORVEX_REPLAY) + " --mqtt " + url +
                                " --station past /dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS means something only after
    // a normal exit.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(std::system((std::string(TORVEX_REPLAY) + " --mqtt " + url +
                           " /dev/null >/dev/null 2>&1").c_str()),
              0) << "--mqtt without --station";
}

} // namespace
} // namespace torvex
