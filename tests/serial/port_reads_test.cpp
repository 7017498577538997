// How the port takes received bytes from a real pseudo-terminal: every byte
// once and in order, whether the event loop's notifier or the tick took it,
// and the loop woken once between two ticks rather than for every write.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "serial/qt_serial_port.h"
#include "tests/serial/notifier_wake_counter.h"
#include "tests/serial/pty_pair.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PortReadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PortSettings settings;
        settings.name = pty.path();
        ASSERT_TRUE(port.open(settings)) << port.errorText();
    }

    // The next `count` bytes of one endless numbered stream.
    Bytes nextBytes(std::size_t count) {
        Bytes bytes(count);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(m_written++ % 251);
        return bytes;
    }
    void send(std::size_t count) { ASSERT_TRUE(pty.writeMaster(nextBytes(count))); }

    // What a tick takes: everything the port has; each byte must be the next
    // of the stream.
    std::size_t takeAll() {
        const std::int64_t waiting = port.bytesWaiting();
        Bytes got(static_cast<std::size_t>(std::max<std::int64_t>(waiting, 0)));
        got.resize(port.read(got.data(), got.size()));
        for (const std::uint8_t byte : got) {
            EXPECT_EQ(byte, m_read % 251) << "byte " << m_read;
            ++m_read;
        }
        return got.size();
    }

    PtyPair pty;
    QtSerialPort port;

private:
    std::size_t m_written = 0;
    std::size_t m_read = 0;
};

TEST_F(PortReadsTest, BytesAfterTheFirstWaitForTheTickWhichTakesEveryByteInOrder) {
    NotifierWakeCounter counter;
    send(20);
    pumpEvents(20);
    EXPECT_EQ(counter.wakeUps, 1); // the first bytes since the last tick
    for (int write = 0; write < 9; ++write) {
        send(20);
        pumpEvents(5);
    }
    EXPECT_EQ(counter.wakeUps, 1); // the rest wait in the system
    // The tick gets what the notifier took and what the system still holds.
    EXPECT_EQ(takeAll(), 200u);

    send(1500);
    pumpEvents(20);
    EXPECT_EQ(counter.wakeUps, 2); // after a tick the next bytes wake the loop again
    send(50);
    pumpEvents(5);
    EXPECT_EQ(takeAll(), 1550u);
    EXPECT_EQ(takeAll(), 0u);
}

TEST_F(PortReadsTest, AMessageJustBeforeAHangUpIsKept) {
    send(2000);
    pumpEvents(20);
    EXPECT_EQ(takeAll(), 2000u);
    send(32);
    pumpEvents(20);
    // The system throws away what it still holds when the line hangs up, so
    // the notifier must have taken these already.
    pty.closeMaster();
    pumpEvents(20);
    EXPECT_EQ(takeAll(), 32u);
    EXPECT_TRUE(port.deviceLost());
}

} // namespace
} // namespace torvex::testing
