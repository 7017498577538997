// Closing the window: a failed save is shown in the window's own message box
// and read before the program ends; a commit already asked for is kept; a
// typed baud rate comes back after a restart.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>

#include "config/settings.h"
#include "link/ansi_codec.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/editor/frame_group.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/advanced_page.h"
#include "ui/window/side_tabs.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QMessageBox* shownMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// What the operator met while the window closed, with the real reporter.
struct CloseWitness {
    QString text;
    bool windowShownWithTheBox = false;
    int lastWindowClosedBeforeOk = -1;
};

class CloseTest : public WindowTest {
protected:
    // A window that keeps the program's own reporter: failures open real boxes.
    TForm1& openWithRealBoxes() {
        window = std::make_unique<TForm1>(settingsFile);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // Closes the window; whatever box comes up while it closes is read and
    // acknowledged with a click on its OK button.
    std::vector<CloseWitness> closeAndAcknowledge(bool& closed) {
        std::vector<CloseWitness> seen;
        int lastWindowClosed = 0;
        const auto counter =
            QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { ++lastWindowClosed; });
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox* box = shownMessageBox();
            if (!box)
                return;
            seen.push_back({box->text(), window->isVisible(), lastWindowClosed});
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watcher.start(10);
        closed = window->close();
        watcher.stop();
        QObject::disconnect(counter);
        return seen;
    }
};

TEST_F(CloseTest, AFailedSaveIsShownAndAcknowledgedBeforeTheWindowCloses) {
    // A settings file pinned read-only: the save must fail and say so.
    const std::string pinned = AnsiCodec::fromUtf8("[串口设置]\r\n波特率=3\r\n");
    std::ofstream(settingsFile, std::ios::binary) << pinned;
    fs::permissions(settingsFile,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    openWithRealBoxes();
    find<QComboBox>("cbb_baudrate")->setCurrentIndex(9);

    bool closed = false;
    const std::vector<CloseWitness> seen = closeAndAcknowledge(closed);
    EXPECT_TRUE(closed); // the program still ends
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.toStdString(),
              "Unable to write to " + settingsFile.string() + "\nthe file is read-only");
    EXPECT_TRUE(seen[0].windowShownWithTheBox);
    EXPECT_EQ(seen[0].lastWindowClosedBeforeOk, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shownMessageBox(), nullptr);

    EXPECT_EQ(readFile(settingsFile), pinned);
    EXPECT_EQ(fs::status(settingsFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(CloseTest, ASaveThatWorksShowsNoBox) {
    openWithRealBoxes();
    bool closed = false;
    EXPECT_TRUE(closeAndAcknowledge(closed).empty());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(fs::exists(settingsFile));
}

// Closing while a CSV export runs asks; the answer is carried out: wait
// (the window closes once the file is complete), stop (no file) or keep the
// window open (the export goes on). The port is closed, as a close needs.
TEST_F(CloseTest, ClosingDuringAnExportAsksAndDoesWhatTheOperatorChose) {
    struct Case {
        const char* answer;
        bool closedAtOnce;
        bool closedLater;
        bool fileWritten;
    } cases[] = {{"等待完成", false, true, true},
                 {"停止导出", true, false, false},
                 {"不关闭", false, false, true}};
    constexpr int kSamples = 300'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        openWithRealBoxes();
        WaveView& wave = *window->waveView();
        wave.setSeriesVisible(1, true);
        for (int x = 0; x < kSamples; ++x)
            wave.addSample(1, x, x * 0.25);
        const fs::path exportFolder = folder / c.answer;
        fs::create_directories(exportFolder);
        const QString path = QString::fromStdString((exportFolder / "wave.csv").string());

        // The worker waits until the question is answered, so the export surely runs.
        std::mutex mutex;
        std::condition_variable answered;
        bool goOn = false;
        const auto release = [&] {
            {
                std::lock_guard lock(mutex);
                goOn = true;
            }
            answered.notify_all();
        };
        wave.exporter().setWorkerStartHook([&] {
            std::unique_lock lock(mutex);
            answered.wait(lock, [&] { return goOn; });
        });
        QSignalSpy finished(&wave.exporter(), &WaveExport::csvFinished);
        ASSERT_TRUE(wave.exporter().startCsv(path, false));

        QStringList asked;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QMessageBox* box = shownMessageBox();
            if (!box)
                return;
            asked << box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QString::fromUtf8(c.answer)) {
                    release();
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        });
        watcher.start(10);
        const bool closed = window->close();
        watcher.stop();
        release();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QString::fromUtf8("正在导出 CSV")))
            << asked[0].toStdString();
        EXPECT_EQ(closed, c.closedAtOnce);
        ASSERT_TRUE(finished.size() == 1 || finished.wait(120'000));
        if (c.closedLater) {
            EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }, 120'000));
        }
        QTest::qWait(20);
        EXPECT_EQ(window->isVisible(), !c.closedAtOnce && !c.closedLater);
        EXPECT_EQ(finished.first().at(0).toBool(), c.fileWritten);
        std::ifstream file(exportFolder / "wave.csv", std::ios::binary);
        int lines = 0;
        for (std::string line; std::getline(file, line);)
            ++lines;
        EXPECT_EQ(lines, c.fileWritten ? kSamples + 1 : 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(exportFolder), fs::directory_iterator()),
                  c.fileWritten ? 1 : 0);
        EXPECT_EQ(shownMessageBox(), nullptr);
        window.reset();
    }
}

