// The tapped port hands the tap exactly the bytes the driver took, in the
// order they left, while writes wait in the real output queue and a waiting
// control frame is replaced in its place.

#include <gtest/gtest.h>

#include "serial/link_tap.h"
#include "serial/output_queue.h"

namespace torvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A port whose driver takes bytes only when the test says so, one message at
// a time from the front of the queue, as the real port feeds its driver.
class SlowLinePort final : public SerialPort {
public:
    Bytes line; // what the driver took

    void driverTakes(std::size_t count) {
        while (count > 0) {
            if (m_held.empty()) {
                if (m_queue.empty())
                    return;
                const auto front = m_queue.front();
                m_held.assign(front.begin(), front.end());
                m_queue.pop();
            }
            const std::size_t n = std::min(count, m_held.size());
            line.insert(line.end(), m_held.begin(),
                        m_held.begin() + static_cast<std::ptrdiff_t>(n));
            m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(n));
            m_taken += n;
            count -= n;
        }
    }

    bool isOpen() const override { return true; }
    std::int64_t bytesWaiting() override { return 0; }
    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
    bool open(const PortSettings&) override { return true; }
    void close() override {}
    WriteResult write(std::span<const std::uint8_t> bytes) override {
        return result(m_queue.push(bytes));
    }
    WriteResult writeLatest(std::span<const std::uint8_t> bytes) override {
        return result(m_queue.pushLatest(bytes));
    }
    std::uint64_t takeBytesSent() override { return std::exchange(m_taken, 0); }
    std::string errorText() const override { return {}; }
    bool deviceLost() const override { return false; }

private:
    static WriteResult result(OutputQueue::Result r) {
        switch (r) {
        case OutputQueue::Result::Queued:
            return WriteResult::Queued;
        case OutputQueue::Result::Replaced:
            return WriteResult::Replaced;
        case OutputQueue::Result::Full:
            break;
        }
        return WriteResult::Refused;
    }

    OutputQueue m_queue{12};
    Bytes m_held;
    std::uint64_t m_taken = 0;
};

class SentBytes final : public LinkTap {
public:
    Bytes bytes;
    void received(std::span<const std::uint8_t>) override { ADD_FAILURE() << "no reads here"; }
    void sent(std::span<const std::uint8_t> taken) override {
        bytes.insert(bytes.end(), taken.begin(), taken.end());
    }
};

TEST(TappedPort, TheTapSeesWhatTheDriverTookInTheOrderItLeft) {
    auto owned = std::make_unique<SlowLinePort>();
    SlowLinePort& port = *owned;
    SentBytes tap;
    TappedPort tapped(std::move(owned), tap);

    EXPECT_EQ(tapped.write(Bytes{1, 2, 3}), WriteResult::Queued);
    EXPECT_EQ(tapped.writeLatest(Bytes{0xC1, 0xC1}), WriteResult::Queued);
    EXPECT_EQ(tapped.write(Bytes{4, 5}), WriteResult::Queued);
    port.driverTakes(2);
    EXPECT_EQ(tapped.takeBytesSent(), 2u);
    EXPECT_EQ(tap.bytes, (Bytes{1, 2}));

    // The waiting control frame is replaced where it stands, before 4 5.
    EXPECT_EQ(tapped.writeLatest(Bytes{0xC2, 0xC2, 0xC2}), WriteResult::Replaced);
    // A write that does not fit is refused and never reaches the tap.
    EXPECT_EQ(tapped.write(Bytes(10, 9)), WriteResult::Refused);
    port.driverTakes(100);
    EXPECT_EQ(tapped.takeBytesSent(), 6u);
    EXPECT_EQ(tap.bytes, port.line);
    EXPECT_EQ(tap.bytes, (Bytes{1, 2, 3, 0xC2, 0xC2, 0xC2, 4, 5}));
    EXPECT_EQ(tapped.takeBytesSent(), 0u);
    EXPECT_EQ(tap.bytes.size(), 8u);
}

TEST(TappedPort, AReadIsNoSentByteAndATappedSourceSeesWhatTheTickRead) {
    struct Fixed final : ByteSource {
        Bytes bytes{7, 8, 9};
        bool isOpen() const override { return true; }
        std::int64_t bytesWaiting() override { return static_cast<std::int64_t>(bytes.size()); }
        std::size_t read(std::uint8_t* out, std::size_t count) override {
            const std::size_t n = std::min(count, bytes.size());
            std::copy_n(bytes.begin(), n, out);
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            return n;
        }
    } source;
    struct Received final : LinkTap {
        Bytes got;
        void received(std::span<const std::uint8_t> b) override {
            got.insert(got.end(), b.begin(), b.end());
        }
        void sent(std::span<const std::uint8_t>) override { ADD_FAILURE() << "no writes here"; }
    } tap;
    TappedSource tapped(source, tap);
    std::uint8_t buffer[2];
    EXPECT_EQ(tapped.read(buffer, 2), 2u);
    EXPECT_EQ(tapped.read(buffer, 2), 1u);
    EXPECT_EQ(tap.got, (Bytes{7, 8, 9}));
}

} // namespace
} // namespace torvex
