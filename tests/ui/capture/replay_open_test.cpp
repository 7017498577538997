// Opening recordings that are large, damaged or unreadable in the window: the
// file is read on a thread of its own while the tick goes on, a failure is one
// clear message, and damage inside offers the replay up to it. A replay shows
// its own clock and counts the recorded writes, whichever end recorded them.

#include <QAbstractButton>
#include <QMessageBox>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "capture/byte_file.h"
#include "tests/ui/capture/capture_window_fixture.h"

namespace torvex::testing {
namespace {

// The resident memory of this process, in kilobytes.
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// A file that fails as a failing stick does, after its first 600 bytes.
class FailingFile final : public ByteFile {
public:
    explicit FailingFile(std::unique_ptr<ByteFile> file) : m_file(std::move(file)) {}
    std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) override {
        if (m_read >= 600) {
            m_error = std::strerror(EIO);
            return std::nullopt;
        }
        const auto n = m_file->read(buffer, std::min<std::size_t>(count, 600 - m_read));
        if (n)
            m_read += *n;
        return n;
    }
    std::uint64_t sizeHint() const override { return m_file->sizeHint(); }
    const std::string& error() const override { return m_error; }

private:
    std::unique_ptr<ByteFile> m_file;
    std::size_t m_read = 0;
    std::string m_error;
};

class ReplayOpenTest : public ReplayWindowTest {
protected:
    void expectUntouched() {
        EXPECT_FALSE(window->player().active());
        EXPECT_FALSE(window->capture()->opening());
        EXPECT_TRUE(window->controlBar()->swc_commopen->isEnabled());
        EXPECT_FALSE(window->timers().timerEnabled(kTimerTick));
        EXPECT_EQ(received(), 0);
    }
    std::size_t recordOffset(int index) const {
        return kCaptureHeaderFixedSize + 3 +
               static_cast<std::size_t>(index) * (kCaptureRecordHeadSize + 7);
    }
};

TEST_F(ReplayOpenTest, AFolderOrAFileThatFailsToReadIsOneClearMessage) {
    openWindow();
    const auto good = secondsCapture(40);
    ASSERT_GT(std::filesystem::file_size(good), 600u);
    std::filesystem::create_directories(folder / "x.tvcap");
    const struct {
        std::filesystem::path path;
        bool failAfter600;
        const char* reason;
    } cases[] = {
        {folder / "x.tvcap", false, "Is a directory"},
        // This process's memory at address 0 fails to read as a failing disk does.
        {"/proc/self/mem", false, "Input/output error"},
        {good, true, "Input/output error"},
    };
    for (const auto& c : cases) {
        errors.clear();
        window->capture()->opener().setFileOpener(
            [&c](const std::filesystem::path& path,
                 std::string& error) -> std::unique_ptr<ByteFile> {
                auto file = openByteFile(path, error);
                if (file && c.failAfter600)
                    return std::make_unique<FailingFile>(std::move(file));
                return file;
            });
        chosen = c.path;
        key(Qt::Key_F8);
        ASSERT_TRUE(opened());
        ASSERT_EQ(errors.size(), 1) << c.path;
        EXPECT_EQ(errors[0], QString::fromUtf8("无法读取 %1：%2")
                                 .arg(QString::fromStdString(c.path.string()), c.reason));
        expectUntouched();
        EXPECT_EQ(hint(), StatusPanels::initialText(StatusPanels::kHint));
    }
    // The window goes on: the good file replays.
    errors.clear();
    window->capture()->opener().setFileOpener(openByteFile);
    startReplay(good);
    action("act_replaypace0")->trigger();
    tickAfter(0);
    EXPECT_EQ(received(), 40 * 7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The stick fails after the file was read through, while it replays: the
// replay ends with the system's reason, what it replayed stays on screen.
TEST_F(ReplayOpenTest, AReadThatFailsDuringTheReplayEndsItWithTheReason) {
    openWindow();
    const auto path = secondsCapture(100);
    int opens = 0;
    window->capture()->opener().setFileOpener(
        [&](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<ByteFile> {
            auto opened = openByteFile(file, error);
            if (opened && ++opens == 2)
                return std::make_unique<FailingFile>(std::move(opened));
            return opened;
        });
    startReplay(path);
    action("act_replaypace0")->trigger();
    for (int i = 0; i < 5 && window->player().active(); ++i)
        tickAfter(0);
    EXPECT_FALSE(window->player().active());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QString::fromUtf8("无法读取 %1：Input/output error")
                             .arg(QString::fromStdString(path.string())));
    EXPECT_GT(received(), 0);
    EXPECT_LT(received(), 100 * 7);
    EXPECT_TRUE(window->controlBar()->swc_commopen->isEnabled());
    EXPECT_FALSE(window->timers().timerEnabled(kTimerTick));
}

// A recording followed by sixteen gigabytes of a hole (zeros, as a crash can
// leave): reading it through takes a while, and all the while the tick runs,
// the status bar says how far the reading got, memory stays as it was, and
// F8 cancels.
TEST_F(ReplayOpenTest, ALargeSparseFileIsReadWhileTheTickRunsAndCanBeCancelled) {
    openWindow();
    const auto path = secondsCapture(3);
    std::filesystem::resize_file(path, 16ULL << 30);
    const long memoryBefore = residentKb();

    int ticks = 0;
    QObject::connect(&window->timers(), &ThreadTimers::timeout,
                     [&](int timer) { ticks += timer == kTimerTick; });
    chosen = path;
    key(Qt::Key_F8);
    const int ticksAtTheStart = ticks;
    ASSERT_TRUE(window->capture()->opening());
    ASSERT_TRUE(waitFor(
        [&] {
            return ticks - ticksAtTheStart >= 5 &&
                   window->capture()->opener().bytesRead() > (256 << 20);
        },
        60'000));
    EXPECT_TRUE(window->capture()->opening());
    EXPECT_TRUE(hint().startsWith(QString::fromUtf8("打开 "))) << hint().toStdString();
    EXPECT_TRUE(hint().endsWith("%")) << hint().toStdString();
    EXPECT_LT(residentKb() - memoryBefore, 32 * 1024) << "kB more while reading";
    EXPECT_FALSE(window->controlBar()->swc_commopen->isEnabled());

    key(Qt::Key_F8);
    ASSERT_TRUE(opened());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    expectUntouched();
    EXPECT_EQ(hint(), StatusPanels::initialText(StatusPanels::kHint));
}

// One flipped bit in a length in the middle: the window says where, offers
// the part before it, and says at the end how much it replayed.
TEST_F(ReplayOpenTest, DamageInsideOffersTheReplayUpToItAndSaysHowMuchWasReplayed) {
    openWindow();
    const auto path = secondsCapture(20);
    const std::size_t damagedAt = recordOffset(10);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(damagedAt + 9));
        f.put(7 ^ 0x10);
    }
    const QString offset = QString::number(damagedAt);
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        errors.clear();
        window->controlBar()->swc_rx2->setActive(true);
        window->player().setClock([this] { return now; });
        chosen = path;
        key(Qt::Key_F8);
        ASSERT_TRUE(opened());
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        auto* box = window->findChild<QMessageBox*>("msg_replaydamaged");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitFor([&] { return box->isVisible(); }));
        EXPECT_TRUE(box->text().contains(QString::fromUtf8("第 %1 字节起已损坏").arg(offset)))
            << box->text().toStdString();
        EXPECT_TRUE(box->text().contains("9.0 s")) << box->text().toStdString();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !window->findChild<QMessageBox*>("msg_replaydamaged"); }));
        if (answer == QMessageBox::No) {
            expectUntouched();
            continue;
        }
        ASSERT_TRUE(window->player().active());
        action("act_replaypace0")->trigger();
        tickAfter(0);
        EXPECT_EQ(received(), 10 * 7);
        EXPECT_EQ(shown(), 9);
        EXPECT_FALSE(window->player().active());
        EXPECT_EQ(hint(), QString::fromUtf8("回放了 9.0 s，第 %1 字节起已损坏").arg(offset));
    }
}

