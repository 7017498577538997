// Faults as they come to the operator: the adapter pulled while the port is
// open, a settings file that cannot be read, a settings path that cannot be
// written.

#include <QCheckBox>
#include <fstream>

#include "config/settings.h"
#include "tests/e2e/e2e_fixture.h"
#include "ui/window/control_bar.h"

namespace torvex::testing {
namespace {

using Bytes = std::string;

// The length is passed explicitly, so zero bytes reach the file too; the UTF-16 case below depends
// on that.
void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class E2eFault : public E2eTest {
protected:
    // The settings a window holds, as it writes them at its close to `file`.
    Settings settingsAtClose(const std::filesystem::path& file) {
        // A window left from before goes first, then settingsFile points at `file` just long
        // enough for open() to pick it up. The close must come before load(), because it is what
        // writes the settings, replacing whatever `file` held before the call.
        window.reset();
        const std::filesystem::path keep = settingsFile;
        settingsFile = file;
        open();
        settingsFile = keep;
        EXPECT_TRUE(window->close());
        window.reset();
        Settings s;
        s.load(file);
        return s;
    }
};

TEST_F(E2eFault, AnUnpluggedAdapterClosesTheSessionOnceAndTheNextOneOpens) {
    startSim({"--flight-hz", "100", "--custom-hz", "100"});
    open();
    setSwitch("swc_rx2", true);
    openPort();
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx > 1000; }, 10000));

    sim->kill();
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    run(500); // the port would report its loss many times over
    EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
    EXPECT_FALSE(switchOn("swc_commopen"));
    EXPECT_EQ(find<SwitchLed>("swc_commopen")->caption(), QString::fromUtf8("打开串口"));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("串口未打开!"));
    EXPECT_TRUE(find<QComboBox>("cbb_baudrate")->isEnabled());
    EXPECT_FALSE(window->timers().timerEnabled(kTimerTick));

    // A new adapter on the same link: the switch opens it and bytes come.
    startSim({"--flight-hz", "100"});
    // Taken before the click, so that only bytes of the new session count: with 1200 here, the
    // wait ends above 1700.
    const std::int32_t rxBefore = window->state().counters.rx;
    // Port name and baud rate are still in their boxes from openPort(), and the loss has put the
    // switch back to off, so one click opens the same path.
    clickSwitch("swc_commopen");
    ASSERT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
    EXPECT_TRUE(waitFor([&] { return window->state().counters.rx > rxBefore + 500; }, 10000));
    closePort();
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("串口未打开!"));
    // The close is allowed now, and the settings are written.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
}

TEST_F(E2eFault, AnAdapterPulledWhileSendingIsStillOneMessage) {
    startSim({"--flight-hz", "100"});
    open();
    // Two senders run at once: slot 1 repeating its text, and keyboard control with a frame per
    // tick. Both meet the dead port, and together they may cause just one message.
    typeInto(find<QPlainTextEdit>("Memo_tx1"), "01 02 03");
    replaceText(find<QLineEdit>("Edit_commtx1time"), "10");
    click(find<QCheckBox>("ckb_commtx1autosend"));
    openPort();
    clickSwitch("swc_autosend");
    clickSwitch("swc_keycontrol");
    ASSERT_TRUE(waitFor([&] { return window->state().counters.tx > 300; }, 10000));

    sim->kill();
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    // The control timer ticks every 20 ms, so this second would hold about 50 failed writes if
    // sending went on after the loss.
    run(1000);
    EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
    EXPECT_FALSE(switchOn("swc_commopen"));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("串口未打开!"));
    // Nothing more is written to a closed port, and nothing more is reported.
    const std::int32_t tx = window->state().counters.tx;
    run(500);
    EXPECT_EQ(window->state().counters.tx, tx);
    EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
}

