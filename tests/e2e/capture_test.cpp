// Twenty seconds of the simulator at line rate recorded in the window with
// every display on, then replayed as fast as the tick allows in a fresh
// window: the replay ends where the live link ended, display by display, and
// the recording is exactly what the simulator recorded itself sending.

#include <QJsonObject>
#include <algorithm>
#include <filesystem>

#include "capture/capture_reader.h"
#include "capture/replay_clock.h"
#include "tests/e2e/e2e_fixture.h"
#include "ui/capture/capture_controls.h"
#include "ui/capture/capture_player.h"
#include "ui/flight/flight_page.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/analog_output.h"
#include "ui/widgets/angular_gauge.h"
#include "ui/widgets/compass.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_round.h"
#include "ui/widgets/seven_segment.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Everything the window shows of a link, read from its displays.
struct Shown {
    std::int32_t rx = 0;
    QString echo, traces, values;
    std::vector<std::vector<std::pair<double, double>>> wave; // series 1 … 20: (x, value)
    QStringList readOuts;
};

// Where two texts part, with some of each from there, for a failure message.
std::string firstDifference(const QString& a, const QString& b) {
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "equal";
    return "at " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" +
           std::to_string(b.size()) + ": \"" + a.mid(at, 80).toStdString() + "\" vs \"" +
           b.mid(at, 80).toStdString() + "\"";
}

// An RC frame's fixed-frame trace lists 32 bytes from its head: the ten after
// its end are whatever the staging buffer holds there, which depends on how
// the bytes came in batches. Only the frame's own 22 bytes are compared.
QString withRcTracesCut(const QString& traces) {
    QStringList lines = traces.split('\n');
    for (QString& line : lines)
        if (line.startsWith("88AE12 ") && line.size() == 79)
            line.truncate(54);
    return lines.join('\n');
}

