/*
 * Checks how a typed link name is split into mode, host and port, and how a link is told from a
 * serial device. Two tables drive parseNetAddress: one of names it must accept, with the expected
 * parts, and one of names it must refuse, each with a piece of the expected reason. The last test
 * covers the step before that, where the scheme alone decides whether a name is a link and whether
 * serial line settings apply.
 */
#include <gtest/gtest.h>

#include "net/net_address.h"
#include "serial/link_name.h"

namespace torvex {
namespace {

// No defaults here, as each row spells out every field; an empty host stands for a listener with
// no address given.
struct NameCase {
    const char* name;
    NetMode mode;
    const char* host;
    int port;
};

TEST(NetAddress, EachFormReadsItsHostAndPort) {
    // Brackets are stripped from an IPv6 host but a zone such as %eth0 stays, and one trailing
    // slash is dropped. For udp the host decides the mode: with one it is a peer, without one a
    // listener, the same as udp-server. Port 0 is taken for a listener, where the system then
    // picks a port.
    const NameCase cases[] = {
        {"tcp://192.168.4.1:333", NetMode::TcpClient, "192.168.4.1", 333},
        {"tcp://esp-bridge.local:23", NetMode::TcpClient, "esp-bridge.local", 23},
        {"tcp://[::1]:5760", NetMode::TcpClient, "::1", 5760},
        {"tcp://localhost:5760/", NetMode::TcpClient, "localhost", 5760},
        {"tcp-server://:5760", NetMode::TcpServer, "", 5760},
        {"tcp-server://127.0.0.1:0", NetMode::TcpServer, "127.0.0.1", 0},
        {"tcp-server://[::1]:5760", NetMode::TcpServer, "::1", 5760},
        {"udp://192.168.4.1:14550", NetMode::UdpPeer, "192.168.4.1", 14550},
        {"udp://[fe80::1%eth0]:14550", NetMode::UdpPeer, "fe80::1%eth0", 14550},
        {"udp://:14550", NetMode::UdpListen, "", 14550},
        {"udp-server://127.0.0.1:14550", NetMode::UdpListen, "127.0.0.1", 14550},
        {"udp-server://:65535", NetMode::UdpListen, "", 65535},
    };
    for (const NameCase& c : cases) {
        std::string error;
        const auto address = parseNetAddress(c.name, error);
        // Fatal, because the address is dereferenced next; the message carries the parser's
        // reason.
        ASSERT_TRUE(address) << c.name << ": " << error;
        EXPECT_EQ(address->mode, c.mode) << c.name;
        EXPECT_EQ(address->host, c.host) << c.name;
        EXPECT_EQ(address->port, c.port) << c.name;
    }
}

TEST(NetAddress, ANameThatCannotBeReadSaysWhy) {
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"tcp://192.168.4.1", "port is missing"},
        {"tcp://192.168.4.1:", "not a port number"},
        {"tcp://192.168.4.1:65536", "not a port number"},
        {"tcp://192.168.4.1:33a", "not a port number"},
        {"tcp://:333", "host is missing"},
        {"tcp://host:0", "port 0"},
        {"tcp://::1:5760", "brackets"},
        {"tcp://[::1]5760", "brackets"},
        {"tcp://[::1:5760", "brackets"},
        {"tcp://two words:5760", "not a host name"},
        {"tcp://a/b:5760", "not a host name"},
        {"tcp://[zz:qq;]:5760", "not an IPv6 address"},
        // A listener binds to an address of this computer, never to a name.
        {"tcp-server://example.org:5760", "not the name"},
        {"tcp-server://300.1.1.1:5760", "not the name"},
        {"udp-server://localhost:5760", "not the name"},
        {"serial://x:1", "not a network link name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseNetAddress(c.name, error)) << c.name;
        // A fragment is compared, so the wording around it may change without breaking the test.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(LinkName, OnlyANameWithASchemeIsALink) {
    // The scheme comes back without "://"; an empty result means the name is not a link. Finding
    // "://" is not enough: the text before it must look like a scheme, which neither "./dir" nor
    // an empty start does.
    EXPECT_EQ(linkScheme("tcp://192.168.4.1:333"), "tcp");
    EXPECT_EQ(linkScheme("tcp-server://:5760"), "tcp-server");
    EXPECT_EQ(linkScheme("mqtt://broker/torvex/a"), "mqtt");
    EXPECT_EQ(linkScheme("/dev/ttyUSB0"), "");
    EXPECT_EQ(linkScheme("COM3"), "");
    EXPECT_EQ(linkScheme("./dir://odd"), ""); // a path that happens to hold "://"
    EXPECT_EQ(linkScheme("://x"), "");
    // Line settings belong to serial devices; a network link has none to apply.
    EXPECT_TRUE(lineSettingsApply("/dev/serial/by-id/usb-FTDI-if00-port0"));
    EXPECT_FALSE(lineSettingsApply("udp://:14550"));
}

} // namespace
} // namespace torvex
