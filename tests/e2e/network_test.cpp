// The window on a TCP link to torvex-sim, as the operator meets it: the name
// typed, the line settings greyed, the panel following the connection, the
// link recorded, and the recording decoded again by torvex-replay to the
// same counts. Then the simulator goes and reconnect finds the next one.

#include <QJsonDocument>
#include <QProcess>

#include "capture/capture_reader.h"
#include "tests/e2e/e2e_fixture.h"
#include "ui/capture/capture_controls.h"
#include "ui/window/reconnect.h"

namespace torvex::testing {
namespace {

class E2eNetwork : public E2eTest {
protected:
    // The simulator listening on loopback; its first line is the name to type.
    void startTcpSim(QStringList arguments) {
        sim = std::make_unique<SimProcess>(arguments << "--tcp-listen" << "0");
        ASSERT_TRUE(sim->path().startsWith("tcp://127.0.0.1:")) << sim->path().toStdString();
    }
    void openLink(const QString& name) {
        showPage(kBasicPage);
        auto* box = find<QComboBox>("cbb_comname");
        replaceText(box->lineEdit(), name);
        clickSwitch("swc_commopen");
        ASSERT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
    }
};

TEST_F(E2eNetwork, ATcpLinkIsRecordedAndTheRecordingReplaysToTheSameCounts) {
    const auto recording = folder / "tcp.tvcap";
    open();
    enterDemoLayout();
    setSwitch("swc_rx2", true);
    setSwitch("swc_waveshow", true);
    startTcpSim({"--start-held"});

    showPage(kBasicPage);
    auto* baud = find<QComboBox>("cbb_baudrate");
    replaceText(find<QComboBox>("cbb_comname")->lineEdit(), sim->path());
    EXPECT_FALSE(baud->isEnabled()) << "a network link has no line settings";
    EXPECT_FALSE(baud->toolTip().isEmpty());
    EXPECT_FALSE(find<QComboBox>("tcomcbb_parity")->isEnabled());
    EXPECT_TRUE(find<QComboBox>("cbb_comname")->isEnabled());

    ASSERT_TRUE(window->capture()->startRecording(recording));
    openLink(sim->path());
    EXPECT_TRUE(switchOn("swc_commopen"));
    ASSERT_TRUE(waitFor([&] { return panel(StatusPanels::kPort).contains("已连接"); }))
        << panel(StatusPanels::kPort).toStdString();
    EXPECT_TRUE(panel(StatusPanels::kPort).startsWith(sim->path()));

    const std::int32_t rxAtStart = window->state().counters.rx;
    sim->resume();
    run(2000);
    // A send slot and control frames go back over the link too.
    clickSwitch("swc_keycontrol");
    run(400);
    clickSwitch("swc_keycontrol");
    const QJsonObject held = sim->hold();
    ASSERT_FALSE(held.isEmpty());
    const std::int64_t target = rxAtStart + held["bytes_sent"].toInteger();
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx >= target; }, 10000));
    run(200);
    EXPECT_EQ(window->state().counters.rx, target);
    const std::int32_t tx = window->state().counters.tx;
    EXPECT_GT(tx, 0);
    closePort();
    key(Qt::Key_F7);
    ASSERT_FALSE(window->recorder().recording());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const std::int32_t nextX = window->state().wave.next_x;
    EXPECT_EQ(nextX, held["sent"].toObject()["custom"].toInt());

    const CaptureFile file = readCaptureFile(recording);
    ASSERT_EQ(file.status, CaptureStatus::Complete);
    EXPECT_EQ(QString::fromStdString(file.header.settingsText), sim->path())
        << "a network link's line settings say nothing";

    // The window saves the frame layout as it closes; the replay reads it.
    window->close();
    window.reset();
    QProcess replay;
    replay.start(TORVEX_REPLAY, {"--settings", QString::fromStdString(settingsFile.string()),
                                 QString::fromStdString(recording.string())});
    ASSERT_TRUE(replay.waitForFinished(60000));
    ASSERT_EQ(replay.exitCode(), 0) << replay.readAllStandardError().toStdString();
    const QJsonObject report = QJsonDocument::fromJson(replay.readAllStandardOutput()).object();
    const QJsonObject counters = report["counters"].toObject();
    EXPECT_EQ(counters["rx"].toInt(), target);
    EXPECT_EQ(counters["tx"].toInt(), tx);
    EXPECT_EQ(report["next_x"].toInt(), nextX);
}

TEST_F(E2eNetwork, ASimulatorThatGoesIsOneLostLinkAndReconnectFindsTheNext) {
    startTcpSim({});
    const QString name = sim->path();
    open();
    window->reconnect()->setEnabled(true);
    setSwitch("swc_rx2", true);
    openLink(name);
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx > 1000; }, 10000));

    // Ended: the link is lost once; the panel says so, no box.
    sim->terminate();
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("等待重新连接"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    run(1500); // nothing listens there: refused, and tried again
    EXPECT_TRUE(window->reconnect()->waiting());
    const std::int32_t rxWhileAway = window->state().counters.rx;

    // A simulator on the same port again: the name is the same.
    const QString port = name.section(':', -1);
    sim = std::make_unique<SimProcess>(QStringList{"--tcp-listen", port});
    ASSERT_EQ(sim->path(), name);
    ASSERT_TRUE(waitFor([&] { return panel(StatusPanels::kPort).startsWith("已重新连接"); }, 10000))
        << panel(StatusPanels::kPort).toStdString();
    EXPECT_TRUE(window->session().isOpen());
    EXPECT_TRUE(waitFor([&] { return window->state().counters.rx > rxWhileAway + 1000; }, 10000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    closePort();
}

} // namespace
} // namespace torvex::testing
