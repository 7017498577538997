// The main window as its users meet it: start-up texts, pages and keys,
// the clear action, and the settings file brought back by a new window.

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <fstream>

#include "config/settings.h"
#include "link/ansi_codec.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/flight/flight_page.h"
#include "ui/panes/text_pane.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/switch_led.h"
#include "ui/widgets/tcolor.h"
#include "ui/window/advanced_page.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/help_window.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

// Opens a real window on a settings file and checks it from outside: keys and clicks go in, and
// the results are read from widgets found by object name, from the shared state and from the
// timers. The file is read while the window opens and written when it closes, so a test that needs
// certain contents writes them before open(), and a test of saving closes the window, destroys it
// and opens another on the same path. Reported failures are gathered in a list that the tests
// inspect.
TEST_F(WindowTest, StartsWithItsDocumentedTextsAndControls) {
    TForm1& w = open();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("串口上位机 Torvex"));
    EXPECT_EQ(w.size(), QSize(900, 602));
    EXPECT_EQ(w.pages()->ActivePageIndex(), 0);
    // The position in this list is the panel's index, so the order matters. ER:0 stands only until
    // the first refresh, which writes RE: in its place; the clear test uses that change as its
    // sign that a tick has run.
    const char* panels[] = {"RX:0",  "TX:0",       "ER:0",           "TEMP:0",
                            "电压:", "串口未打开", "按 F12 显示帮助"};
    for (int i = 0; i < StatusPanels::kPanelCount; ++i)
        EXPECT_EQ(w.statusPanels()->panelText(i), QString::fromUtf8(panels[i])) << i;
    // From here on this local name hides the fixture's open(), so the window cannot be opened
    // again inside this test.
    SwitchLed* open = w.controlBar()->swc_commopen;
    EXPECT_EQ(open->caption(), QString::fromUtf8(" 打开串口"));
    EXPECT_EQ(open->faceColor(), fromTColor(45041));
    EXPECT_EQ(w.controlBar()->swc_autosend->faceColor(), fromTColor(11380224));

    // Other tests reach their controls by these names, so a renamed control fails here by name
    // first. Numbered families are sampled, for example iint_show1 and iint_show6. The search goes
    // through the whole tree of children, which is why controls on pages not in front are found
    // too.
    const char* names[] = {"AdvOfficePager1",
                           "AdvPageControl2",
                           "StatusBar1",
                           "RichEdit_rx1",
                           "RichEdit_rx2",
                           "RichEdit_datashow",
                           "Chart1",
                           "scr_wave_b",
                           "iswb_clear",
                           "swc_autosend",
                           "swc_rxtx1",
                           "swc_rx2",
                           "swc_rxshow",
                           "swc_waveshow",
                           "swc_flywaveshow",
                           "swc_keycontrol",
                           "swc_commopen",
                           "iledr1",
                           "iLedr6",
                           "iint_show1",
                           "iint_show6",
                           "gpb_tx1",
                           "GroupBox5",
                           "Memo_tx6",
                           "rdb_commtx3hex",
                           "rdb_commtx3chr",
                           "ckb_commtx4autosend",
                           "Edit_commtx5time",
                           "btn_commtx6",
                           "rdb_commrx1hex",
                           "rdb_commrx1chr",
                           "lbl12",
                           "cbb_comname",
                           "cbb_baudrate",
                           "tcomcbb_databits",
                           "tcomcbb_stopbits",
                           "tcomcbb_parity",
                           "tcomcbb_folowcontrol",
                           "TabControl_framenum",
                           "TabControl_datanum",
                           "cbb_framedata30",
                           "iao_votage",
                           "iLinearGauge_votage",
                           "inglrg_roll",
                           "icmps_yaw",
                           "isa_yaw",
                           "iio_aux5",
                           "iled_throt",
                           "TForm_wave_set",
                           "TForm_help"};
    for (const char* name : names)
        EXPECT_NE(w.findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;

    // First start without a settings file: the file's defaults, not the form's.
    EXPECT_EQ(find<QComboBox>("cbb_baudrate")->currentText(), "256000");
    EXPECT_EQ(find<QComboBox>("tcomcbb_databits")->currentText(), "8");
    EXPECT_EQ(find<QComboBox>("tcomcbb_folowcontrol")->currentText(), "None");
    EXPECT_EQ(find<QLineEdit>("Edit_commtx1time")->text(), "1000");
    EXPECT_TRUE(find<QRadioButton>("rdb_commrx1hex")->isChecked());
    EXPECT_TRUE(w.advancedPage()->editor()->sumCheckOn());
    // The timers are off at start, yet their intervals, in milliseconds, are already set, as the
    // lines after this loop check.
    for (int timer = 1; timer <= kTimerCount; ++timer)
        EXPECT_FALSE(w.timers().timerEnabled(timer)) << timer;
    EXPECT_EQ(w.timers().timerInterval(kTimerKeyControl), 20);
    EXPECT_EQ(w.timers().timerInterval(kTimerTick), 40);
    EXPECT_EQ(w.timers().timerInterval(kTimerEditorCommit), 100);
    // The same 1000 that Edit_commtx1time shows above.
    EXPECT_EQ(w.timers().timerInterval(1), 1000);
}

