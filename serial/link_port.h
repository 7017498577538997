#pragma once
// The port the session opens: on every open it hands the settings to the link
// that the port name's scheme picks (a serial device, a TCP or UDP link …),
// made by the factory the first time that kind is opened and kept for the
// next open, so what a link remembers between opens (the serial port's last
// flow control) stays. Everything above sees one SerialPort.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "serial/serial_port.h"

namespace torvex {

// Makes the link for a scheme ("" for a serial device); nullptr for a scheme
// it does not know.
using LinkMaker = std::function<std::unique_ptr<SerialPort>(const std::string& scheme)>;

class LinkPort final : public SerialPort {
public:
    explicit LinkPort(LinkMaker maker) : m_maker(std::move(maker)) {}

    [[nodiscard]] bool isOpen() const override { return m_link && m_link->isOpen(); }
    [[nodiscard]] std::int64_t bytesWaiting() override {
        return m_link ? m_link->bytesWaiting() : 0;
    }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        return m_link ? m_link->read(buffer, count) : 0;
    }

    [[nodiscard]] bool open(const PortSettings& settings) override;
    void close() override;
    [[nodiscard]] WriteResult write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] WriteResult writeLatest(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::uint64_t takeBytesSent() override {
        return m_link ? m_link->takeBytesSent() : 0;
    }
    [[nodiscard]] std::string errorText() const override;
    [[nodiscard]] bool deviceLost() const override { return m_link && m_link->deviceLost(); }
    [[nodiscard]] OpenFailure openFailure() const override;
    [[nodiscard]] bool openPending() const override { return m_link && m_link->openPending(); }
    [[nodiscard]] std::string linkSummary() const override {
        return m_link ? m_link->linkSummary() : std::string();
    }
    [[nodiscard]] std::uint64_t receiveHeldBack() const override {
        return m_link ? m_link->receiveHeldBack() : 0;
    }

    // The link of the last open, nullptr before the first or after an
    // unknown scheme.
    [[nodiscard]] SerialPort* current() const { return m_link; }

private:
    LinkMaker m_maker;
    std::map<std::string, std::unique_ptr<SerialPort>> m_links; // by scheme
    SerialPort* m_link = nullptr;
    std::string m_error; // why the last open found no link for its name
};

} // namespace torvex
