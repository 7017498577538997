/*
 * Presents a station's broker topics as a receive-only port. open() subscribes to the raw and
 * status topics, and take() sorts what the client has received: raw payloads join m_bytes, status
 * payloads set the online flag. bytesWaiting() is what runs take(), so it has to be called for
 * read() to see new bytes.
 */
#include "mqtt/watch_link.h"

#include <algorithm>

namespace torvex {

WatchLink::~WatchLink() {
    close();
}

// The old client goes first, so a bad URL leaves the port closed with the reason in m_error.
bool WatchLink::open(const PortSettings& settings) {
    close();
    std::string error;
    const auto url = parseBrokerUrl(settings.name, &error);
    if (!url || url->station.empty()) {
        m_error = url ? "no station: mqtt://HOST[:PORT]/torvex/STATION" : error;
        return false;
    }
    m_url = *url;
    m_rawTopic = stationTopic(url->station, "raw");
    m_statusTopic = stationTopic(url->station, "status");
    BrokerOptions options;
    options.url = *url;
    options.subscriptions = {m_rawTopic, m_statusTopic};
    m_client = std::make_unique<BrokerClient>(std::move(options));
    m_bytes.clear();
    // Zero in m_lastSeq means no raw message seen yet, so joining at number 500 does not count 499
    // as missed.
    m_lastSeq = m_missed = m_ignored = 0;
    m_online = false;
    m_error.clear();
    return true;
}

void WatchLink::close() {
    m_client.reset();
    m_bytes.clear();
}

// Asks for the client's present state, so a connection that drops after being up reads as pending
// again.
bool WatchLink::openPending() const {
    return m_client && m_client->status().state != BrokerState::Connected;
}

void WatchLink::take() {
    if (!m_client)
        return;
    for (BrokerMessage& message : m_client->takeReceived()) {
        if (message.topic == m_statusTopic) {
            // The quotes are part of the search, so a payload with "offline" does not match.
            m_online = message.payload.find("\"online\"") != std::string::npos;
            continue;
        }
        if (message.topic != m_rawTopic || message.seq == 0) {
            ++m_ignored;
            continue;
        }
        // A number that goes down: the station started again, nothing missed.
        if (m_lastSeq != 0 && message.seq > m_lastSeq + 1)
            m_missed += message.seq - m_lastSeq - 1;
        m_lastSeq = message.seq;
        m_bytes.insert(m_bytes.end(), message.payload.begin(), message.payload.end());
    }
}

std::int64_t WatchLink::bytesWaiting() {
    take();
    return static_cast<std::int64_t>(m_bytes.size());
}

// Copies from the front and erases what it copied; with nothing waiting it returns 0.
std::size_t WatchLink::read(std::uint8_t* buffer, std::size_t count) {
    const std::size_t n = std::min(count, m_bytes.size());
    std::copy_n(m_bytes.begin(), n, buffer);
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

WriteResult WatchLink::write(std::span<const std::uint8_t>) {
    m_error = kNoSendingText;
    return WriteResult::Refused;
}

WriteResult WatchLink::writeLatest(std::span<const std::uint8_t>) {
    m_error = kNoSendingText;
    return WriteResult::Refused;
}

std::string WatchLink::linkSummary() const {
    return "观看 " + m_url.station + " @ " + m_url.brokerText() + " (丢失 " +
           std::to_string(m_missed) + ")";
}

} // namespace torvex
