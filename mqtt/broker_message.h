#pragma once

#include <cstdint>
#include <string>

namespace torvex {

// One message to or from the broker. `seq` travels as the MQTT 5 user
// property "seq" (0: none), so a raw payload stays exactly the link's bytes.
struct BrokerMessage {
    std::string topic;
    std::string payload;
    bool retain = false;
    std::uint64_t seq = 0;
};

// Where a publisher hands its messages; the broker client, or a test's list.
class MessageOut {
public:
    virtual ~MessageOut() = default;
    // False when the message could not be taken (the queue is full); it is
    // dropped and counted by the taker.
    virtual bool publish(BrokerMessage message) = 0;
    // A retained message sent again at every connect (the station's status
    // and layout), replacing the one of the same topic.
    virtual void setAnnouncement(BrokerMessage message) = 0;
};

} // namespace torvex