TEST_F(WindowTest, FunctionKeysSwitchPagesAndOpenHelpAndWaveSettings) {
    TForm1& w = open();
    key(Qt::Key_F9);
    EXPECT_FALSE(w.waveSettingsDialog()->isVisible()); // not on the wave page
    key(Qt::Key_F3);
    EXPECT_EQ(w.pages()->ActivePageIndex(), 2);
    EXPECT_FALSE(w.waveSettingsDialog()->isVisible()); // F3 alone only switches
    key(Qt::Key_F9);
    EXPECT_TRUE(w.waveSettingsDialog()->isVisible());
    w.waveSettingsDialog()->hide();
    key(Qt::Key_F2);
    EXPECT_EQ(w.pages()->ActivePageIndex(), 1);
    key(Qt::Key_F4);
    EXPECT_EQ(w.pages()->ActivePageIndex(), 3);
    key(Qt::Key_F1);
    EXPECT_EQ(w.pages()->ActivePageIndex(), 0);

    // The second press must bring up the same help window. One built anew for each press would
    // leave two children, and the count below would fail.
    key(Qt::Key_F12);
    key(Qt::Key_F12);
    EXPECT_TRUE(w.helpWindow()->isVisible());
    EXPECT_EQ(w.findChildren<HelpWindow*>().size(), 1);
    // Its last line names the settings file in use.
    const QString help = w.helpWindow()->findChild<QTextEdit*>("RichEdit_help")->toPlainText();
    EXPECT_TRUE(help.trimmed().endsWith(QString::fromUtf8("设置文件：") +
                                        QString::fromStdString(settingsFile.string())))
        << help.toStdString();
}

