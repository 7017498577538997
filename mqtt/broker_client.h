#pragma once
// The broker connection: libmosquitto driven by a thread of its own, so that
// no network work (name lookup, connect, TLS, a slow broker) ever runs on the
// GUI thread. The GUI thread only hands messages over and takes received ones,
// both through bounded queues; what does not fit is dropped and counted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mqtt/broker_message.h"
#include "mqtt/broker_url.h"

namespace torvex {

inline constexpr std::size_t kBrokerQueueBytes = 4u << 20;

struct BrokerOptions {
    BrokerUrl url;
    std::string clientId; // empty: the broker chooses
    std::string user;     // empty: no login
    std::string password; // kept in memory only, never logged
    // TLS: the CA file that signs the broker's certificate; empty: the
    // system's certificates. The server's certificate and name are checked
    // unless verifyServer is turned off.
    std::string caFile;
    bool verifyServer = true;
    std::optional<BrokerMessage> will;   // sent by the broker when this client vanishes
    std::optional<BrokerMessage> goodbye; // sent by this client before a clean disconnect
    std::vector<std::string> subscriptions;
    std::size_t queueBytes = kBrokerQueueBytes; // for each direction
};

enum class BrokerState {
    Connecting,
    Connected,
    Unreachable,  // no connection (broker down, wrong address)
    LoginRefused, // the broker refused the user name or password
    TlsFailed,    // the certificate was not accepted, or the handshake failed
    Lost,         // a connection that worked broke
};

struct BrokerStatus {
    BrokerState state = BrokerState::Connecting;
    std::string detail;          // the library's or the broker's words, in English
    std::uint64_t changes = 0;   // counts state changes, for "show once"
};

struct BrokerCounts {
    std::uint64_t published = 0;     // messages handed to the socket
    std::uint64_t dropped = 0;       // messages the outgoing queue had no room for
    std::uint64_t received = 0;      // messages taken from the broker
    std::uint64_t receiveDropped = 0; // received messages the incoming queue had no room for
    std::uint64_t connects = 0;      // successful connections so far
    std::size_t queuedBytes = 0;     // waiting to go out now
};

class BrokerClient final : public MessageOut {
public:
    explicit BrokerClient(BrokerOptions options);
    // Sends the goodbye and disconnects; waits a short while for that and
    // leaves the rest (a connect that hangs) to the thread, which ends alone.
    ~BrokerClient() override;
    BrokerClient(const BrokerClient&) = delete;
    BrokerClient& operator=(const BrokerClient&) = delete;

    // Never waits for the network.
    bool publish(BrokerMessage message) override;
    void setAnnouncement(BrokerMessage message) override;

    [[nodiscard]] BrokerStatus status() const;
    [[nodiscard]] BrokerCounts counts() const;
    // The messages received since the last call, oldest first.
    [[nodiscard]] std::vector<BrokerMessage> takeReceived();

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

// The library's words for a result code, for status texts.
[[nodiscard]] std::string brokerErrorText(int code);

} // namespace torvex
