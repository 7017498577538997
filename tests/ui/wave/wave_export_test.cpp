// Exporting the wave: CSV of a known history byte for byte, the visible
// range, a worker that leaves the window free, failures that leave nothing
// behind, and the PNG.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <condition_variable>
#include <mutex>

#ifndef _WIN32
#include "tests/support/file_size_limit.h"
#endif
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/wave_export.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportTest : public WaveFixture {
protected:
    ExportTest() {
        view.initWindow();
        exporter.setPathChooser([this](const QString&, const QString&) { return chosenPath; });
        exporter.setErrorReporter([this](const QString& message) { errors << message; });
    }

    // Series1 every column, Series3 every other one with values that need
    // full precision, Series2 hidden; a gap and a huge value.
    void storeKnownHistory() {
        view.setSeriesVisible(3, true);
        view.addSample(2, 0, 99); // hidden: never exported
        const double values3[] = {0.1, -2.5, 1e20, static_cast<double>(3.7f)};
        for (int x = 0; x < 8; ++x) {
            view.addSample(1, x, x == 5 ? std::nan("") : x * 100 - 300);
            if (x % 2 == 1)
                view.addSample(3, x, values3[x / 2]);
        }
        cursor.next_x = 8;
        view.followStep(cursor.next_x);
    }

    // Runs the menu entry and waits for the worker to end.
    bool exportThroughMenu(const char* action, const QString& path) {
        chosenPath = path;
        QSignalSpy finished(&exporter, &WaveExport::csvFinished);
        chooseFromMenu(action);
        if (finished.isEmpty() && !finished.wait(60'000))
            return false;
        return finished.first().at(0).toBool();
    }

    QTemporaryDir folder;
    WaveExport& exporter = view.exporter();
    QString chosenPath;
    QStringList errors;
};

TEST_F(ExportTest, WholeHistoryAsCsvMatchesTheFixtureByteForByte) {
    view.setFlightNames(true);
    storeKnownHistory();
    const QString path = folder.filePath(QStringLiteral("history.csv"));
    ASSERT_TRUE(exportThroughMenu("act_exportcsvall", path));
    EXPECT_EQ(fileBytes(path),
              fileBytes(QStringLiteral(TORVEX_WAVE_TEST_DATA "/wave_history.csv")));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"history.csv"});
}

TEST_F(ExportTest, VisibleRangeHoldsOnlyTheColumnsInView) {
    for (int x = 0; x < 5000; ++x)
        view.addSample(1, x, x);
    cursor.next_x = 5000;
    view.followStep(cursor.next_x);
    chart.xAxis->setRange(4000.5, 4003.2); // a zoom: the columns 4001 … 4003 are in view
    const QString path = folder.filePath(QStringLiteral("visible.csv"));
    ASSERT_TRUE(exportThroughMenu("act_exportcsvvisible", path));
    EXPECT_EQ(fileBytes(path), QByteArray("x,Series1\r\n4001,4001\r\n4002,4002\r\n4003,4003\r\n"));
}

// The worker writes a snapshot while the window goes on receiving, dropping
// and clearing; the file is the history as it was when the export began.
TEST_F(ExportTest, WindowKeepsReceivingWhileTheWorkerWrites) {
    view.setFlightNames(true);
    storeKnownHistory();
    std::mutex mutex;
    std::condition_variable changed;
    bool workerStarted = false;
    bool goOn = false;
    exporter.setWorkerStartHook([&] {
        std::unique_lock lock(mutex);
        workerStarted = true;
        changed.notify_all();
        changed.wait(lock, [&] { return goOn; });
    });
    const QString path = folder.filePath(QStringLiteral("history.csv"));
    QSignalSpy finished(&exporter, &WaveExport::csvFinished);
    chosenPath = path;
    chooseFromMenu("act_exportcsvall");
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return workerStarted; });
    }
    EXPECT_TRUE(exporter.busy());
    // The GUI thread is free while the worker is held.
    view.setHistoryLimit(3);
    for (int i = 0; i < 50; ++i)
        tick(40, 0.1);
    EXPECT_EQ(view.sampleCount(1), 3);
    view.clearWave();
    EXPECT_TRUE(finished.isEmpty());
    {
        std::lock_guard lock(mutex);
        goOn = true;
    }
    changed.notify_all();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60'000)); // it may have come already
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_EQ(fileBytes(path),
              fileBytes(QStringLiteral(TORVEX_WAVE_TEST_DATA "/wave_history.csv")));
}

TEST_F(ExportTest, FolderThatDoesNotExistGivesOneMessageAndNoFile) {
    storeKnownHistory();
    const QString path = folder.filePath(QStringLiteral("missing/history.csv"));
    EXPECT_FALSE(exportThroughMenu("act_exportcsvall", path));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_TRUE(errors.first().contains(QStringLiteral("history.csv")));
    EXPECT_FALSE(QFile::exists(path));
}