// Only one key code is remembered: the newest press replaces the one before, and a release clears
// it whichever key it belongs to.
TEST_F(WindowTest, EveryKeyPressIsHeldUntilAnyRelease) {
    TForm1& w = open();
    QPlainTextEdit* memo = find<QPlainTextEdit>("Memo_tx2");
    memo->setFocus();
    // Keys go to the native window rather than straight to the memo, so they pass through the
    // window on their way to the focused control. That lets one press be checked in both places.
    QWindow* handle = w.windowHandle();
    QTest::keyPress(handle, Qt::Key_A);
    // The code is that of the capital letter, 0x41 for A, although no Shift is held and the memo
    // receives a small "a".
    EXPECT_EQ(w.state().keys.held_key, 0x41);
    QTest::keyPress(handle, Qt::Key_D);
    EXPECT_EQ(w.state().keys.held_key, 0x44);
    // Set by hand, so that the release below can be seen to clear the latch along with the held
    // key.
    w.state().keys.aux_latch = true;
    QTest::keyRelease(handle, Qt::Key_D);
    EXPECT_EQ(w.state().keys.held_key, 0); // A is still down, but counts as released
    EXPECT_FALSE(w.state().keys.aux_latch);
    QTest::keyRelease(handle, Qt::Key_A);
    EXPECT_EQ(memo->toPlainText(), "ad"); // the focused control still got its keys

    QTest::keyPress(handle, Qt::Key_1);
    EXPECT_EQ(w.state().keys.held_key, 0x31);
    QTest::keyRelease(handle, Qt::Key_1);
    QTest::keyPress(handle, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(w.state().keys.held_key, 0x61); // keypad digits have their own codes
    QTest::keyRelease(handle, Qt::Key_1, Qt::KeypadModifier);

    // The windowing system's repeats of a held key are neither presses nor releases.
    QTest::keyPress(handle, Qt::Key_W);
    // The last argument marks the event as an automatic repeat. QTest::keyRelease has no way to
    // say that, so the event is built and sent by hand. W, 0x57, must still be held afterwards.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, "w", true);
    QCoreApplication::sendEvent(handle, &repeatRelease);
    EXPECT_EQ(w.state().keys.held_key, 0x57);
    // A real release of the same key does clear it, which shows that the repeat was told apart by
    // its mark and not by its key.
    QTest::keyRelease(handle, Qt::Key_W);
    EXPECT_EQ(w.state().keys.held_key, 0);
}

TEST_F(WindowTest, ClearEmptiesPanesAndCountersAndStartsTheTickWithThePortClosed) {
    TForm1& w = open();
    // The first, second and fourth values are rx, tx and temp. Temp gets 7 because clearing must
    // leave it alone, and a zero could not show that.
    w.state().counters = {123, 45, 0, 7};
    w.state().wave.next_x = 3000;
    w.basicPage()->findChild<TextPane*>("RichEdit_rx1")->setPlainText("old");
    w.controlBar()->iswb_clear->click();
    EXPECT_EQ(w.state().counters.rx, 0);
    EXPECT_EQ(w.state().counters.tx, 0);
    EXPECT_EQ(w.state().counters.temp, 7);
    EXPECT_EQ(w.state().wave.next_x, 0);
    EXPECT_TRUE(find<TextPane>("RichEdit_rx1")->toPlainText().isEmpty());
    // The panels are rewritten by the refresh, so clearing has to start the tick itself; with the
    // port closed the zeros would otherwise not appear.
    EXPECT_TRUE(w.timers().timerEnabled(kTimerTick));
    // This panel read ER:0 at start, so RE:0 proves that a refresh has run. The two panels checked
    // next can then be read without waiting.
    EXPECT_TRUE(waitFor([&] { return w.statusPanels()->panelText(StatusPanels::kRe) == "RE:0"; }));
    EXPECT_EQ(w.statusPanels()->panelText(StatusPanels::kRx), "RX:0");
    EXPECT_EQ(w.statusPanels()->panelText(StatusPanels::kTemp), "TEMP:7");
}

TEST_F(WindowTest, TheTwoWaveSwitchesAreNeverOnTogether) {
    TForm1& w = open();
    ControlBar* bar = w.controlBar();
    bar->swc_waveshow->click();
    EXPECT_TRUE(bar->swc_waveshow->isActive());
    // Turning the second switch on must turn the first one off by itself; no click is sent to the
    // first.
    bar->swc_flywaveshow->click();
    EXPECT_TRUE(bar->swc_flywaveshow->isActive());
    EXPECT_FALSE(bar->swc_waveshow->isActive());
    bar->swc_flywaveshow->click();
    EXPECT_FALSE(bar->swc_waveshow->isActive()); // switching one off never turns the other on
}

TEST_F(WindowTest, ClosingWritesTheSettingsAndANewWindowBringsThemBack) {
    {
        // The block ends the life of this reference before the window behind it is destroyed
        // below, and frees the name for the second window.
        TForm1& w = open();
        w.pages()->setActivePageIndex(3);
        // The values chosen here differ from those of a first start, for example page 3 instead of
        // 0 and 500000 instead of 256000. Otherwise the checks after the restart would pass on
        // defaults alone.
        find<QComboBox>("cbb_comname")->setEditText("/tmp/ttyTorvexDemo");
        find<QComboBox>("cbb_baudrate")->setCurrentIndex(9);
        find<QComboBox>("tcomcbb_parity")->setCurrentIndex(2);
        find<QRadioButton>("rdb_commrx1chr")->setChecked(true);
        // A line break, an equals sign, brackets and quotes are what a settings file of keys and
        // sections could take for its own syntax, so the text must survive them.
        find<QPlainTextEdit>("Memo_tx3")->setPlainText("88 AF\n1C = [x] \"q\"");
        find<QRadioButton>("rdb_commtx3chr")->setChecked(true);
        find<QCheckBox>("ckb_commtx3autosend")->setChecked(true);
        find<QLineEdit>("Edit_commtx3time")->setText("250");
        w.controlBar()->swc_rxtx1->click();
        w.controlBar()->swc_waveshow->click();
        // Frames and channels are changed in the shared state, not through the editor's controls,
        // so the save has to take them from there.
        w.state().frames[4].Enabled = true;
        w.state().frames[4].ItemType[7] = kFloat;
        w.state().channels[6].SourceItem = 12;
        w.state().channels[6].Scale = 0.5f;
        w.waveView()->setSeriesVisible(7, true);
        w.waveView()->setSeriesColor(7, 255);
        w.waveView()->setLegendVisible(false);
        w.flightPage()->setVoltageLimits(3.3, 4.2);
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        // Closing must stop the timers even though the window object still exists; one left
        // running could still fire on a closed window.
        for (int timer = 1; timer <= kTimerCount; ++timer)
            EXPECT_FALSE(w.timers().timerEnabled(timer)) << timer;
    }
    ASSERT_TRUE(std::filesystem::exists(settingsFile));
    Settings stored;
    stored.load(settingsFile);
    // Compared exactly, so the written number must give back the same double. The float 0.5
    // checked further down has an exact binary form.
    EXPECT_EQ(stored.voltageMin, 3.3);
    // The third slot belongs to Memo_tx3. Its line break is held as CR LF in the settings and
    // comes back as a lone line feed in the memo.
    EXPECT_EQ(stored.sendSlots[2].text, "88 AF\r\n1C = [x] \"q\"");

    // The first window is gone before the second opens, so the values found below can only have
    // come through the file.
    window.reset();
    TForm1& w = open();
    EXPECT_EQ(w.pages()->ActivePageIndex(), 3);
    EXPECT_EQ(find<QComboBox>("cbb_comname")->currentText(), "/tmp/ttyTorvexDemo");
    EXPECT_EQ(find<QComboBox>("cbb_baudrate")->currentText(), "500000");
    EXPECT_EQ(find<QComboBox>("tcomcbb_parity")->currentText(), "Even");
    EXPECT_TRUE(find<QRadioButton>("rdb_commrx1chr")->isChecked());
    EXPECT_EQ(find<QPlainTextEdit>("Memo_tx3")->toPlainText(), "88 AF\n1C = [x] \"q\"");
    EXPECT_TRUE(find<QRadioButton>("rdb_commtx3chr")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("ckb_commtx3autosend")->isChecked());
    EXPECT_FALSE(w.timers().timerEnabled(3)); // the master switch starts off
    EXPECT_EQ(find<QLineEdit>("Edit_commtx3time")->text(), "250");
    EXPECT_TRUE(w.controlBar()->swc_rxtx1->isActive());
    EXPECT_TRUE(w.controlBar()->swc_waveshow->isActive());
    EXPECT_TRUE(w.state().frames[4].Enabled);
    EXPECT_EQ(w.state().frames[4].ItemType[7], kFloat);
    EXPECT_EQ(w.state().channels[6].SourceItem, 12);
    EXPECT_EQ(w.state().channels[6].Scale, 0.5f);
    EXPECT_TRUE(w.waveView()->seriesVisible(7));
    EXPECT_EQ(w.waveView()->seriesColor(7), 255);
    EXPECT_FALSE(w.waveView()->legendVisible());
    EXPECT_DOUBLE_EQ(w.flightPage()->voltageMin(), 3.3);
    EXPECT_DOUBLE_EQ(w.flightPage()->voltageMax(), 4.2);
}

TEST_F(WindowTest, LoadingTheWaveSwitchTurnsTheFlightWaveOffAndArmsNothing) {
    // The file must be in place before open(), which reads it. Its Chinese section and key names
    // are converted from UTF-8 to the 8-bit code page that the settings are read in.
    std::ofstream(settingsFile, std::ios::binary)
        << AnsiCodec::fromUtf8("[功能设置]\r\n波形显示=1\r\n[发送2]\r\n自动发送=1\r\n");
    TForm1& w = open();
    EXPECT_TRUE(w.controlBar()->swc_waveshow->isActive());
    EXPECT_FALSE(w.controlBar()->swc_flywaveshow->isActive());
    EXPECT_TRUE(find<QCheckBox>("ckb_commtx2autosend")->isChecked());
    // Timers 1 to 6 go with the six send slots. The box for slot 2 is ticked by the file, but that
    // alone must not start its timer.
    for (int timer = 1; timer <= 6; ++timer)
        EXPECT_FALSE(w.timers().timerEnabled(timer));
}

// A folder where the file should be: said once at start, with the system's
// reason, in a box that stops nothing; the save at close says why it failed.
TEST_F(WindowTest, AFileThatCannotBeReadIsSaidAtStartAndTheFailedSaveSaysWhy) {
    // A folder at this path exists but cannot be opened as a file, which sets it apart from a
    // first start, where nothing is there and nothing is reported.
    std::filesystem::create_directories(settingsFile);
    TForm1& w = open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].toStdString(),
              "Unable to read " + settingsFile.string() +
                  "\nIs a directory\nThe program starts with default settings and leaves the "
                  "file as it is.");
    // The window closes although the save fails; the failure is only added to the list as its
    // second entry.
    EXPECT_TRUE(w.close());
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1].toStdString(),
              "Unable to write to " + settingsFile.string() + "\nIs a directory");
}

} // namespace
} // namespace torvex::testing
