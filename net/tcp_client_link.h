#pragma once
// tcp://HOST:PORT: connects to a TCP server (a WiFi serial bridge, a network
// serial server). The name is looked up and the connection made in the
// background; either gives up after the connect limit.

#include "net/tcp_link.h"

namespace torvex {

class TcpClientLink final : public TcpLink {
public:
    ~TcpClientLink() override { close(); }

protected:
    [[nodiscard]] bool start(const NetAddress& address) override;
    void stop() override;
    [[nodiscard]] std::string stateText() const override;
    void connectLimitPassed() override;
};

} // namespace torvex
