// Links that cannot come up, and datagrams from whom a link does not talk
// to: each says why in the port panel, and nothing of a stranger is read.
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "net/udp_link.h"
#include "tests/net/net_fixture.h"

namespace torvex::testing {
namespace {

using NetFailures = NetSession;

// A port on loopback where nothing listens: one the system gave and took back.
quint16 closedPort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

TEST_F(NetFailures, EachLinkThatCannotComeUpSaysWhyAndTheSwitchGoesOff) {
    QTcpServer held;
    ASSERT_TRUE(held.listen(QHostAddress::LocalHost, 0));
    QUdpSocket heldUdp;
    ASSERT_TRUE(heldUdp.bind(QHostAddress::LocalHost, 0));
    const std::string heldTcp = std::to_string(held.serverPort());
    const std::string heldDatagrams = std::to_string(heldUdp.localPort());
    // A label longer than DNS allows: the resolver refuses it before any
    // query leaves the machine.
    const std::string noSuchName = std::string(64, 'a') + ".invalid";
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"tcp://127.0.0.1:" + std::to_string(closedPort()), "连接被拒绝"},
        {"tcp://" + noSuchName + ":5760", "找不到主机"},
        {"udp://" + noSuchName + ":5760", "找不到主机"},
        {"tcp-server://127.0.0.1:" + heldTcp, "端口已被占用"},
        {"udp-server://127.0.0.1:" + heldDatagrams, "端口已被占用"},
        {"tcp://127.0.0.1", "链接名无效"},
        {"tcp-server://localhost:5760", "链接名无效"},
        {"ftp://127.0.0.1:21", "链接名无效"},
    };
    for (const auto& c : cases) {
        openOn(c.name);
        // Some fail at once, some once the system has answered.
        ASSERT_TRUE(tickUntil([&] { return !session.isOpen(); })) << c.name;
        EXPECT_EQ(view.status, c.reason) << c.name << ": " << view.statusDetail;
        EXPECT_FALSE(view.statusDetail.empty()) << c.name;
        EXPECT_FALSE(view.switchOn) << c.name;
        EXPECT_TRUE(view.settingsEnabled) << c.name;
        EXPECT_EQ(timers.timerEnabled(kTimerTick), false) << c.name;
    }
    EXPECT_TRUE(view.errors.empty()) << "a failed open shows no message box";
    EXPECT_EQ(closesByLoss, 0);
}

TEST_F(NetFailures, AListenPortBelow1024NeedsThePermission) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows lets anyone listen on any port";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may listen on any port";
#endif
    openOn("tcp-server://127.0.0.1:1");
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(view.status, "权限不足") << view.statusDetail;
}

TEST_F(NetFailures, APeerThatNeverAnswersTimesOutAndTheWindowKeepsTicking) {
    // A listener whose queue of unaccepted connections is full drops the
    // next connection's first packet: the connect waits for an answer that
    // never comes. Qt takes one into its own list and then stops taking.
    QTcpServer listener;
    listener.setMaxPendingConnections(1);
    listener.setListenBacklogSize(0);
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, listener.serverPort());
        runEvents(50);
    }
    runEvents(200);

    openOn("tcp://127.0.0.1:" + std::to_string(listener.serverPort()));
    ASSERT_TRUE(session.isOpen());
    int ticks = 0;
    ASSERT_TRUE(tickUntil([&] {
        ++ticks;
        return !session.isOpen();
    }));
    EXPECT_EQ(view.status, "连接超时") << view.statusDetail;
    EXPECT_GT(ticks, 20) << "the ticks ran while it waited";
}

TEST_F(NetFailures, AUdpPeerLinkReadsOnlyItsPeerAndCountsTheOthers) {
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    openOn("udp://127.0.0.1:" + std::to_string(peer.localPort()));
    ASSERT_TRUE(session.isOpen());
    EXPECT_FALSE(session.openPending()) << "an address needs no lookup";
    // The link's first, empty datagram tells the peer where it is.
    ASSERT_TRUE(eventsUntil([&] { return peer.hasPendingDatagrams(); }));
    const QNetworkDatagram hello = peer.receiveDatagram();
    EXPECT_TRUE(hello.data().isEmpty());
    const quint16 station = static_cast<quint16>(hello.senderPort());
    ASSERT_EQ(station, link<UdpLink>()->localPort());

    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    stranger.writeDatagram("\x88\xAF\x1C" "FAKE", QHostAddress::LocalHost, station);
    peer.writeDatagram("from the peer", QHostAddress::LocalHost, station);
    stranger.writeDatagram("again", QHostAddress::LocalHost, station);
    ASSERT_TRUE(tickUntil([&] { return link<UdpLink>()->strangerDatagrams() == 2; }));
    ASSERT_TRUE(tickUntil([&] { return kept.rx.size() >= 13; }));
    EXPECT_EQ(kept.rx, bytesOf("from the peer"));
    EXPECT_EQ(state.counters.rx, 13);
    EXPECT_NE(view.status.find("已忽略 2 个其他来源的数据报"), std::string::npos) << view.status;

    // Each write is one datagram to the peer, never to the stranger.
    ASSERT_TRUE(send("one"));
    ASSERT_TRUE(send("two"));
    QList<QByteArray> got;
    ASSERT_TRUE(eventsUntil([&] {
        while (peer.hasPendingDatagrams())
            got.push_back(peer.receiveDatagram().data());
        return got.size() >= 2;
    }));
    EXPECT_EQ(got, (QList<QByteArray>{"one", "two"}));
    EXPECT_FALSE(stranger.hasPendingDatagrams());
    tick();
    EXPECT_EQ(state.counters.tx, 6);
}

TEST_F(NetFailures, AListeningUdpLinkAnswersWhoeverSentLast) {
    openOn("udp-server://127.0.0.1:0");
    ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    EXPECT_TRUE(session.openPending());
    EXPECT_NE(view.status.find("等待数据"), std::string::npos) << view.status;
    const quint16 station = link<UdpLink>()->localPort();
    ASSERT_NE(station, 0);

    QUdpSocket a;
    QUdpSocket b;
    ASSERT_TRUE(a.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(b.bind(QHostAddress::LocalHost, 0));
    a.writeDatagram("A1", QHostAddress::LocalHost, station);
    ASSERT_TRUE(tickUntil([&] { return !session.openPending(); }));
    EXPECT_NE(view.status.find("对端 127.0.0.1:" + std::to_string(a.localPort())),
              std::string::npos)
        << view.status;
    ASSERT_TRUE(send("to A"));
    ASSERT_TRUE(eventsUntil([&] { return a.hasPendingDatagrams(); }));
    EXPECT_EQ(a.receiveDatagram().data(), "to A");

    b.writeDatagram("B1", QHostAddress::LocalHost, station);
    ASSERT_TRUE(tickUntil([&] { return kept.rx.size() >= 4; }));
    ASSERT_TRUE(send("to B"));
    ASSERT_TRUE(eventsUntil([&] { return b.hasPendingDatagrams(); }));
    EXPECT_EQ(b.receiveDatagram().data(), "to B");
    EXPECT_FALSE(a.hasPendingDatagrams());
    EXPECT_EQ(kept.rx, bytesOf("A1B1"));
}

} // namespace
} // namespace torvex::testing
