#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "serial/serial_port.h"

namespace torvex {

// Sees every byte that crosses the link, in order: what the receive tick took
// from the port and what a write handed to it. Only those: the bytes an open
// throws away are read from the port too, but never counted.
class LinkTap {
public:
    virtual ~LinkTap() = default;
    virtual void received(std::span<const std::uint8_t> bytes) = 0;
    virtual void sent(std::span<const std::uint8_t> bytes) = 0;
};

// The receive tick's port, with a tap that sees what the tick reads: exactly
// the bytes the RX counter counts.
class TappedSource final : public ByteSource {
public:
    TappedSource(ByteSource& source, LinkTap& tap) : m_source(source), m_tap(tap) {}

    bool isOpen() const override { return m_source.isOpen(); }
    std::int64_t bytesWaiting() override { return m_source.bytesWaiting(); }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t got = std::min(m_source.read(buffer, count), count);
        if (got > 0)
            m_tap.received({buffer, got});
        return got;
    }

private:
    ByteSource& m_source;
    LinkTap& m_tap;
};

// The port as the senders use it, with a tap that sees the bytes the driver
// took, in the order they go out, as the TX counter counts them. Writes wait
// in the port's queue first and a control frame still waiting can be
// replaced there, so the tap keeps the same line-up and hands on what the
// port reports as taken.
class TappedPort final : public SerialPort {
public:
    TappedPort(std::unique_ptr<SerialPort> port, LinkTap& tap)
        : m_port(std::move(port)), m_tap(tap) {}

    bool isOpen() const override { return m_port->isOpen(); }
    std::int64_t bytesWaiting() override { return m_port->bytesWaiting(); }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        return m_port->read(buffer, count);
    }
    bool open(const PortSettings& settings) override {
        m_waiting.clear(); // what a close dropped never went out
        return m_port->open(settings);
    }
    void close() override { m_port->close(); }
    WriteResult write(std::span<const std::uint8_t> bytes) override;
    WriteResult writeLatest(std::span<const std::uint8_t> bytes) override;
    std::uint64_t takeBytesSent() override;
    std::string errorText() const override { return m_port->errorText(); }
    bool deviceLost() const override { return m_port->deviceLost(); }
    OpenFailure openFailure() const override { return m_port->openFailure(); }
    bool openPending() const override { return m_port->openPending(); }
    std::string linkSummary() const override { return m_port->linkSummary(); }
    std::uint64_t receiveHeldBack() const override { return m_port->receiveHeldBack(); }

private:
    struct Message {
        std::vector<std::uint8_t> bytes;
        bool latest = false;
        std::size_t taken = 0; // bytes of it the driver took
    };

    std::unique_ptr<SerialPort> m_port;
    LinkTap& m_tap;
    std::deque<Message> m_waiting;
};

} // namespace torvex