// The same link recorded at either end replays alike: the controller's
// frames come in as received, the window's writes count in TX at their time,
// and through a quiet stretch the progress follows the replay's clock.
TEST_F(ReplayOpenTest, AReplayCountsTheRecordedWritesAndShowsItsClockWhicheverEndRecorded) {
    openWindow();
    const Bytes frame = buildFrame(kFunDebug, Bytes{7, 0, 1});
    const Bytes control = {0x88, 0xA1, 0x1C, 0x05, 0x05};
    for (const CaptureEnd end : {CaptureEnd::GroundStation, CaptureEnd::Controller}) {
        window->iswb_clearClick();
        const auto path = folder / "link.tvcap";
        std::string error;
        auto writer = CaptureWriter::create(path, {0, "link", end}, error);
        ASSERT_TRUE(writer) << error;
        const Direction fromController =
            end == CaptureEnd::GroundStation ? Direction::Received : Direction::Sent;
        const Direction toController =
            end == CaptureEnd::GroundStation ? Direction::Sent : Direction::Received;
        writer->append(fromController, 0, frame);
        writer->append(toController, 2'000'000, control);
        writer->append(fromController, 10'000'000, frame);
        ASSERT_TRUE(writer->close());
        writer.reset();

        startReplay(path);
        tickAfter(0);
        EXPECT_EQ(received(), 7);
        EXPECT_EQ(window->state().counters.tx, 0);
        tickAfter(2'000);
        EXPECT_EQ(window->state().counters.tx, 5);
        tickAfter(3'000);
        // Nothing arrived since 0 s: the replay's clock still moves on.
        EXPECT_EQ(hint(), QString::fromUtf8("回放 5.0 s 50%"));
        tickAfter(5'000);
        EXPECT_EQ(received(), 14);
        EXPECT_EQ(window->state().counters.tx, 5);
        EXPECT_FALSE(window->player().active());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
} // namespace torvex::testing