TEST_F(E2eFault, APortInUseOrMissingLeavesTheSwitchOffAndSaysWhyWithoutAMessage) {
    startSim({"--flight-hz", "100"});
    // A second program already holds the port.
    TForm1 other(folder / "OTHER.INI");
    // Both windows report into the same list, so the isEmpty() check further down covers the two
    // of them; the prefix tells them apart.
    other.setErrorReporter([this](const QString& m) { errors << "other: " + m; });
    other.show();
    auto* otherName = other.findChild<QComboBox*>("cbb_comname");
    otherName->setEditText(QString::fromStdString(linkPath.string()));
    other.findChild<QComboBox*>("cbb_baudrate")->setEditText("500000");
    QTest::mouseClick(other.controlBar()->swc_commopen, Qt::LeftButton);
    ASSERT_TRUE(other.session().isOpen());

    open();
    showPage(kBasicPage);
    // openPort() does not fit here, since it asserts that the port opens.
    replaceText(find<QComboBox>("cbb_comname")->lineEdit(),
                QString::fromStdString(linkPath.string()));
    clickSwitch("swc_commopen");
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_FALSE(switchOn("swc_commopen"));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("设备被占用"));
    EXPECT_TRUE(find<QComboBox>("cbb_baudrate")->isEnabled());
    // The other program's session goes on.
    const std::int32_t otherRx = other.state().counters.rx;
    EXPECT_TRUE(waitFor([&] { return other.state().counters.rx > otherRx + 500; }, 10000));
    // A window refuses to close while its port is open, so the session ends first. This also frees
    // the device for the last part of the test.
    QTest::mouseClick(other.controlBar()->swc_commopen, Qt::LeftButton);
    EXPECT_FALSE(other.session().isOpen());
    EXPECT_TRUE(other.close());

    // A path with nothing behind it.
    replaceText(find<QComboBox>("cbb_comname")->lineEdit(),
                QString::fromStdString((folder / "nothing").string()));
    clickSwitch("swc_commopen");
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_FALSE(switchOn("swc_commopen"));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("设备不存在"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // Once free, the port opens here.
    replaceText(find<QComboBox>("cbb_comname")->lineEdit(),
                QString::fromStdString(linkPath.string()));
    clickSwitch("swc_commopen");
    EXPECT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
    closePort();
}

// A file with a few settings away from their defaults.
Settings changedSettings() {
    Settings s;
    // The cut-file check relies on the order in the saved file: baudRateIndex and the text of slot
    // 0 come before the first frame section, SourceItem of channel 3 and voltageMin after the cut.
    // Each needs a value other than its default, or the check would prove nothing.
    s.baudRateIndex = 9;
    s.activePage = 2;
    s.basicEcho = true;
    s.waveShow = true;
    s.sendSlots[0].text = "AA BB";
    s.sendSlots[5].interval = "77";
    s.frames[0].Enabled = true;
    s.frames[0].ItemType[0] = kFloat;
    s.channels[3].SourceItem = 7;
    s.voltageMin = 10.5;
    return s;
}

