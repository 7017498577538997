// Recording and replay in the window over a real pseudo-terminal: the file
// holds exactly what the counters counted, a full disk stops only the
// recording, files that are no recording change nothing, and a replay keeps
// its pace, pauses and resumes by the clock it is given.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <fstream>

#include "capture/capture_reader.h"
#include "capture/capture_writer.h"
#include "link/frames.h"
#include "tests/serial/pty_pair.h"
#include "tests/support/file_size_limit.h"
#include "tests/ui/capture/capture_window_fixture.h"
#include "tests/ui/window/window_fixture.h"
#include "ui/capture/capture_controls.h"
#include "ui/capture/capture_player.h"
#include "ui/capture/link_recorder.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/status_bar.h"

namespace torvex::testing {
namespace {

Bytes stream(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

TEST_F(CaptureWindowTest, TheRecordingHoldsExactlyWhatTheCountersCounted) {
    openWindow();
    // Recording from before the open: what the open throws away was never counted.
    choosePort();
    chosen = folder / "flight.tvcap";
    key(Qt::Key_F7);
    ASSERT_TRUE(window->recorder().recording());
    ASSERT_TRUE(pty.writeMaster({0xEE, 0xEE}));
    openPort();
    EXPECT_TRUE(suggested.endsWith(".tvcap"));
    EXPECT_TRUE(hint().startsWith(QString::fromUtf8("● 录制"))) << hint().toStdString();

    const Bytes first = stream(3000, 1);
    const Bytes second = stream(5000, 2);
    ASSERT_TRUE(pty.writeMaster(first));
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx == 3000; }));
    window->findChild<QPlainTextEdit*>("Memo_tx1")->setPlainText("88 A1 01 02");
    window->findChild<QPushButton*>("btn_commtx1")->click();
    ASSERT_TRUE(pty.writeMaster(second));
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx == 8000; }));
    EXPECT_EQ(pty.readMaster(4), (Bytes{0x88, 0xA1, 0x01, 0x02}));
    // The panel follows the file's size as it grows.
    ASSERT_TRUE(waitFor([&] { return hint().contains("KB"); })) << hint().toStdString();

    // The mark shows how long it has been recording, and then the size.
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^● 录制 \\d+:\\d\\d \\d+\\.\\d KB$"))
                    .match(hint())
                    .hasMatch())
        << hint().toStdString();

    // Stopped, the status bar says where the file went, without a box.
    key(Qt::Key_F7);
    EXPECT_FALSE(window->recorder().recording());
    EXPECT_EQ(hint(), QString::fromUtf8("已保存 flight.tvcap"));
    EXPECT_TRUE(window->statusPanels()->panelToolTip(StatusPanels::kHint).contains(
        QString::fromStdString(chosen.string())));

    const CaptureFile file = readCaptureFile(chosen);
    ASSERT_EQ(file.status, CaptureStatus::Complete);
    EXPECT_TRUE(file.header.settingsText.starts_with(pty.path() + ":500000:"))
        << file.header.settingsText;
    Bytes received = first;
    received.insert(received.end(), second.begin(), second.end());
    EXPECT_EQ(joined(file, Direction::Received), received);
    EXPECT_EQ(joined(file, Direction::Sent), (Bytes{0x88, 0xA1, 0x01, 0x02}));
    EXPECT_EQ(static_cast<std::int32_t>(joined(file, Direction::Sent).size()),
              window->state().counters.tx);
    // The write came between the two batches, and times never run back.
    std::size_t sentAt = 0;
    std::size_t receivedBefore = 0;
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        if (file.records[i].direction == Direction::Sent)
            sentAt = i;
    }
    for (std::size_t i = 0; i < sentAt; ++i)
        receivedBefore += file.records[i].length;
    EXPECT_EQ(receivedBefore, first.size());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// F7 and F8 start in the user's documents (else home), never in the hidden
