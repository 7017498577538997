// The window against a far end that stops reading, with the real message
// box: one box for the whole stall, the controls still answer while it is
// shown, and once the far end reads again TX equals what it received, in
// whole messages and whole control frames.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include "link/frames.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty_pair.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kTextSize = 400;

std::vector<QMessageBox*> shownBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

class WindowStallTest : public WindowTest {
protected:
    PtyPair pty;

    // The window as the operator has it: failures in real message boxes.
    TForm1& openWithRealBoxes() {
        window = std::make_unique<TForm1>(settingsFile);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    bool waitForTicks(int timer, int count) {
        int ticks = 0;
        const auto connection = QObject::connect(&window->timers(), &ThreadTimers::timeout,
                                                 [&](int t) { ticks += t == timer; });
        const bool done = waitFor([&] { return ticks >= count; }, 60000);
        QObject::disconnect(connection);
        return done;
    }

    void TearDown() override {
        for (QMessageBox* box : shownBoxes())
            box->close();
        WindowTest::TearDown();
    }
};

TEST_F(WindowStallTest, OneBoxForTheStallTheControlsAnswerAndTxIsWhatArrived) {
    TForm1& w = openWithRealBoxes();
    find<QComboBox>("cbb_comname")->setEditText(QString::fromStdString(pty.path()));
    find<QComboBox>("cbb_baudrate")->setEditText("500000");
    click(w.controlBar()->swc_commopen);
    ASSERT_TRUE(w.session().isOpen()) << w.session().lastOpenError();

    // 400 bytes every millisecond and the control frames at 50 Hz, into a
    // far end that reads nothing.
    find<QPlainTextEdit>("Memo_tx1")->setPlainText(QString(kTextSize, 'x'));
    find<QRadioButton>("rdb_commtx1chr")->setChecked(true);
    find<QLineEdit>("Edit_commtx1time")->setText("1");
    find<QCheckBox>("ckb_commtx1autosend")->setChecked(true);
    click(w.controlBar()->swc_autosend);
    click(w.controlBar()->swc_keycontrol);
    ASSERT_TRUE(w.timers().timerEnabled(1));

    ASSERT_TRUE(waitFor([] { return !shownBoxes().empty(); }, 60000));
    ASSERT_TRUE(waitForTicks(1, 300)); // the stall goes on
    ASSERT_TRUE(waitForTicks(kTimerKeyControl, 20));
    const std::vector<QMessageBox*> boxes = shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text().toStdString(), QtSerialPort::kLineStalledText);
    EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The operator switches both off with the box still on screen.
    click(w.controlBar()->swc_autosend);
    EXPECT_FALSE(w.controlBar()->swc_autosend->isActive());
    EXPECT_FALSE(w.timers().timerEnabled(1));
    click(w.controlBar()->swc_keycontrol);
    EXPECT_FALSE(w.controlBar()->swc_keycontrol->isActive());
    EXPECT_FALSE(w.timers().timerEnabled(kTimerKeyControl));
    EXPECT_EQ(shownBoxes().size(), 1u);

    // The far end reads again: everything that was counted arrives, and
    // nothing else. What was received can equal TX for a moment while the
    // window still has bytes queued for the line (counted once written), so
    // the line has settled only when three ticks bring nothing more.
    Bytes got;
    const auto readAll = [&] {
        const Bytes chunk = pty.readMasterNow();
        got.insert(got.end(), chunk.begin(), chunk.end());
        return got.size() == static_cast<std::size_t>(w.state().counters.tx);
    };
    const auto settled = [&] {
        if (!readAll() || got.empty())
            return false;
        const std::size_t before = got.size();
        return waitForTicks(kTimerTick, 3) && readAll() && got.size() == before;
    };
    ASSERT_TRUE(waitFor(settled, 60000))
        << "received " << got.size() << ", TX " << w.state().counters.tx;

    // Whole texts and whole control frames, nothing cut.
    std::size_t at = 0;
    int texts = 0;
    int frames = 0;
    while (at < got.size()) {
        if (got[at] == 'x') {
            ASSERT_LE(at + kTextSize, got.size());
            EXPECT_EQ(std::count(got.begin() + static_cast<long>(at),
                                 got.begin() + static_cast<long>(at + kTextSize), 'x'),
                      static_cast<long>(kTextSize))
                << "text at " << at;
            at += kTextSize;
            ++texts;
        } else {
            ASSERT_LE(at + 32, got.size()) << "cut frame at " << at;
            ASSERT_EQ(got[at], 0x88) << "at " << at;
            ASSERT_EQ(got[at + 1], 0xA1) << "at " << at;
            ASSERT_EQ(got[at + 31], frameSum(&got[at], 31)) << "at " << at;
            at += 32;
            ++frames;
        }
    }
    EXPECT_GT(texts, 0);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(shownBoxes().size(), 1u);
}

// A far end that reads everything now and then: each read lets writes through
// and ends a run of failures, and the next refusal starts another. One box
// tells of them all, counted, instead of a new box every run.
TEST_F(WindowStallTest, AFarEndThatReadsNowAndThenGivesOneBoxThatCountsTheRuns) {
    TForm1& w = openWithRealBoxes();
    find<QComboBox>("cbb_comname")->setEditText(QString::fromStdString(pty.path()));
    find<QComboBox>("cbb_baudrate")->setEditText("500000");
    click(w.controlBar()->swc_commopen);
    ASSERT_TRUE(w.session().isOpen()) << w.session().lastOpenError();
    find<QPlainTextEdit>("Memo_tx1")->setPlainText(QString(kTextSize, 'x'));
    find<QRadioButton>("rdb_commtx1chr")->setChecked(true);
    find<QLineEdit>("Edit_commtx1time")->setText("1");
    find<QCheckBox>("ckb_commtx1autosend")->setChecked(true);
    click(w.controlBar()->swc_autosend);

    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] { (void)pty.readMasterNow(); });
    reader.start(200);
    const QString counted = QString::fromUtf8("次写入失败");
    const auto threeRunsOrASecondBox = [&] {
        const std::vector<QMessageBox*> boxes = shownBoxes();
        return boxes.size() > 1 ||
               (boxes.size() == 1 && boxes[0]->text().contains(counted) &&
                !boxes[0]->text().contains(QString::fromUtf8("已有 2 次")));
    };
    ASSERT_TRUE(waitFor(threeRunsOrASecondBox, 60000));
    const std::vector<QMessageBox*> boxes = shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->text().startsWith(QString::fromStdString(QtSerialPort::kLineStalledText)))
        << boxes[0]->text().toStdString();
    EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);

    // Once acknowledged, the next run opens a box again.
    boxes[0]->close();
    ASSERT_TRUE(waitFor([] { return shownBoxes().size() == 1; }, 60000));
    EXPECT_EQ(shownBoxes()[0]->text().toStdString(), QtSerialPort::kLineStalledText);
    click(w.controlBar()->swc_autosend);
}

} // namespace
} // namespace torvex::testing