// Ended by the desktop there is nobody to ask: the export is finished first.
TEST_F(CloseTest, AnExportRunningWhenTheDesktopEndsTheProgramIsFinished) {
    openWithRealBoxes();
    WaveView& wave = *window->waveView();
    wave.setSeriesVisible(1, true);
    constexpr int kSamples = 300'000;
    for (int x = 0; x < kSamples; ++x)
        wave.addSample(1, x, x * 0.25);
    std::mutex mutex;
    std::condition_variable released;
    bool goOn = false;
    wave.exporter().setWorkerStartHook([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return goOn; });
    });
    const fs::path file = folder / "wave.csv";
    ASSERT_TRUE(wave.exporter().startCsv(QString::fromStdString(file.string()), false));
    // The worker goes on only once the close waits for it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        {
            std::lock_guard lock(mutex);
            goOn = true;
        }
        released.notify_all();
    });
    window->endByDesktop();
    releaser.join();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(wave.exporter().busy());
    EXPECT_EQ(shownMessageBox(), nullptr);
    std::ifstream in(file, std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, kSamples + 1);
}

TEST_F(CloseTest, ACommitAlreadyAskedForIsSavedAndAnEditWithoutOneIsNot) {
    TForm1& w = open();
    w.pages()->setActivePageIndex(1);
    FrameGroup* frames = w.advancedPage()->editor()->findChild<FrameGroup*>();
    ASSERT_NE(frames, nullptr);
    // Definition 1, item 5 becomes Float; the click on tab "3" asks for the commit
    // that stores it, and the window closes before the commit's timer has run.
    find<QComboBox>("cbb_framedata5")->setCurrentIndex(kFloat);
    QTest::mouseClick(frames->tabs(), Qt::LeftButton, {}, frames->tabs()->tabRect(2).center());
    ASSERT_EQ(frames->tabs()->currentIndex(), 2);
    // On the definition now shown, item 2 becomes Uint8 without any commit.
    find<QComboBox>("cbb_framedata2")->setCurrentIndex(kUint8);
    EXPECT_TRUE(w.close());

    Settings stored;
    stored.load(settingsFile);
    EXPECT_EQ(stored.frames[0].ItemType[4], kFloat);
    EXPECT_EQ(stored.frames[2].ItemType[1], kInt16);
}

TEST_F(CloseTest, ATypedBaudRateComesBackAfterARestart) {
    struct Case {
        const char* typed;
        int storedIndex;
    } cases[] = {{"76543", -1}, {"1000000", -1}, {"9600", 3}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        find<QComboBox>("cbb_baudrate")->setEditText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(window->close());
        window.reset();
        Settings stored;
        stored.load(settingsFile);
        EXPECT_EQ(stored.baudRateIndex, c.storedIndex);

        open();
        EXPECT_EQ(find<QComboBox>("cbb_baudrate")->currentText(), QString::fromUtf8(c.typed));
        window.reset();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(CloseTest, AFileWithoutTheTypedRateKeyLoadsTheListEntryAsBefore) {
    std::ofstream(settingsFile, std::ios::binary)
        << AnsiCodec::fromUtf8("[串口设置]\r\n波特率=3\r\n");
    open();
    EXPECT_EQ(find<QComboBox>("cbb_baudrate")->currentText(), "9600");
}

} // namespace
} // namespace torvex::testing