// A disk that fills up half way: the process may write only 64 KiB per file.
// Windows has no file-size limit to make one with.
#ifndef _WIN32
TEST_F(ExportTest, WriteThatFailsHalfWayLeavesNeitherTheFileNorAPieceOfIt) {
    for (int x = 0; x < 200'000; ++x)
        view.addSample(1, x, x * 0.123456789);
    cursor.next_x = 200'000;
    const QString path = folder.filePath(QStringLiteral("big.csv"));
    QFile old(path); // an older export under the same name stays as it was
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older export\r\n");
    old.close();

    torvex::testing::FileSizeLimit fullDisk(64 * 1024);
    ASSERT_TRUE(fullDisk.applied());
    const bool ok = exportThroughMenu("act_exportcsvall", path);
    fullDisk.lift();

    EXPECT_FALSE(ok);
    // The system's own reason, not "Unknown error".
    EXPECT_EQ(errors, QStringList{QStringLiteral("Unable to write to %1\nFile too large")
                                      .arg(QDir::toNativeSeparators(path))});
    EXPECT_EQ(fileBytes(path), QByteArray("older export\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"big.csv"});
}
#endif

TEST_F(ExportTest, StoppedExportLeavesNothing) {
    for (int x = 0; x < 300'000; ++x)
        view.addSample(1, x, x * 0.987654321);
    std::mutex mutex;
    std::condition_variable changed;
    bool goOn = false;
    exporter.setWorkerStartHook([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return goOn; });
    });
    const QString path = folder.filePath(QStringLiteral("stopped.csv"));
    QSignalSpy finished(&exporter, &WaveExport::csvFinished);
    ASSERT_TRUE(exporter.startCsv(path, false));
    exporter.cancel();
    {
        std::lock_guard lock(mutex);
        goOn = true;
    }
    changed.notify_all();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(60'000)); // it may have come already
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportTest, ChartAsPngIsThePictureShown) {
    storeKnownHistory();
    chart.replot();
    chosenPath = folder.filePath(QStringLiteral("chart.png"));
    chooseFromMenu("act_exportpng");
    const QImage saved(chosenPath);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), chart.grab().size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              chart.grab().toImage().convertToFormat(QImage::Format_RGB32));

    chosenPath = folder.filePath(QStringLiteral("missing/chart.png"));
    chooseFromMenu("act_exportpng");
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFile::exists(chosenPath));

#ifndef _WIN32
    errors.clear();
    chosenPath = folder.filePath(QStringLiteral("full.png"));
    torvex::testing::FileSizeLimit fullDisk(1024);
    ASSERT_TRUE(fullDisk.applied());
    chooseFromMenu("act_exportpng");
    fullDisk.lift();
    EXPECT_EQ(errors, QStringList{QStringLiteral("Unable to write to %1\nFile too large")
                                      .arg(QDir::toNativeSeparators(chosenPath))});
    EXPECT_FALSE(QFile::exists(chosenPath));
#endif
}

// The stream goes on while the file dialog is open; the files hold what was
// on screen when the entry was chosen: the visible range, and the picture
// with the cursor read-out as the menu found it.
TEST_F(ExportTest, ExportsHoldWhatWasOnScreenWhenTheEntryWasChosen) {
    const auto receive = [this](int columns) {
        for (int i = 0; i < columns; ++i, ++cursor.next_x)
            view.addSample(1, cursor.next_x, cursor.next_x % 700);
        view.followStep(cursor.next_x);
        settle();
    };
    receive(3000);
    exporter.setPathChooser([&](const QString&, const QString&) {
        for (int i = 0; i < 10; ++i)
            receive(40); // as the ticks do while the dialog waits
        return chosenPath;
    });

    const QString csv = folder.filePath(QStringLiteral("visible.csv"));
    ASSERT_TRUE(exportThroughMenu("act_exportcsvvisible", csv));
    QByteArray expected("x,Series1\r\n");
    for (int x = 1500; x < 3000; ++x)
        expected += QByteArray::number(x) + ',' + QByteArray::number(x % 700) + "\r\n";
    EXPECT_EQ(fileBytes(csv), expected);
    expectRange(bottom(), 1900, 3400);

    view.setReadoutOn(true);
    const QPoint at = plotPoint(0.5, 0.5);
    QTest::mouseMove(&chart, at + QPoint(1, 0));
    QTest::mouseMove(&chart, at);
    settle();
    ASSERT_TRUE(view.readout().column());
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    chosenPath = folder.filePath(QStringLiteral("chart.png"));
    chooseFromMenu("act_exportpng");
    const QImage saved(chosenPath);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown);
    expectRange(bottom(), 2300, 3800);
}

} // namespace
} // namespace torvex::test