// folder of the settings file, and then where the operator last chose a file.
TEST_F(CaptureWindowTest, TheFileDialogsStartInAVisibleFolderAndRememberTheLastChoice) {
    const QByteArray oldHome = qgetenv("HOME");
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home / "Documents");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    const std::filesystem::path documents =
        CaptureControls::visibleStartFolder(); // Documents, as the desktop names it
    settingsFile = folder / ".config/torvex/SETSAVE.INI";
    std::filesystem::create_directories(settingsFile.parent_path());
    openWindow();
    qputenv("HOME", oldHome);
    EXPECT_EQ(documents.parent_path(), home);

    chosen.clear(); // a cancel
    key(Qt::Key_F7);
    EXPECT_TRUE(suggested.startsWith(QString::fromStdString(documents.string()) + "/torvex-"))
        << suggested.toStdString();
    key(Qt::Key_F8);
    EXPECT_EQ(suggested, QString::fromStdString(documents.string()));

    std::filesystem::create_directories(folder / "flights");
    chosen = folder / "flights/first.tvcap";
    key(Qt::Key_F7);
    ASSERT_TRUE(window->recorder().recording());
    key(Qt::Key_F7);
    chosen.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(suggested, QString::fromStdString((folder / "flights").string()));
    key(Qt::Key_F7);
    EXPECT_TRUE(
        suggested.startsWith(QString::fromStdString((folder / "flights").string()) + "/torvex-"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(CaptureWindowTest, AFileThatCannotBeCreatedIsOneMessageAndNoRecording) {
    openWindow();
    chosen = folder / "no" / "such" / "folder.tvcap";
    action("act_record")->trigger();
    EXPECT_FALSE(window->recorder().recording());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("folder.tvcap")) << errors[0].toStdString();
    EXPECT_EQ(hint(), StatusPanels::initialText(StatusPanels::kHint));
}

// A full disk, as a file-size limit makes one: one message, the recording
// stops, the link goes on counting and the file opens up to its last record.
TEST_F(CaptureWindowTest, AFullDiskStopsTheRecordingWithOneMessageAndTheLinkGoesOn) {
    openWindow();
    openPort();
    chosen = folder / "full.tvcap";
    FileSizeLimit fullDisk(20'000);
    ASSERT_TRUE(fullDisk.applied());

    ASSERT_TRUE(window->capture()->startRecording(chosen));
    Bytes sent;
    for (int i = 0; i < 10; ++i) {
        const Bytes batch = stream(4000, static_cast<std::uint8_t>(i));
        sent.insert(sent.end(), batch.begin(), batch.end());
        ASSERT_TRUE(pty.writeMaster(batch));
        ASSERT_TRUE(waitFor([&] { return window->state().counters.rx == 4000 * (i + 1); }));
    }
    fullDisk.lift();

    EXPECT_FALSE(window->recorder().recording());
    ASSERT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
    EXPECT_TRUE(errors[0].contains("full.tvcap")) << errors[0].toStdString();
    EXPECT_TRUE(window->session().isOpen());
    window->findChild<QPlainTextEdit*>("Memo_tx1")->setPlainText("01 02");
    window->findChild<QPushButton*>("btn_commtx1")->click();
    EXPECT_EQ(pty.readMaster(2), (Bytes{0x01, 0x02}));
    EXPECT_EQ(window->state().counters.tx, 2);
    EXPECT_EQ(hint(), StatusPanels::initialText(StatusPanels::kHint));

    const CaptureFile file = readCaptureFile(chosen);
    EXPECT_TRUE(file.usable());
    EXPECT_EQ(std::filesystem::file_size(chosen), 20'000u);
    const Bytes received = joined(file, Direction::Received);
    ASSERT_GT(received.size(), 0u);
    ASSERT_LT(received.size(), sent.size());
    EXPECT_TRUE(std::equal(received.begin(), received.end(), sent.begin()));
}

TEST_F(ReplayWindowTest, TheReplayRunsAtItsPaceAndPausesAndResumes) {
    openWindow();
    EXPECT_FALSE(window->timers().timerEnabled(kTimerTick));
    startReplay(secondsCapture(20));
    EXPECT_TRUE(window->timers().timerEnabled(kTimerTick));
    EXPECT_FALSE(window->controlBar()->swc_commopen->isEnabled());

    tickAfter(0);
    EXPECT_EQ(received(), 7);
    tickAfter(999);
    EXPECT_EQ(received(), 7);
    tickAfter(1);
    EXPECT_EQ(received(), 14);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(hint(), QString::fromUtf8("回放 1.0 s 5%"));

    key(Qt::Key_F8); // pause
    EXPECT_TRUE(window->player().paused());
    tickAfter(60'000);
    EXPECT_EQ(received(), 14);
    EXPECT_TRUE(hint().startsWith(QString::fromUtf8("暂停"))) << hint().toStdString();
    key(Qt::Key_F8); // resume where it stood
    tickAfter(999);
    EXPECT_EQ(received(), 14);
    tickAfter(1);
    EXPECT_EQ(received(), 21);

    const struct {
        const char* action;
        int stepMs; // steady time that holds one recorded second
    } paces[] = {{"act_replaypace2", 500}, {"act_replaypace10", 100}, {"act_replaypace1", 1000}};
    for (const auto& pace : paces) {
        action(pace.action)->trigger();
        const int before = received();
        tickAfter(pace.stepMs - 1);
        EXPECT_EQ(received(), before) << pace.action;
        tickAfter(1);
        EXPECT_EQ(received(), before + 7) << pace.action;
    }
    EXPECT_EQ(shown(), 5);

    // As fast as the tick allows: the rest in one tick, and the replay ends.
    action("act_replaypace0")->trigger();
    tickAfter(0);
    EXPECT_EQ(received(), 20 * 7);
    EXPECT_EQ(shown(), 19);
    EXPECT_FALSE(window->player().active());
    EXPECT_EQ(hint(), QString::fromUtf8("回放结束 100%"));
    EXPECT_FALSE(window->timers().timerEnabled(kTimerTick));
    EXPECT_TRUE(window->controlBar()->swc_commopen->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(ReplayWindowTest, ThePortAndAReplayExcludeEachOther) {
    openWindow();
    const auto capture = secondsCapture(3);
    openPort();
    chosen = capture;
    EXPECT_FALSE(action("act_replayopen")->isEnabled());
    EXPECT_FALSE(window->capture()->startReplay(capture));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(window->player().active());
    // F8 says why before it asks for a file, with the port open and while recording.
    key(Qt::Key_F8);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QString::fromUtf8("串口打开时不能回放")))
        << errors[1].toStdString();
    window->controlBar()->swc_commopen->click();
    ASSERT_FALSE(window->session().isOpen());
    ASSERT_TRUE(window->capture()->startRecording(folder / "recording.tvcap"));
    key(Qt::Key_F8);
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[2].contains(QString::fromUtf8("录制时不能回放"))) << errors[2].toStdString();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(window->player().active());
    window->capture()->stopRecording();
    errors.clear();

    startReplay(capture);
    // The open switch takes no click while the replay runs.
    QTest::mouseClick(window->controlBar()->swc_commopen, Qt::LeftButton);
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_FALSE(action("act_record")->isEnabled());
    action("act_replaystop")->trigger();
    EXPECT_FALSE(window->player().active());
    EXPECT_TRUE(window->controlBar()->swc_commopen->isEnabled());
    EXPECT_EQ(hint(), StatusPanels::initialText(StatusPanels::kHint));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Files that are no usable recording: one clear message each, nothing changes.
TEST_F(ReplayWindowTest, AForeignOrDamagedFileIsOneMessageAndChangesNothing) {
    openWindow();
    const auto good = secondsCapture(3);
    std::ifstream in(good, std::ios::binary);
    const Bytes goodBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto write = [&](const char* name, const Bytes& bytes) {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    Bytes damaged = goodBytes;
    damaged[kCaptureHeaderFixedSize + 3 + 8] = 0x33; // the first record's direction
    const struct {
        std::filesystem::path path;
        const char* says;
    } cases[] = {
        {write("dump.bin", buildFrame(kFunDebug, Bytes{7, 0, 1})), "不是 Torvex 录制文件"},
        {write("damaged.tvcap", damaged), "已损坏"},
        {write("header.tvcap", Bytes(goodBytes.begin(), goodBytes.begin() + 12)), "已损坏"},
        {folder / "missing.tvcap", "无法读取"},
    };
    const QString hintBefore = hint();
    for (const auto& c : cases) {
        errors.clear();
        chosen = c.path;
        key(Qt::Key_F8);
        ASSERT_TRUE(opened());
        EXPECT_FALSE(window->player().active()) << c.path;
        ASSERT_EQ(errors.size(), 1) << c.path;
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.says))) << errors[0].toStdString();
        EXPECT_EQ(hint(), hintBefore);
        EXPECT_TRUE(window->controlBar()->swc_commopen->isEnabled());
        EXPECT_FALSE(window->timers().timerEnabled(kTimerTick));
        EXPECT_EQ(received(), 0);
    }
    // A file cut inside its last record replays the records before it.
    errors.clear();
    startReplay(write("cut.tvcap", Bytes(goodBytes.begin(), goodBytes.end() - 2)));
    action("act_replaypace0")->trigger();
    tickAfter(0);
    EXPECT_EQ(received(), 14);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
} // namespace torvex::testing
