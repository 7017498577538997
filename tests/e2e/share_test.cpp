// A station window on the simulator at line rate publishing to a real
// broker on loopback, set up through its port panel's menu and dialog: a
// subscriber and mosquitto_sub get every raw byte the window counted, in
// order and without a gap in the sequence numbers, and those bytes decode
// to the very samples the window shows.

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>

#include "link/receive_pipeline.h"
#include "mqtt/broker_client.h"
#include "mqtt/watch_link.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/mqtt/test_broker.h"
#include "ui/share/publish_dialog.h"
#include "ui/share/share_controls.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"

namespace torvex::testing {
namespace {

struct RecordingSink final : RxSink {
    std::vector<std::vector<double>> values = std::vector<std::vector<double>>(kChannelCount + 1);
    void addSample(int series, double, double y) override { values[series].push_back(y); }
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}
};

class E2eShare : public E2eTest {
protected:
    void everyDisplayOn() {
        for (const char* name : {"swc_rxtx1", "swc_rx2", "swc_waveshow"})
            setSwitch(name, true);
    }
    void publishThroughTheMenu(const std::string& broker, const std::string& station) {
        QMenu* menu = window->statusPanels()->panelMenu(StatusPanels::kPort);
        QAction* item = menu->findChild<QAction*>("act_mqttpublish");
        ASSERT_NE(item, nullptr);
        item->trigger();
        PublishDialog* dialog = window->share()->dialog();
        ASSERT_TRUE(dialog->isVisible());
        replaceText(dialog->findChild<QLineEdit*>("edt_mqttbroker"), QString::fromStdString(broker));
        replaceText(dialog->findChild<QLineEdit*>("edt_mqttstation"), QString::fromStdString(station));
        dialog->accept();
        ASSERT_TRUE(dialog->problem().isEmpty()) << dialog->problem().toStdString();
        ASSERT_TRUE(window->share()->publishing());
    }
};

TEST_F(E2eShare, SubscribersGetEveryRawByteOfTheStationInOrder) {
    if (!TestBroker::available())
        GTEST_SKIP() << "Debian's mosquitto is needed: scripts/deps.sh";
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    BrokerOptions watch;
    watch.url = *parseBrokerUrl(broker.url());
    watch.subscriptions = {"torvex/bench/#"};
    BrokerClient subscriber(watch);
    ASSERT_TRUE(waitFor([&] { return subscriber.status().state == BrokerState::Connected; }, 30'000));
    QProcess sub;
    sub.start("mosquitto_sub", {"-h", "127.0.0.1", "-p", QString::number(broker.port()), "-t",
                                "torvex/bench/raw", "-F", "%l"});
    ASSERT_TRUE(sub.waitForStarted());

    open();
    enterDemoLayout();
    everyDisplayOn();
    publishThroughTheMenu(broker.url(), "bench");
    // The status bar says so, with the port still closed.
    ASSERT_TRUE(waitFor([&] { return panel(StatusPanels::kHint).contains("bench"); }, 30'000))
        << panel(StatusPanels::kHint).toStdString();
    EXPECT_EQ(window->share()->client()->status().state, BrokerState::Connected);
    // The subscriber is there before the first byte: it must miss none.
    run(300);

    startSim({"--baud", "500000", "--flight-hz", "800", "--custom-hz", "800", "--rc-hz", "100",
              "--debug-hz", "50", "--start-held"});
    openPort();
    sim->resume();
    run(8'000);
    ASSERT_FALSE(sim->hold().isEmpty());
    std::int32_t rx = -1;
    for (int i = 0; i < 100 && rx != window->state().counters.rx; ++i) {
        rx = window->state().counters.rx;
        run(500);
    }
    closePort();
    ASSERT_GT(rx, 100'000) << "the line was hardly used";

    std::string raw;
    std::uint64_t lastSeq = 0, gaps = 0, channels = 0, flight = 0;
    ASSERT_TRUE(waitFor([&] {
        for (BrokerMessage& m : subscriber.takeReceived()) {
            if (m.topic == "torvex/bench/raw") {
                gaps += m.seq != lastSeq + 1;
                lastSeq = m.seq;
                raw += m.payload;
            }
            channels += m.topic == "torvex/bench/channels";
            flight += m.topic == "torvex/bench/flight";
        }
        return static_cast<std::int64_t>(raw.size()) >= rx;
    }, 60'000)) << raw.size() << " of " << rx;
    EXPECT_EQ(static_cast<std::int64_t>(raw.size()), rx);
    EXPECT_EQ(gaps, 0u);
    EXPECT_GT(channels, 100u);
    EXPECT_GT(flight, 100u);
    EXPECT_EQ(window->share()->client()->counts().dropped, 0u);

    // mosquitto_sub saw the same number of bytes.
    std::int64_t subBytes = 0;
    ASSERT_TRUE(waitFor([&] {
        while (sub.canReadLine())
            subBytes += sub.readLine().trimmed().toLongLong();
        return subBytes >= rx;
    }, 30'000)) << subBytes << " of " << rx;
    EXPECT_EQ(subBytes, rx);
    sub.terminate();
    sub.waitForFinished();

    // The bytes decode to what the station's chart shows.
    LinkState state;
    state.frames = window->state().frames;
    state.channels = window->state().channels;
    RecordingSink decoded;
    ReceivePipeline pipeline(state, decoded);
    RxSwitches switches = window->readSwitches();
    pipeline.processBatch(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size(), switches);
    for (int series = 1; series <= kDemoItems; ++series) {
        const WaveGraph* graph = window->waveView()->chart().series(series);
        ASSERT_EQ(static_cast<int>(decoded.values[series].size()), graph->sampleCount()) << series;
        for (int i = 0; i < graph->sampleCount(); ++i)
            ASSERT_EQ(decoded.values[series][i], graph->sample(i).value) << series << " " << i;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A window whose port is mqtt://…/torvex/STATION watches that station: the
// station's raw bytes are its received bytes, and what it would send is
// refused with a text that says why.
TEST_F(E2eShare, AWatcherWindowReceivesTheStationAndRefusesToSend) {
    if (!TestBroker::available())
        GTEST_SKIP() << "Debian's mosquitto is needed: scripts/deps.sh";
    TestBroker broker;
    ASSERT_TRUE(broker.start());
    open();
    setSwitch("swc_rxtx1", true);
    showPage(kBasicPage);
    auto* name = find<QComboBox>("cbb_comname");
    replaceText(name->lineEdit(), QString::fromStdString(broker.url() + "/torvex/bench"));
    clickSwitch("swc_commopen");
    ASSERT_TRUE(window->session().isOpen()) << window->session().lastOpenError();

    BrokerOptions station;
    station.url = *parseBrokerUrl(broker.url());
    BrokerClient publisher(station);
    ASSERT_TRUE(waitFor([&] { return publisher.status().state == BrokerState::Connected; }, 30'000));
    // The watcher subscribes as its link comes up; until then nothing is retained for it.
    run(500);
    const std::string frame("\x88\xad\x02\x01\x01\x39", 6); // debug LED 1 on
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(publisher.publish({"torvex/bench/raw", frame, false, static_cast<std::uint64_t>(i)}));
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx == 120; }, 30'000))
        << window->state().counters.rx;
    EXPECT_TRUE(paneText("RichEdit_rx1").contains("88AD02010139"));

    typeInto(find<QPlainTextEdit>("Memo_tx1"), "01 02");
    click(find<QPushButton>("btn_commtx1"));
    run(200);
    EXPECT_EQ(window->state().counters.tx, 0);
    ASSERT_FALSE(errors.isEmpty()) << "the refused send says so";
    EXPECT_TRUE(errors.join(" ").contains(QString::fromUtf8(WatchLink::kNoSendingText)))
        << errors.join("; ").toStdString();
    closePort();
}

} // namespace
} // namespace torvex::testing
