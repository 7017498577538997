// How the port takes received bytes from a real pseudo-terminal: every byte
// once and in order, whether the event loop's notifier or the tick took it;
// the loop woken once between two ticks rather than for every write while the
// line is quiet, every byte read between ticks while it is busy, and the line
// held back at the port's bound.

#include <gtest/gtest.h>

#include <QCoreApplication>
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
            if (byte != m_read % 251) {
                ADD_FAILURE() << "byte " << m_read << " is " << int(byte);
                break;
            }
            ++m_read;
        }
        return got.size();
    }
    // Bytes of the stream the line has taken.
    [[nodiscard]] std::size_t written() const { return m_written; }
    // Writes what the line takes now of the next `count` bytes of the stream.
    std::size_t offer(std::size_t count) {
        const Bytes bytes = nextBytes(count);
        const std::size_t taken = pty.writeMasterNow(bytes.data(), bytes.size());
        m_written -= count - taken; // the rest is offered again next time
        return taken;
    }
    // Runs the event loop until the port holds `count` bytes, or for a
    // second of the loop's own time at most (a failure, never a figure).
    void waitUntilHeld(std::size_t count) {
        for (int round = 0; round < 1000 && port.bytesHeld() < count; ++round)
            pumpEvents(1);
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

// A busy line fills the system's small queue long before the next tick.
TEST_F(PortReadsTest, WhileTheLineIsBusyBytesAreReadBetweenTicksAndOnlyAtTicksOnceItIsQuiet) {
    send(8000);
    pumpEvents(20);
    EXPECT_EQ(takeAll(), 8000u); // a busy tick
    // Far more than the system holds, and no tick: the port reads it all.
    std::size_t sent = 0;
    for (int write = 0; write < 64; ++write) {
        send(4096);
        sent += 4096;
        waitUntilHeld(sent);
        ASSERT_EQ(port.bytesHeld(), sent) << "write " << write;
    }
    EXPECT_EQ(takeAll(), sent);

    send(100);
    pumpEvents(20);
    EXPECT_EQ(takeAll(), 100u); // a quiet tick
    NotifierWakeCounter counter;
    for (int write = 0; write < 10; ++write) {
        send(20);
        pumpEvents(5);
    }
    EXPECT_EQ(counter.wakeUps, 1);
    EXPECT_EQ(takeAll(), 200u);
}

// An unpaced writer against ticks that take nothing: the port stops at its
// bound, the line refuses the writer, and every byte still arrives in order
// once the ticks take them.
TEST_F(PortReadsTest, AWriterThatOutrunsTheTicksIsHeldBackAtTheBoundAndLosesNothing) {
    send(8000);
    pumpEvents(20);
    EXPECT_EQ(takeAll(), 8000u);
    EXPECT_EQ(port.receiveHeldBack(), 0u);
    std::size_t offered = 0;
    while (port.receiveHeldBack() == 0 && offered < 2 * ReceiveBuffer::kBound) {
        offered += offer(64 * 1024);
        QCoreApplication::processEvents();
    }
    ASSERT_GT(port.receiveHeldBack(), 0u);
    EXPECT_EQ(port.bytesHeld(), ReceiveBuffer::kBound);
    EXPECT_EQ(port.receiveHeldBack(), ReceiveBuffer::kBound);
    // Held back: the system's queue fills and stays full.
    for (int round = 0; round < 5; ++round) {
        while (offer(64 * 1024) > 0)
            ;
        pumpEvents(10);
    }
    EXPECT_EQ(offer(64 * 1024), 0u);
    EXPECT_EQ(port.bytesHeld(), ReceiveBuffer::kBound);

    // The ticks catch up: the bound, then what the system held meanwhile.
    std::size_t taken = 8000 + takeAll();
    EXPECT_EQ(taken, 8000 + ReceiveBuffer::kBound);
    for (int round = 0; round < 1000 && taken < written(); ++round) {
        pumpEvents(5);
        taken += takeAll();
    }
    EXPECT_EQ(taken, written());
    EXPECT_GT(taken, 8000 + ReceiveBuffer::kBound); // what the system held back meanwhile
    EXPECT_EQ(port.receiveHeldBack(), 0u);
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
