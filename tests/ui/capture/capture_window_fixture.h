#pragma once
// A main window with a pseudo-terminal for its port and a file dialog that
// answers what the test chose, for the recording and replay tests.

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "capture/capture_reader.h"
#include "capture/capture_writer.h"
#include "link/frames.h"
#include "tests/serial/pty_pair.h"
#include "tests/ui/window/window_fixture.h"
#include "ui/capture/capture_controls.h"
#include "ui/capture/capture_player.h"
#include "ui/capture/link_recorder.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/status_bar.h"

namespace torvex::testing {

using Bytes = std::vector<std::uint8_t>;

class CaptureWindowTest : public WindowTest {
protected:
    PtyPair pty;
    std::filesystem::path chosen; // what the file dialog answers
    QString suggested;            // what it was offered
    int asked = 0;                // how often it was shown

    TForm1& openWindow() {
        TForm1& w = open();
        w.capture()->setFileChooser([this](bool, const QString& offered) {
            suggested = offered;
            ++asked;
            return QString::fromStdString(chosen.string());
        });
        return w;
    }
    void choosePort() {
        window->findChild<QComboBox*>("cbb_comname")
            ->setEditText(QString::fromStdString(pty.path()));
        window->findChild<QComboBox*>("cbb_baudrate")->setEditText("500000");
    }
    void openPort() {
        choosePort();
        window->controlBar()->swc_commopen->click();
        ASSERT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
    }
    QString hint() { return window->statusPanels()->panelText(StatusPanels::kHint); }
    QAction* action(const char* name) {
        QMenu* menu = window->statusPanels()->panelMenu(StatusPanels::kPort);
        emit menu->aboutToShow();
        auto* found = menu->findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static Bytes joined(const CaptureFile& file, Direction direction) {
        Bytes out;
        for (const CaptureRecord& r : file.records)
            if (r.direction == direction) {
                const auto bytes = file.recordBytes(r);
                out.insert(out.end(), bytes.begin(), bytes.end());
            }
        return out;
    }
};

class ReplayWindowTest : public CaptureWindowTest {
protected:
    std::int64_t now = 1'000'000'000;

    // One debug frame a second for `seconds` seconds: each sets number output 1 to its second.
    std::filesystem::path secondsCapture(int seconds) {
        const auto path = folder / "seconds.tvcap";
        std::string error;
        auto writer = CaptureWriter::create(path, {0, "pty"}, error);
        EXPECT_TRUE(writer) << error;
        for (int s = 0; s < seconds; ++s)
            writer->append(Direction::Received, static_cast<std::uint64_t>(s) * 1'000'000,
                           buildFrame(kFunDebug, Bytes{7, 0, static_cast<std::uint8_t>(s)}));
        EXPECT_TRUE(writer->close());
        return path;
    }
    void startReplay(const std::filesystem::path& path) {
        window->controlBar()->swc_rx2->setActive(true); // debug frames need advanced receive
        window->player().setClock([this] { return now; });
        chosen = path;
        key(Qt::Key_F8);
        ASSERT_TRUE(opened());
        ASSERT_TRUE(window->player().active());
    }
    // The file is read through on a thread of its own; the tick takes the result.
    bool opened() {
        return waitFor([&] { return !window->capture()->opening(); }, 60'000);
    }
    // One receive tick at the clock's time plus `ms`.
    void tickAfter(int ms) {
        now += std::int64_t{ms} * 1000;
        window->iThreadTimers1Timer8();
    }
    int received() const { return window->state().counters.rx; }
    int shown() { return window->controlBar()->debugNumber(1)->value(); }
};

} // namespace torvex::testing
