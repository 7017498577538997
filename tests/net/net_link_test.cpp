// TCP and UDP links through the session, each against a real socket on
// loopback that the test plays: bytes both ways, the peer that goes, the
// peer that stops reading, and whom a link lets in.
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "net/net_link.h"
#include "net/tcp_server_link.h"
#include "net/udp_link.h"
#include "serial/receive_buffer.h"
#include "tests/net/net_fixture.h"

namespace torvex::testing {
namespace {

// The port must be passed in because every test listens on port 0 and learns the real number only
// once the system has picked a free one.
std::string tcpName(const QHostAddress& host, quint16 port) {
    return "tcp://" + hostPortText(host.toString().toStdString(), port);
}

// 0 … 255 over and over, so a byte out of place shows.
std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // Stepping by 7 visits all 256 values in each block of 256, and i / 256 shifts each block by
    // one: index 0 gives 0, index 256 gives 1793, stored as 1. Losing or repeating a whole block
    // therefore shows too. The sequence repeats after 65536 bytes.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// QByteArray copies the bytes here, so callers may pass a temporary vector, as the sliced writes
// below do.
QByteArray asQt(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// The parameter is the loopback address as text; the server and the opened name are both built
// from it.
class TcpClient : public NetSession, public ::testing::WithParamInterface<const char*> {};

TEST_P(TcpClient, ConnectsInTheBackgroundAndCarriesEveryByteBothWays) {
    QTcpServer server;
    const QHostAddress loopback(QString::fromLatin1(GetParam()));
    // A machine without IPv6 cannot listen on ::1, so that case is skipped rather than failed.
    if (!server.listen(loopback, 0))
        GTEST_SKIP() << "no " << GetParam() << " on this machine";
    openOn(tcpName(loopback, server.serverPort()));
    ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    // No event loop has run since the open, so the connection cannot have been reported yet: the
    // session counts as open and pending at once.
    EXPECT_TRUE(session.openPending());
    EXPECT_NE(view.status.find("正在连接"), std::string::npos) << view.status;
    EXPECT_FALSE(view.settingsEnabled);
    // Written before the connection is up: waits, and counts once it went.
    ASSERT_TRUE(send("early "));
    EXPECT_EQ(state.counters.tx, 0);

    ASSERT_TRUE(eventsUntil([&] { return server.hasPendingConnections(); }));
    // The server is the socket's parent. Declared after the server, this pointer is destroyed
    // first and takes the socket out of the server's children, so it is not deleted twice.
    std::unique_ptr<QTcpSocket> far(server.nextPendingConnection());
    // The panel says so at the next tick.
    ASSERT_TRUE(tickUntil([&] { return view.status.find("已连接") != std::string::npos; }))
        << view.status;
    EXPECT_FALSE(session.openPending());

    const std::vector<std::uint8_t> sent = pattern(200000);
    // 28 writes of 7000 bytes and a last one of 4000; std::min keeps the final slice inside the
    // vector.
    for (std::size_t at = 0; at < sent.size(); at += 7000)
        far->write(asQt({sent.begin() + at, sent.begin() + std::min(sent.size(), at + 7000)}));
    ASSERT_TRUE(tickUntil([&] { return kept.rx.size() >= sent.size(); }));
    EXPECT_EQ(kept.rx, sent);
    EXPECT_EQ(state.counters.rx, static_cast<std::int32_t>(sent.size()));

    ASSERT_TRUE(send("slot one\r\n"));
    ASSERT_TRUE(send("slot two"));
    // 6 + 10 + 8 = 24 bytes: the text queued before the connection must come first, and tx must
    // include it.
    const QByteArray expected = "early slot one\r\nslot two";
    QByteArray arrived;
    // TCP keeps no message boundaries, so the pieces are gathered across ticks until the full
    // length is there.
    ASSERT_TRUE(tickUntil([&] {
        arrived += far->readAll();
        return arrived.size() >= expected.size();
    }));
    EXPECT_EQ(arrived, expected);
    EXPECT_EQ(state.counters.tx, expected.size());
    EXPECT_TRUE(view.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Loopback, TcpClient, ::testing::Values("127.0.0.1", "::1"));

using TcpLinks = NetSession;

TEST_F(TcpLinks, AHostNameIsLookedUpAndThePanelNamesTheAddressItLedTo) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // localhost comes from the hosts file: no query leaves the machine.
    const std::string port = std::to_string(server.serverPort());
    openOn("tcp://localhost:" + port);
    ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    ASSERT_TRUE(tickUntil([&] { return view.status.find("已连接") != std::string::npos; }))
        << view.status;
    EXPECT_EQ(view.status, "tcp://localhost:" + port + " 已连接 127.0.0.1:" + port);
}

TEST_F(TcpLinks, APeerThatClosesMidStreamIsALostLinkOnceAndNothingItSentIsLost) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    openOn(tcpName(QHostAddress::LocalHost, server.serverPort()));
    ASSERT_TRUE(eventsUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> far(server.nextPendingConnection());
    ASSERT_TRUE(tickUntil([&] { return !session.openPending(); }));

    const std::vector<std::uint8_t> sent = pattern(50000);
    far->write(asQt(sent));
    far->flush();
    far->disconnectFromHost(); // after the bytes it holds
    // Each tick reads the port before it calls handleDeviceLoss, so bytes already received can be
    // kept before the session closes.
    ASSERT_TRUE(tickUntil([&] { return !session.isOpen(); }));
    EXPECT_EQ(kept.rx, sent) << "the bytes before the close are all read";
    EXPECT_EQ(closesByLoss, 1);
    ASSERT_EQ(view.errors.size(), 1U);
    EXPECT_NE(view.errors[0].find(NetLink::kPeerClosedText), std::string::npos);
    EXPECT_EQ(view.status, kStatusClosed);
    EXPECT_TRUE(view.settingsEnabled);
    // Further ticks on the closed session must not report the same loss again.
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(closesByLoss, 1);

    // Opened again, a new connection; nothing of the old one comes twice.
    openOn(tcpName(QHostAddress::LocalHost, server.serverPort()));
    ASSERT_TRUE(eventsUntil([&] { return server.hasPendingConnections(); }));
    far.reset(server.nextPendingConnection());
    ASSERT_TRUE(tickUntil([&] { return !session.openPending(); }));
    far->write("again");
    ASSERT_TRUE(tickUntil([&] { return kept.rx.size() >= sent.size() + 5; }));
    // The wait above ends as soon as 50005 bytes are in. This extra time and tick let a late
    // duplicate arrive before the exact count is checked.
    runEvents(50);
    tick();
    EXPECT_EQ(kept.rx.size(), sent.size() + 5);
    // The counter carries on across the reopen: 50000 from the first connection plus 5 from the
    // second.
    EXPECT_EQ(state.counters.rx, static_cast<std::int32_t>(sent.size() + 5));
}

TEST_F(TcpLinks, AWindowThatFallsBehindHoldsThePeerBackAndLosesNothing) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    openOn(tcpName(QHostAddress::LocalHost, server.serverPort()));
    ASSERT_TRUE(eventsUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> far(server.nextPendingConnection());
    ASSERT_TRUE(tickUntil([&] { return !session.openPending(); }));

    // More than the link holds, while no tick runs: the link stops taking,
    // TCP holds the sender back, and the window is told how much waits.
    const std::vector<std::uint8_t> chunk = pattern(1 << 20);
    // written grows by whole 1 MiB chunks, so the later test for written == total needs kBound to
    // be a multiple of 1 MiB.
    const std::size_t total = ReceiveBuffer::kBound + 8 * chunk.size();
    std::size_t written = 0;
    ASSERT_TRUE(eventsUntil([&] {
        // Capping the far socket's own queue at about 4 MiB hands control back to the event loop,
        // which is what moves the bytes.
        while (written < total && far->bytesToWrite() < 4 * static_cast<qint64>(chunk.size())) {
            far->write(asQt(chunk));
            written += chunk.size();
        }
        return port.receiveHeldBack() > 0;
    }));
    EXPECT_GE(port.receiveHeldBack(), ReceiveBuffer::kBound);

    std::size_t seen = 0;
    bool inOrder = true;
    ASSERT_TRUE(tickUntil([&] {
        while (written < total && far->bytesToWrite() < 4 * static_cast<qint64>(chunk.size())) {
            far->write(asQt(chunk));
            written += chunk.size();
        }
        // Each batch is compared and then dropped, so the whole stream is never held. seen is the
        // stream position of the batch's first byte: with seen 1048570 and i 10, the expected byte
        // is chunk[4]. It may grow only after the loop.
        for (std::size_t i = 0; i < kept.rx.size(); ++i)
            inOrder = inOrder && kept.rx[i] == chunk[(seen + i) % chunk.size()];
        seen += kept.rx.size();
        kept.rx.clear();
        // The signed 32-bit counter goes through uint32_t first; widened directly, a count past
        // 2^31 would turn into a huge size_t.
        return written == total && far->bytesToWrite() == 0 &&
               static_cast<std::size_t>(static_cast<std::uint32_t>(state.counters.rx)) == total;
    }));
    EXPECT_TRUE(inOrder);
    // The order check alone would miss a loss of a multiple of 65536 bytes, where the pattern
    // repeats; the total catches it.
    EXPECT_EQ(seen, total);
    EXPECT_EQ(port.receiveHeldBack(), 0U);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(TcpLinks, AServerTakesOnePeerAndTurnsTheNextAwayUnread) {
    openOn("tcp-server://127.0.0.1:0");
    ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    ASSERT_TRUE(session.openPending());
    EXPECT_NE(view.status.find("等待对端"), std::string::npos) << view.status;
    EXPECT_EQ(view.status.find("所有网络接口"), std::string::npos) << view.status;
    // The name asked for port 0, so only the link itself can tell which port it got. The port
    // keeps ownership of the link.
    auto* server = link<TcpServerLink>();
    ASSERT_NE(server, nullptr);
    const quint16 listening = server->listeningPort();
    ASSERT_NE(listening, 0);

    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, listening);
    ASSERT_TRUE(tickUntil([&] { return !session.openPending(); }));
    EXPECT_NE(view.status.find("对端 127.0.0.1:" + std::to_string(first.localPort())),
              std::string::npos)
        << view.status;

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, listening);
    second.write("STRANGER");
    ASSERT_TRUE(tickUntil([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(tickUntil([&] { return server->refusedPeers() == 1; }));
    EXPECT_NE(view.status.find("已拒绝 1 个连接"), std::string::npos) << view.status;

    // The server side can see the connection before this socket has handled its own connected
    // event.
    ASSERT_TRUE(eventsUntil([&] { return first.state() == QAbstractSocket::ConnectedState; }));
    first.write("peer");
    ASSERT_TRUE(tickUntil([&] { return kept.rx.size() >= 4; }));
    // Leaves time for any of the refused peer's bytes to turn up, so the exact comparison proves
    // none were let in.
    runEvents(50);
    tick();
    EXPECT_EQ(kept.rx, bytesOf("peer"));
    ASSERT_TRUE(send("to the peer"));
    QByteArray arrived;
    ASSERT_TRUE(tickUntil([&] {
        arrived += first.readAll();
        return arrived.size() >= 11;
    }));
    EXPECT_EQ(arrived, "to the peer");
}

TEST_F(TcpLinks, APeerThatStopsReadingFillsTheQueueOnceAndTxCountsWhatTheSystemTook) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    openOn(tcpName(QHostAddress::LocalHost, server.serverPort()));
    ASSERT_TRUE(eventsUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> far(server.nextPendingConnection());
    // The far end stops reading: Qt takes nothing more from the system for it.
    far->setReadBufferSize(1);
    ASSERT_TRUE(tickUntil([&] { return !session.openPending(); }));

    const std::string message(1000, 'm');
    int refusedRuns = 0;
    int writes = 0;
    bool lastRefused = false;
    // Until the queue is full and a write is refused; the system's buffers
    // on both ends fill first.
    for (; writes < 100000; ++writes) {
        const bool taken = send(message);
        if (!taken && !lastRefused)
            ++refusedRuns;
        lastRefused = !taken;
        // The first refusal starts the run. The 20 repeats must also fail, yet the 21 refusals
        // together may raise only one error.
        if (!taken && refusedRuns == 1 && writes > 0) {
            // A few more refusals in the same run say nothing more.
            for (int i = 0; i < 20; ++i)
                EXPECT_FALSE(send(message));
            break;
        }
        // Without turns of the event loop the link might not hand bytes to the system, and only
        // its own queue would fill.
        if (writes % 50 == 0)
            runEvents(1);
    }
    ASSERT_EQ(refusedRuns, 1) << "no write was refused after " << writes;
    ASSERT_EQ(view.errors.size(), 1U);
    EXPECT_EQ(view.errors[0], NetLink::kLinkStalledText);
    auto* net = dynamic_cast<NetLink*>(port.current());
    // The queue may pass its limit by at most one message.
    EXPECT_LE(net->bytesQueued(), NetLink::kOutputQueueSize + message.size());
    tick();
    const std::int64_t txWhileStalled = state.counters.tx;

    // The far end reads again: everything counted arrives, and no more.
    far->setReadBufferSize(0);
    QByteArray arrived;
    ASSERT_TRUE(tickUntil([&] {
        arrived += far->readAll();
        // Both must hold: an empty queue alone could leave bytes in transit, and equal counts
        // alone could leave bytes unsent.
        return net->bytesQueued() == 0 && arrived.size() == state.counters.tx;
    }));
    EXPECT_GE(state.counters.tx, txWhileStalled);
    // A refused write must leave nothing behind: a total such as 3000500 would mean that half a
    // message got through.
    EXPECT_EQ(arrived.size() % static_cast<qsizetype>(message.size()), 0) << "a write was cut";
    EXPECT_EQ(arrived.count('m'), arrived.size());
    EXPECT_TRUE(send(message)) << "the line moves again";
}

} // namespace
} // namespace torvex::testing
