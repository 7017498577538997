/*
 * Drives SerialSession through its open switch, port scan, blink step and device-loss handling,
 * mostly over a real pseudo-terminal, and checks what the recording view, the timers and the
 * shared LinkState hold afterwards. A test fills in the panel's texts and calls
 * swc_commopenChange, which opens a closed session and closes an open one, so calls must come in
 * pairs. Received bytes reach the counters and telemetry only through tick, which runs the
 * pipeline before the loss handling. Scan tests build a second session with a view of its own over
 * the same port, timers and state.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <termios.h>

#include <map>

#include "link/frames.h"
#include "tests/serial/notifier_wake_counter.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a flight frame whose 28 data bytes are zero except for roll and voltage, both high byte
// first. Roll is in hundredths: 150 is 0x0096 and decodes to 1.5. A negative roll goes through
// uint16_t before the shift, so -200 is 0xFF38 and gives 0xFF then 0x38. The voltage bytes 0x04B0
// are 1200, that is 12.00 V.
Bytes flightFrame(std::int16_t rollTimes100) {
    Bytes data(28, 0);
    data[18] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(rollTimes100) >> 8);
    data[19] = static_cast<std::uint8_t>(rollTimes100 & 0xFF);
    data[24] = 0x04; // 12.00 V
    data[25] = 0xB0;
    return buildFrame(kFunFlight, data);
}

// The panel after an ordinary close or a device loss. A failed open leaves a different one, with a
// leading space in the caption and possibly a reason in the status, so those tests check the
// fields themselves.
void expectClosedView(const RecordingSessionView& view) {
    EXPECT_FALSE(view.switchOn);
    EXPECT_EQ(view.caption, "打开串口");
    EXPECT_EQ(view.status, "串口未打开!");
    EXPECT_TRUE(view.settingsEnabled);
    EXPECT_EQ(view.color, kOpenSwitchColor);
}

using SerialSessionTest = SessionFixture;

TEST_F(SerialSessionTest, OpensAtANonStandardRateAndClosesAgain) {
    // No termios speed constant exists for this rate, so it reaches the line only as a plain
    // number, which lineRate reads back from the slave.
    view.texts.baudRate = "123457";
    view.texts.parity = "Even";
    view.texts.dataBits = "7";
    view.texts.stopBits = "2";
    session.swc_commopenChange();

    ASSERT_TRUE(session.isOpen()) << session.lastOpenError();
    EXPECT_EQ(pty.lineRate(), 123457);
    EXPECT_TRUE(view.switchOn);
    EXPECT_EQ(view.caption, "关闭串口");
    EXPECT_EQ(view.status, pty.path() + ":123457:Even:7:2");
    EXPECT_FALSE(view.settingsEnabled);
    EXPECT_TRUE(timers.timerEnabled(kTimerTick));
    EXPECT_TRUE(view.errors.empty());

    // Plants a blink in mid-run, so the zero checked below can only come from the close.
    state.CloseBlinkCount = 35;
    session.swc_commopenChange();
    EXPECT_FALSE(session.isOpen());
    expectClosedView(view);
    EXPECT_FALSE(timers.timerEnabled(kTimerTick));
    EXPECT_EQ(state.CloseBlinkCount, 0);
}

TEST_F(SerialSessionTest, TheListedRatesRunExactly) {
    // Each rate needs its own open and close, because a session left open would make the next call
    // close it. The comparison is on text, so an entry must be spelled exactly as its number
    // prints.
    for (const auto rate : kBaudRateEntries) {
        view.texts.baudRate = std::string(rate);
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << rate << ": " << session.lastOpenError();
        EXPECT_EQ(std::to_string(pty.lineRate()), rate);
        session.swc_commopenChange();
    }
}

TEST_F(SerialSessionTest, ARateThatIsNoIntegerOpensNothing) {
    // The whole text has to be an integer: the trailing blank in "500000 " and the exponent in
    // "1e5" are refused just like letters or an empty field.
    for (const std::string text : {"abc", "", "500000 ", "1e5"}) {
        view.texts.baudRate = text;
        view.switchOn = true; // the operator's toggle
        session.swc_commopenChange();
        EXPECT_FALSE(session.isOpen());
        EXPECT_FALSE(view.switchOn);
        EXPECT_EQ(view.caption, " 打开串口");
        ASSERT_FALSE(view.errors.empty());
        EXPECT_EQ(view.errors.back(), "''" + text + "'' is not a valid integer value");
    }
    // The view keeps its messages from round to round, so four refused texts must have left
    // exactly four.
    EXPECT_EQ(view.errors.size(), 4u);
    EXPECT_FALSE(timers.timerEnabled(kTimerTick));
}

TEST_F(SerialSessionTest, AFailedOpenSaysWhyInThePanelAndShowsNoMessage) {
    // Another program holds the second line.
    PtyPair held;
    // Stays open until the test ends, so the case that names this line finds it taken. It is a
    // different line from pty, which the settings cases need free.
    QtSerialPort holder;
    PortSettings holding;
    holding.name = held.path();
    ASSERT_TRUE(holder.open(holding)) << holder.errorText();

    struct Case {
        std::string name;
        std::string baud;
        std::string stopBits;
        std::string reason;
    };
    // The rates 0 and -9600 are valid integers, so they pass the text check and fail only when the
    // port is opened, which puts a reason in the panel instead of adding a message. The second
    // name is the text that an empty scan leaves in the name field; opened as a port, it counts as
    // a missing device.
    const std::vector<Case> cases = {
        {"/nonexistent/ttyUSB9", "500000", "1", "设备不存在"},
        {"无可用串口!", "500000", "1", "设备不存在"},
        {held.path(), "500000", "1", "设备被占用"},
        {pty.path(), "0", "1", "设置不被支持"},
        {pty.path(), "-9600", "1", "设置不被支持"},
#ifndef _WIN32
        {pty.path(), "500000", "1.5", "设置不被支持"}, // Linux cannot express 1.5 stop bits
#endif
    };
    for (const Case& c : cases) {
        view.texts.portName = c.name;
        view.texts.baudRate = c.baud;
        view.texts.stopBits = c.stopBits;
        view.switchOn = true;
        session.swc_commopenChange();
        EXPECT_FALSE(session.isOpen()) << c.name << " " << c.baud << " " << c.stopBits;
        EXPECT_FALSE(view.switchOn);
        EXPECT_EQ(view.caption, " 打开串口");
        EXPECT_EQ(view.status, c.reason) << c.name << " " << c.baud << " " << c.stopBits;
        // The system's own words stay at hand.
        EXPECT_EQ(view.statusDetail, session.lastOpenError());
        EXPECT_FALSE(session.lastOpenError().empty());
        EXPECT_TRUE(view.settingsEnabled);
    }
    EXPECT_TRUE(view.errors.empty());
    EXPECT_FALSE(timers.timerEnabled(kTimerTick));

    // The reason stays until the next open, which shows the session instead,
    // and the close after it.
    view.texts.portName = pty.path();
    // The last case left a refused setting in the panel, so the rate and stop bits are put back as
    // well as the name.
    view.texts.baudRate = "500000";
    view.texts.stopBits = "1";
    session.swc_commopenChange();
    EXPECT_TRUE(session.isOpen()) << session.lastOpenError();
    EXPECT_EQ(view.status, pty.path() + ":500000:None:8:1");
    EXPECT_TRUE(view.statusDetail.empty());
    session.swc_commopenChange();
    expectClosedView(view);
}

TEST_F(SerialSessionTest, ParityReachesTheLine) {
    // A pseudo-terminal always runs 8 data bits and clears the parity enable,
    // but keeps which parity was asked for: odd, and mark or space.
    struct Case {
        const char* parity;
        // Bits of c_cflag that must be on; those in clear must be off.
        unsigned set;
        unsigned clear;
    };
    // Two bits tell the modes apart: PARODD is on for Odd and Mark, CMSPAR for Mark and Space.
    // None and Even both leave the two bits off, so only the status text below separates them.
    const std::vector<Case> cases = {
        {"None", 0, PARODD | CMSPAR}, {"Odd", PARODD, CMSPAR},   {"Even", 0, PARODD | CMSPAR},
        {"Mark", CMSPAR | PARODD, 0}, {"Space", CMSPAR, PARODD},
    };
    for (const Case& c : cases) {
        view.texts.parity = c.parity;
        view.texts.dataBits = "7";
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << c.parity << ": " << session.lastOpenError();
        const unsigned flags = pty.controlFlags();
        EXPECT_EQ(flags & c.set, c.set) << c.parity;
        EXPECT_EQ(flags & c.clear, 0u) << c.parity;
        // The status repeats the settings asked for, hence 7 data bits although the line itself
        // runs 8.
        EXPECT_EQ(view.status, pty.path() + ":500000:" + c.parity + ":7:1");
        session.swc_commopenChange();
    }
}

TEST_F(SerialSessionTest, FlowControlFollowsItsTableAndCustomKeepsThePreviousOpen) {
    struct Step {
        const char* flow;
        bool rtsCts;
        bool xonXoff;
    };
    // Custom at the first open is as None; later it keeps what the open before had.
    const std::vector<Step> steps = {{"Custom", false, false}, {"Hardware", true, false},
                                     {"Custom", true, false},  {"Software", false, true},
                                     {"Custom", false, true},  {"None", false, false},
                                     {"Custom", false, false}};
    // The order of the rows matters, since one session walks through them and each later Custom
    // checks the row before it: the third row keeps RTS/CTS from Hardware, the fifth keeps
    // XON/XOFF from Software, and the last keeps neither after None.
    for (const Step& step : steps) {
        view.texts.flowControl = step.flow;
        session.swc_commopenChange();
        ASSERT_TRUE(session.isOpen()) << step.flow << ": " << session.lastOpenError();
        EXPECT_EQ((pty.controlFlags() & CRTSCTS) != 0, step.rtsCts) << step.flow;
        // Software flow control counts as on only when both directions are, so the mask must match
        // in full.
        EXPECT_EQ((pty.inputFlags() & (IXON | IXOFF)) == (IXON | IXOFF), step.xonXoff) << step.flow;
        session.swc_commopenChange();
    }
}

TEST_F(SerialSessionTest, BytesQueuedBeforeTheOpenAreNeverCounted) {
    // A complete, valid frame goes in first, so stale bytes that survived the open would change
    // the telemetry as well as the count.
    ASSERT_TRUE(pty.writeMaster(flightFrame(-200)));
    ASSERT_TRUE(pty.writeMaster(Bytes(500, 0x55)));
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    tick();
    EXPECT_EQ(state.counters.rx, 0);
    EXPECT_FALSE(state.telemetry.updated);

    // Differs in roll from the stale frame, so the value checked below shows which of the two was
    // decoded.
    const Bytes fresh = flightFrame(150);
    ASSERT_TRUE(pty.writeMaster(fresh));
    pumpEvents(50);
    tick();
    EXPECT_EQ(state.counters.rx, static_cast<int>(fresh.size()));
    EXPECT_TRUE(state.telemetry.updated);
    EXPECT_FLOAT_EQ(state.telemetry.roll, 1.5f);
    EXPECT_FLOAT_EQ(state.telemetry.voltage, 12.0f);
}

TEST_F(SerialSessionTest, TheTickTakesBytesWithoutAnEventLoop) {
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    Bytes stream;
    // Each frame carries its own roll, i * 10 hundredths. The last has i = 59, so 590 gives the
    // 5.9 checked at the end, which proves the stream was decoded to its final frame.
    for (int i = 0; i < 60; ++i) {
        const Bytes f = flightFrame(static_cast<std::int16_t>(i * 10));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(pty.writeMaster(stream));
    // No processEvents: the port itself must take the bytes from the system.
    for (int i = 0; i < 10 && state.counters.rx < static_cast<int>(stream.size()); ++i) {
        tick();
        // Sleeps instead of pumping events, because a running event loop would let the port's
        // notifier fetch the bytes and hide a tick that cannot.
        if (state.counters.rx < static_cast<int>(stream.size()))
            QThread::msleep(20);
    }
    EXPECT_EQ(state.counters.rx, static_cast<int>(stream.size()));
    EXPECT_FLOAT_EQ(state.telemetry.roll, 5.9f);
}

TEST_F(SerialSessionTest, ScanSelectsTheFirstPortThatOpensAndLeavesItClosed) {
    PtyPair second;
    const std::vector<std::string> list = {"/nonexistent/a", "/nonexistent/b", second.path(),
                                           pty.path()};
    RecordingSessionView scanView(list);
    // Names are tried through prober, so the shared port stays closed and free for the open that
    // follows the scan.
    SerialSession scanner(port, prober, timers, state, scanView, alerts, list);
    scanner.CommScanPorts();
    // The two missing names and then the first that opens are selected in turn. The scan stops
    // there, so index 3 is not selected although that line is free too.
    EXPECT_EQ(scanView.selected, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scanView.texts.portName, second.path());

    // The probe closed it again: the session opens it.
    scanner.swc_commopenChange();
    EXPECT_TRUE(scanner.isOpen()) << scanner.lastOpenError();
    scanner.swc_commopenChange();
}

TEST_F(SerialSessionTest, ScanWithoutAnyPortSaysSo) {
    // Names of its own, though the lock file that the scan beside it takes
    // for the same missing name (/var/lock/LCK.._nonexistent_a) no longer
    // makes the device look busy.
    const std::vector<std::string> list = {"/nonexistent/none-a", "/nonexistent/none-b"};
    RecordingSessionView scanView(list);
    SerialSession scanner(port, prober, timers, state, scanView, alerts, list);
    scanner.CommScanPorts();
    // This text takes the place of a port name, so the open attempted below fails as it would for
    // a missing device, without a message.
    EXPECT_EQ(scanView.texts.portName, "无可用串口!");
    // Nothing is there: no adapter, not the last probe's reason.
    EXPECT_EQ(scanView.status, "未找到串口适配器");
    EXPECT_NE(scanView.statusDetail.find("已试过 2 个端口"), std::string::npos)
        << scanView.statusDetail;
    scanner.swc_commopenChange();
    EXPECT_FALSE(scanner.isOpen());
    EXPECT_FALSE(scanView.switchOn);
    EXPECT_TRUE(scanView.errors.empty());
}

// A prober that answers from a table, for failures a test cannot make with
// real devices (a built-in UART that refuses).
class TableProber final : public PortProber {
public:
    explicit TableProber(std::map<std::string, OpenFailure> answers)
        : m_answers(std::move(answers)) {}
    // A name outside the table counts as missing, and one mapped to None opens. The outcome is
    // stored for failure(), which therefore speaks only for the name probed last and has to be
    // read before the next probe.
    bool canOpen(const std::string& name) override {
        const auto it = m_answers.find(name);
        m_failure = it == m_answers.end() ? OpenFailure::Missing : it->second;
        return m_failure == OpenFailure::None;
    }
    OpenFailure failure() const override { return m_failure; }
    // The same for every failure, so only the port name in the detail shows which refusal was
    // reported.
    std::string errorText() const override { return "system text"; }

private:
    std::map<std::string, OpenFailure> m_answers;
    OpenFailure m_failure = OpenFailure::None;
};

// An empty scan names the first adapter that is there and refused; the
// board's own UARTs (refusing a user outside dialout) and missing names are
// not what the operator is looking for.
TEST_F(SerialSessionTest, AnEmptyScanReportsTheMostRelevantFailure) {
    struct Case {
        std::map<std::string, OpenFailure> answers;
        std::string status;
        std::string detailPart;
    };
    const std::vector<std::string> list = {"/dev/ttyUSB0", "/dev/ttyACM0",
                                           "/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyS0",
                                           "/dev/ttyS1"};
    // In the first case only built-in UARTs refuse and the three adapters are missing, so the scan
    // reports no adapter and the 5 names tried. In the second, the by-id adapter's refusal wins
    // over the UART that is busy after it. In the third, two adapters refuse and ttyACM0 stands
    // earlier in the list, so its Busy is reported rather than the later NoPermission.
    const Case cases[] = {
        {{{"/dev/ttyS0", OpenFailure::NoPermission}, {"/dev/ttyS1", OpenFailure::NoPermission}},
         "未找到串口适配器",
         "已试过 5 个端口"},
        {{{"/dev/serial/by-id/usb-FTDI-if00", OpenFailure::NoPermission},
          {"/dev/ttyS1", OpenFailure::Busy}},
         "权限不足",
         "/dev/serial/by-id/usb-FTDI-if00: system text"},
        {{{"/dev/ttyACM0", OpenFailure::Busy},
          {"/dev/serial/by-id/usb-FTDI-if00", OpenFailure::NoPermission}},
         "设备被占用",
         "/dev/ttyACM0"},
    };
    for (const Case& c : cases) {
        // A fresh prober and session for each case, so no stored failure or panel text carries
        // over.
        TableProber table(c.answers);
        RecordingSessionView scanView(list);
        SerialSession scanner(port, table, timers, state, scanView, alerts, list);
        scanner.CommScanPorts();
        EXPECT_EQ(scanView.texts.portName, "无可用串口!");
        EXPECT_EQ(scanView.status, c.status);
        EXPECT_NE(scanView.statusDetail.find(c.detailPart), std::string::npos)
            << scanView.statusDetail;
    }

    // The same with real devices: a pseudo-terminal held by another port is
    // the adapter that refused, ahead of a missing UART probed after it.
    QtSerialPort holder;
    PortSettings holding;
    holding.name = pty.path();
    ASSERT_TRUE(holder.open(holding)) << holder.errorText();
    const std::vector<std::string> real = {pty.path(), "/nonexistent/ttyS0"};
    RecordingSessionView realView(real);
    SerialSession scanner(port, prober, timers, state, realView, alerts, real);
    scanner.CommScanPorts();
    EXPECT_EQ(realView.status, "设备被占用");
    // A search from the end limited to position 0 is a starts-with test: the detail has to begin
    // with the refused port's name.
    EXPECT_EQ(realView.statusDetail.rfind(pty.path() + ": ", 0), 0u) << realView.statusDetail;
}

TEST_F(SerialSessionTest, ScanWhileOpenNeverDisturbsTheSession) {
    PtyPair other;
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    const std::vector<std::string> list = {pty.path(), other.path()};
    RecordingSessionView scanView(list);
    SerialSession scanner(port, prober, timers, state, scanView, alerts, list);
    // The open port cannot be probed (it is taken); the next one is chosen.
    QtPortProber separate;
    // Establishes that the open line really refuses a probe, using a separate prober so that the
    // session's own is not touched before the scan.
    EXPECT_FALSE(separate.canOpen(pty.path()));
    scanner.CommScanPorts();
    EXPECT_EQ(scanView.texts.portName, other.path());

    // Sent after the scan. Its full length in the counter shows that probing neither closed the
    // session's port nor took bytes from it.
    const Bytes frame = flightFrame(-200);
    ASSERT_TRUE(pty.writeMaster(frame));
    pumpEvents(50);
    tick();
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(state.counters.rx, static_cast<int>(frame.size()));
    EXPECT_FLOAT_EQ(state.telemetry.roll, -2.0f);

    // A scan that finds nothing leaves the open session's panel alone.
    const std::vector<std::string> taken = {pty.path()};
    RecordingSessionView takenView(taken);
    // A marker text, so any write to the status by the scan would show. The name field still
    // changes; only the status belongs to the open session.
    takenView.status = "session";
    SerialSession takenScanner(port, prober, timers, state, takenView, alerts, taken);
    takenScanner.CommScanPorts();
    EXPECT_EQ(takenView.texts.portName, "无可用串口!");
    EXPECT_EQ(takenView.status, "session");
}

TEST_F(SerialSessionTest, BlinkRunsEightyTicksAndACloseStopsIt) {
    std::vector<std::uint32_t> colours;
    state.CloseBlinkCount = 80;
    // Five steps more than the count, to show that it rests at 0 and the colour no longer changes.
    for (int i = 0; i < 85; ++i) {
        session.blinkStep();
        colours.push_back(view.color);
    }
    for (int i = 0; i < 80; ++i) {
        // The step lowers the count before choosing the colour, so step i works with 79 - i. An
        // odd tens digit blinks: 79 to 70 give 7 and the blink colour, 69 to 60 give 6 and the
        // resting colour, and the final 9 to 0 give 0 and rest.
        const int count = 79 - i;
        EXPECT_EQ(colours[static_cast<std::size_t>(i)],
                  (count / 10) % 2 == 1 ? kBlinkColor : kOpenSwitchColor)
            << "tick " << i;
    }
    EXPECT_EQ(colours[0], kBlinkColor);
    EXPECT_EQ(colours.back(), kOpenSwitchColor);
    EXPECT_EQ(state.CloseBlinkCount, 0);

    session.swc_commopenChange();
    // One step takes this to 79, in a blinking phase, so the close has to restore the colour
    // itself and not just zero the count.
    state.CloseBlinkCount = 80;
    session.blinkStep();
    EXPECT_EQ(view.color, kBlinkColor);
    session.swc_commopenChange();
    EXPECT_EQ(view.color, kOpenSwitchColor);
    EXPECT_EQ(state.CloseBlinkCount, 0);
}

TEST_F(SerialSessionTest, AnUnpluggedDeviceClosesTheSessionOnceWithOneMessage) {
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    const Bytes last = flightFrame(321);
    ASSERT_TRUE(pty.writeMaster(last));
    // The port must take the frame before the master closes, because the hang-up discards whatever
    // the system still holds.
    pumpEvents(50);
    pty.closeMaster();
    // The event loop runs on while the port reports the loss; no tick yet.
    pumpEvents(200);

    // A single tick does both jobs in order: it decodes the last frame, then finds the loss and
    // closes. The other way round, the roll of 3.21 would be lost.
    tick();
    EXPECT_EQ(state.counters.rx, static_cast<int>(last.size())); // the bytes before the loss
    EXPECT_FLOAT_EQ(state.telemetry.roll, 3.21f);
    EXPECT_FALSE(session.isOpen());
    expectClosedView(view);
    EXPECT_FALSE(timers.timerEnabled(kTimerTick));
    // Has to stop the test on a mismatch, since the next line indexes the first message.
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], QtSerialPort::kDeviceGoneText);

    // Later ticks meet a session that is already closed and must not report the same loss again.
    for (int i = 0; i < 5; ++i) {
        pumpEvents(20);
        tick();
    }
    EXPECT_EQ(view.errors.size(), 1u);
}

TEST_F(SerialSessionTest, AnUnpluggedDeviceDoesNotKeepTheProcessBusy) {
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    pty.closeMaster();
    pumpEvents(20); // the port learns of the loss
    // A port left open after the loss reports it again and again: every pass
    // of the event loop would wake for it until the next tick closes it.
    NotifierWakeCounter counter;
    for (int pass = 0; pass < 100; ++pass)
        pumpEvents(5);
    // A notifier still watching the dead line would wake in pass after pass, far above this limit.
    // Two leaves room for a stray wake-up while the port settles.
    EXPECT_LE(counter.wakeUps, 2);
    tick();
    EXPECT_FALSE(session.isOpen());
}

TEST_F(SerialSessionTest, ALossFoundWithoutAnEventLoopIsHandledAlike) {
    session.swc_commopenChange();
    ASSERT_TRUE(session.isOpen());
    pty.closeMaster();
    // No event loop has run since the hang-up, so no notifier can have reported it. The tick has
    // to discover the loss through its own read and close the session in the same call.
    tick();
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(view.errors.size(), 1u);
    expectClosedView(view);
}

TEST(QtSerialPortNames, APathOpensAsItStandsAndABareNameIsADevice) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Relative names resolve against the current folder, which belongs to the whole process, so it
    // is remembered here and put back at the end for the tests that follow.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile here("ttyHere");
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    const QString abs = QDir(folder.path()).absolutePath();

    // A bare name becomes a path only if such a file exists in the current folder, as ttyHere
    // does; otherwise it is passed on unchanged as a device name. A slash alone also makes a name
    // a path: sub/tty is made absolute although nothing exists there.
    EXPECT_EQ(QtSerialPort::systemLocation("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(QtSerialPort::systemLocation("ttyUSB0"), "ttyUSB0"); // QSerialPort: /dev/ttyUSB0
    EXPECT_EQ(QtSerialPort::systemLocation("ttyHere"), abs + "/ttyHere");
    EXPECT_EQ(QtSerialPort::systemLocation("./ttyHere"), abs + "/ttyHere");
    EXPECT_EQ(QtSerialPort::systemLocation("sub/tty"), abs + "/sub/tty");
    QDir::setCurrent(previous);
}

} // namespace
} // namespace torvex::testing