TEST_F(E2eFault, ASettingsFileThatCannotBeReadGivesDefaults) {
    // Taken from a window on a file that does not exist yet, not from a plain Settings object, so
    // that both sides of the later comparisons went through the same start, close and load.
    const Settings defaults = settingsAtClose(folder / "fresh.ini");
    const Settings changed = changedSettings();
    ASSERT_TRUE(changed.save(folder / "changed.ini"));
    // Read before the next line, whose window rewrites changed.ini as it closes.
    const Bytes good = readFile(folder / "changed.ini");
    // Shows that a readable file does reach the window; otherwise the comparisons below would also
    // pass if files were ignored.
    ASSERT_FALSE(settingsAtClose(folder / "changed.ini") == defaults);

    std::string garbage;
    // 7919 leaves 239 modulo 256, an odd step, so each run of 256 bytes holds every value once,
    // zero and line ends included: 13, 252, 235 and so on, the same at each test run.
    for (int i = 0; i < 4096; ++i)
        garbage.push_back(static_cast<char>((i * 7919 + 13) % 256));
    std::string utf16be = "\xFE\xFF";
    // Each byte gets a zero byte in front, so "[" (5B) becomes 00 5B. The GBK bytes are widened
    // one by one, not converted as characters.
    for (const unsigned char c : good) {
        utf16be.push_back('\0');
        utf16be.push_back(static_cast<char>(c));
    }
    std::string latin1 = "[\xC4\xE9\xF1\xFC]\r\n\xE9\xE8=\xFF\xFE\r\n";
    for (int i = 0; i < 200; ++i)
        latin1 += "\xD0\xC2\xE0=\xB1\xB2\xB3\r\n";
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"binary garbage", garbage},
        {"UTF-16 big-endian", utf16be},
        {"Latin-1 junk", latin1},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The position in the array numbers the files, bad_0.ini to bad_3.ini. `c` has to be a
        // reference for this: the address of a copy would not lie in `cases`.
        const auto file = folder / (std::string("bad_") + std::to_string(&c - cases) + ".ini");
        writeFile(file, c.bytes);
        window.reset();
        settingsFile = file;
        open();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(find<QComboBox>("cbb_baudrate")->currentText(), "256000");
        EXPECT_FALSE(switchOn("swc_rxtx1"));
        EXPECT_EQ(window->pages()->ActivePageIndex(), kBasicPage);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        EXPECT_TRUE(window->close());
        window.reset();
        // The close has written over the bad bytes, so loading the file again shows whether
        // anything of them got into the settings.
        Settings saved;
        saved.load(file);
        EXPECT_TRUE(saved == defaults);
    }

    // Cut short in the middle: what is there is read, the rest are defaults.
    const auto cut = folder / "cut.ini";
    // The bracket is left unclosed, so this matches the start of a header, and find() stops at the
    // first such section.
    const std::size_t firstFrame = good.find("[\xD6\xA1\xC9\xE8\xD6\xC3"); // [帧设置 in GBK
    ASSERT_NE(firstFrame, Bytes::npos);
    writeFile(cut, good.substr(0, firstFrame + 40));
    const Settings afterCut = settingsAtClose(cut);
    EXPECT_EQ(afterCut.baudRateIndex, changed.baudRateIndex);
    EXPECT_EQ(afterCut.sendSlots[0].text, changed.sendSlots[0].text);
    EXPECT_EQ(afterCut.channels[3].SourceItem, defaults.channels[3].SourceItem);
    EXPECT_EQ(afterCut.voltageMin, defaults.voltageMin);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(E2eFault, AnUnwritableSettingsPathIsOneMessageAndTheWindowStillCloses) {
    const auto directory = folder / "SETSAVE.INI";
    std::filesystem::create_directories(directory);
    // This file lets the end of the test see that the failed save neither replaced nor emptied the
    // directory.
    writeFile(directory / "inside.txt", "kept");
    const auto missingFolder = folder / "gone" / "SETSAVE.INI";
    // The reasons are the system's own texts for EISDIR and ENOENT, expected as the last line of
    // the message.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {directory, "Is a directory"}, {missingFolder, "No such file or directory"}};
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        errors.clear();
        settingsFile = path;
        open();
        // A folder where the file should be is said at start already.
        const qsizetype atStart = path == directory ? 1 : 0;
        ASSERT_EQ(errors.size(), atStart);
        setSwitch("swc_rxtx1", true);
        EXPECT_TRUE(window->close());
        EXPECT_FALSE(window->isVisible());
        // One more than at the start: the failed save is reported once, although close() returned
        // true.
        ASSERT_EQ(errors.size(), atStart + 1);
        EXPECT_EQ(errors.back(), QString::fromUtf8("Unable to write to ") +
                                     QString::fromStdString(path.string()) + "\n" + reason);
        window.reset();
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_EQ(readFile(directory / "inside.txt"), "kept");
    // inside.txt is still the sole entry, so no temporary file was left in the directory either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
    // No temporary file is left beside the directory.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries += entry.path().filename().string().starts_with("SETSAVE.INI.tmp") ? 1 : 0;
    EXPECT_EQ(entries, 0);
}

} // namespace
} // namespace torvex::testing