Bytes receivedBytes(const CaptureFile& file, Direction direction) {
    Bytes out;
    for (const CaptureRecord& r : file.records) {
        if (r.direction == direction) {
            const auto bytes = file.recordBytes(r);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

class E2eCapture : public E2eTest {
protected:
    // The data pane lists the channel the editor shows.
    void showDataChannel(int channel) {
        click(find<TwoRowTabControl>("TabControl_datanum")->tabButton(channel));
        ASSERT_TRUE(waitFor(
            [&] { return window->advancedPage()->editor()->editorChannelIndex() == channel; }));
    }

    void everyDisplayOn() {
        for (const char* name : {"swc_datashow", "swc_fixframeshow", "swc_rxtx1", "swc_rx2",
                                 "swc_rxshow", "swc_waveshow"})
            setSwitch(name, true);
        showPage(kAdvancedPage);
    }

    Shown shown() {
        Shown s;
        s.rx = window->state().counters.rx;
        s.echo = paneText("RichEdit_rx1");
        s.traces = withRcTracesCut(paneText("RichEdit_rx2"));
        s.values = window->advancedPage()->editor()->dataPane()->toPlainText();
        for (int series = 1; series <= kChannelCount; ++series) {
            const WaveGraph* graph = window->waveView()->chart().series(series);
            auto& samples = s.wave.emplace_back();
            for (int i = 0; i < graph->sampleCount(); ++i)
                samples.emplace_back(graph->sample(i).key, graph->sample(i).value);
        }
        for (QWidget* root : {static_cast<QWidget*>(window->flightPage()),
                              static_cast<QWidget*>(window->controlBar())}) {
            for (const auto* w : root->findChildren<AnalogOutput*>())
                s.readOuts << w->objectName() + "=" + w->text();
            for (const auto* w : root->findChildren<SevenSegment*>())
                s.readOuts << w->objectName() + "=" + w->text();
            for (const auto* w : root->findChildren<IntegerOutput*>())
                s.readOuts << w->objectName() + "=" + w->text();
            for (const auto* w : root->findChildren<AngularGauge*>())
                s.readOuts << w->objectName() + "=" + QString::number(w->pointerPosition(0));
            for (const auto* w : root->findChildren<Compass*>())
                s.readOuts << w->objectName() + "=" + QString::number(w->direction());
            for (const auto* w : root->findChildren<LedRound*>())
                s.readOuts << w->objectName() + "=" + (w->isActive() ? "on" : "off");
        }
        // Not TEMP: it is the size of the last batch, and a replay takes its own batches.
        s.readOuts << panel(StatusPanels::kVoltage) << panel(StatusPanels::kRx);
        return s;
    }
};

TEST_F(E2eCapture, AFastestReplayInAFreshWindowEndsWhereTheLiveLinkEnded) {
    const auto simRecord = folder / "sim.tvcap";
    const auto recording = folder / "flight.tvcap";
    open();
    enterDemoLayout();
    everyDisplayOn();

    startSim({"--baud", "500000", "--flight-hz", "800", "--custom-hz", "800", "--rc-hz", "100",
              "--debug-hz", "50", "--start-held", "--record",
              QString::fromStdString(simRecord.string())});
    // Recording from before the open: every byte the window counts is in the file.
    ASSERT_TRUE(window->capture()->startRecording(recording));
    openPort();
    showPage(kAdvancedPage);
    sim->resume();
    run(20'000);
    ASSERT_FALSE(sim->hold().isEmpty());
    std::int32_t rx = -1;
    for (int i = 0; i < 100 && rx != window->state().counters.rx; ++i) {
        rx = window->state().counters.rx;
        run(500);
    }
    closePort();
    key(Qt::Key_F7);
    ASSERT_FALSE(window->recorder().recording());
    const Shown live = shown();
    sim->terminate();
    ASSERT_GT(live.rx, 200'000) << "the line was hardly used";
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // The recording is the simulator's own record of what it sent, from its
    // start (it began held) to the hold; it may have sent more while it ended.
    // The simulator's file says it was made at the controller's end: what it
    // sent reads as received, as in the window's file.
    const CaptureFile windowFile = readCaptureFile(recording);
    const CaptureFile simFile = readCaptureFile(simRecord);
    ASSERT_EQ(windowFile.status, CaptureStatus::Complete);
    ASSERT_EQ(simFile.status, CaptureStatus::Complete);
    const Bytes got = receivedBytes(windowFile, Direction::Received);
    const Bytes sent = receivedBytes(simFile, Direction::Received);
    ASSERT_EQ(static_cast<std::int32_t>(got.size()), live.rx);
    ASSERT_LE(got.size(), sent.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), sent.begin()))
        << "the recording is not what the simulator sent";
    EXPECT_GE(windowFile.records.size(), 100u) << "a record per tick";

    // A fresh window from the settings the first one saved.
    window->close();
    window.reset();
    open();
    everyDisplayOn();
    showDataChannel(kCounterSeries - 1);
    window->capture()->setPace(ReplayPace::Fastest);
    ASSERT_TRUE(window->capture()->startReplay(recording));
    ASSERT_TRUE(waitFor([&] { return !window->capture()->opening(); }, 60'000));
    ASSERT_TRUE(window->player().active());
    ASSERT_TRUE(waitFor([&] { return !window->player().active(); }, 120'000));
    run(100);
    const Shown replayed = shown();

    EXPECT_EQ(replayed.rx, live.rx);
    EXPECT_TRUE(replayed.traces == live.traces) << firstDifference(replayed.traces, live.traces);
    EXPECT_TRUE(replayed.values == live.values) << firstDifference(replayed.values, live.values);
    // The echo has no line breaks: where the pane folds it into paragraphs
    // depends on the batches, so only the characters are compared.
    QString liveEcho = live.echo, replayedEcho = replayed.echo;
    liveEcho.remove('\n');
    replayedEcho.remove('\n');
    const qsizetype common = std::min(liveEcho.size(), replayedEcho.size());
    EXPECT_GT(common, 60'000);
    EXPECT_EQ(liveEcho.right(common), replayedEcho.right(common));
    for (int series = 0; series < kChannelCount; ++series)
        EXPECT_EQ(replayed.wave[series], live.wave[series]) << "series " << series + 1;
    EXPECT_GT(live.wave[kCounterSeries - 1].size(), 1000u);
    EXPECT_TRUE(replayed.readOuts == live.readOuts)
        << firstDifference(replayed.readOuts.join(' '), live.readOuts.join(' '));
    EXPECT_EQ(window->state().wave.next_x,
              static_cast<std::int32_t>(live.wave[kCounterSeries - 1].size()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
} // namespace torvex::testing
