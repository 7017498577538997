#pragma once
// mqtt://HOST[:PORT]/torvex/STATION (or mqtts://) as a port: the station's
// raw topic becomes the received bytes, so the watching window decodes, shows
// and records exactly what the station received. A watcher never sends to a
// controller: every write is refused with a text that says why.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "mqtt/broker_client.h"
#include "serial/serial_port.h"

namespace torvex {

class WatchLink final : public SerialPort {
public:
    static constexpr char kNoSendingText[] =
        "观看 MQTT 站点时不向飞控发送: 只有连着飞控的站点能发送和遥控";

    WatchLink() = default;
    ~WatchLink() override;

    [[nodiscard]] bool isOpen() const override { return m_client != nullptr; }
    [[nodiscard]] std::int64_t bytesWaiting() override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;
    [[nodiscard]] bool open(const PortSettings& settings) override;
    void close() override;
    [[nodiscard]] WriteResult write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] WriteResult writeLatest(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::uint64_t takeBytesSent() override { return 0; }
    [[nodiscard]] std::string errorText() const override { return m_error; }
    [[nodiscard]] bool deviceLost() const override { return false; }
    [[nodiscard]] bool openPending() const override;
    [[nodiscard]] std::string linkSummary() const override;

    // Messages of the raw topic that never came (gaps in the sequence numbers).
    [[nodiscard]] std::uint64_t missed() const { return m_missed; }
    // Messages on the station's topics that could not be taken (no sequence number).
    [[nodiscard]] std::uint64_t ignored() const { return m_ignored; }
    [[nodiscard]] bool stationOnline() const { return m_online; }

private:
    void take();

    std::unique_ptr<BrokerClient> m_client;
    BrokerUrl m_url;
    std::string m_rawTopic, m_statusTopic;
    std::deque<std::uint8_t> m_bytes;
    std::uint64_t m_lastSeq = 0;
    std::uint64_t m_missed = 0;
    std::uint64_t m_ignored = 0;
    bool m_online = false;
    std::string m_error;
};

} // namespace torvex
