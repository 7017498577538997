// What the port does with each error QSerialPort raises while it is open, on
// a real pseudo-terminal whose QSerialPort raises the error on demand; the
// device that the system's port list stops showing; and TX, which never goes
// down whatever the port's byte counts say.

#include <gtest/gtest.h>

#include <QSerialPort>
#include <cstdint>
#include <memory>
#include <vector>

#include "serial/counted_write.h"
#include "serial/port_error_outcome.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty_pair.h"
#include "tests/serial/session_fixture.h"

namespace torvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A QSerialPort that raises an error when told, and that may claim bytes
// still to write that it was never given (as Qt 6.4's Windows code does with
// the chunk it keeps across a close).
class RaisingPort final : public QSerialPort {
public:
    void raise(SerialPortError error) { emit errorOccurred(error); }
    qint64 bytesToWrite() const override { return QSerialPort::bytesToWrite() + phantom; }
    qint64 phantom = 0;
};

class PortErrorsTest : public ::testing::Test {
protected:
    PortErrorsTest() {
        port.setPortMaker([this] {
            auto made = std::make_unique<RaisingPort>();
            device = made.get();
            return made;
        });
    }

    void open() {
        PortSettings settings;
        settings.name = pty.path();
        ASSERT_TRUE(port.open(settings)) << port.errorText();
    }

    // A write goes out and the far end reads it.
    void expectWritesGoOut() {
        const Bytes bytes{0xAA, 0xBB};
        EXPECT_EQ(port.write(bytes), WriteResult::Queued);
        EXPECT_EQ(pty.readMaster(bytes.size()), bytes);
    }

    PtyPair pty;
    QtSerialPort port;
    RaisingPort* device = nullptr;
};

TEST(PortErrorOutcomeTest, EveryErrorHasItsOutcome) {
    using E = QSerialPort::SerialPortError;
    const struct {
        E error;
        PortErrorOutcome outcome;
    } rows[] = {
        {E::NoError, PortErrorOutcome::Ignored},
        {E::DeviceNotFoundError, PortErrorOutcome::DeviceLost},
        {E::PermissionError, PortErrorOutcome::DeviceLost},
        {E::OpenError, PortErrorOutcome::Ignored},
        {E::NotOpenError, PortErrorOutcome::Ignored},
        {E::WriteError, PortErrorOutcome::FailedWrite},
        {E::ReadError, PortErrorOutcome::DeviceLost},
        {E::ResourceError, PortErrorOutcome::DeviceLost},
        {E::UnsupportedOperationError, PortErrorOutcome::Ignored},
        {E::TimeoutError, PortErrorOutcome::Ignored},
        {E::UnknownError, PortErrorOutcome::DeviceLost},
    };
    EXPECT_EQ(std::size(rows), 11u); // every value of QSerialPort::SerialPortError
    for (const auto& row : rows)
        EXPECT_EQ(portErrorOutcome(row.error), row.outcome) << row.error;
}

TEST_F(PortErrorsTest, EachErrorWhileOpenHasItsOutcome) {
    using E = QSerialPort::SerialPortError;
    for (const E error :
         {E::NoError, E::DeviceNotFoundError, E::PermissionError, E::OpenError, E::NotOpenError,
          E::WriteError, E::ReadError, E::ResourceError, E::UnsupportedOperationError,
          E::TimeoutError, E::UnknownError}) {
        SCOPED_TRACE(error);
        open();
        device->raise(error);
        switch (portErrorOutcome(error)) {
        case PortErrorOutcome::Ignored:
            EXPECT_FALSE(port.deviceLost());
            expectWritesGoOut();
            break;
        case PortErrorOutcome::FailedWrite: {
            // Reported once, with the next write, which still goes out.
            EXPECT_FALSE(port.deviceLost());
            const Bytes bytes{0x01};
            EXPECT_EQ(port.write(bytes), WriteResult::TakenAfterFailure);
            EXPECT_FALSE(port.errorText().empty());
            EXPECT_EQ(pty.readMaster(1), bytes);
            expectWritesGoOut();
            break;
        }
        case PortErrorOutcome::DeviceLost:
#ifdef Q_OS_UNIX
            // Here the notifier and the tick racing for the same bytes raise
            // these too; a line that is still up is no lost device.
            EXPECT_FALSE(port.deviceLost());
            expectWritesGoOut();
#else
            EXPECT_TRUE(port.deviceLost());
            EXPECT_EQ(port.errorText(), QtSerialPort::kDeviceGoneText);
#endif
            break;
        }
        port.close();
    }
}

TEST_F(PortErrorsTest, ALostDeviceKeepsWhatItSentBeforeAndRefusesWrites) {
    open();
    const Bytes last{0x88, 0xAD, 0x01, 0x01, 0x01};
    ASSERT_TRUE(pty.writeMaster(last));
    pumpEvents(20);
    pty.closeMaster();
    device->raise(QSerialPort::ResourceError);
    EXPECT_TRUE(port.deviceLost());
    EXPECT_TRUE(port.isOpen()); // until the session closes it
    EXPECT_EQ(port.errorText(), QtSerialPort::kDeviceGoneText);
    Bytes got(16);
    got.resize(port.read(got.data(), got.size()));
    EXPECT_EQ(got, last);
    EXPECT_EQ(port.write(Bytes{0x01}), WriteResult::Refused);
}

TEST_F(PortErrorsTest, ADeviceTheSystemNoLongerListsIsLost) {
    bool present = true;
    port.setPortListing([&] { return present ? QStringList{pty.path().c_str()} : QStringList{}; },
                        5);
    open();
    pumpEvents(30);
    EXPECT_FALSE(port.deviceLost());
    present = false;
    for (int i = 0; i < 100 && !port.deviceLost(); ++i)
        pumpEvents(10);
    EXPECT_TRUE(port.deviceLost());
    EXPECT_EQ(port.errorText(), QtSerialPort::kDeviceGoneText);

    // A name the system never listed (a pseudo-terminal, a Wine COM port) is
    // not taken for gone.
    present = false;
    port.close();
    open();
    pumpEvents(50);
    EXPECT_FALSE(port.deviceLost());
}

TEST_F(PortErrorsTest, TxNeverGoesDownAcrossReopensWhateverThePortCounts) {
    LinkCounters counters;
    RecordingSessionView view{{pty.path()}};
    LinkAlerts alerts{view};
    std::int32_t before = 0;
    for (int session = 0; session < 3; ++session) {
        open();
        EXPECT_TRUE(sendCounted(port, Bytes{0xAA, 0xBB}, counters, alerts));
        (void)pty.readMaster(2);
        countSent(port, counters);
        EXPECT_GE(counters.tx, before);
        before = counters.tx;
        // The port now claims 32 bytes still to write that it was never given.
        device->phantom = 32;
        EXPECT_TRUE(sendCounted(port, Bytes{0x01}, counters, alerts));
        countSent(port, counters);
        EXPECT_GE(counters.tx, before) << "session " << session;
        before = counters.tx;
        port.close();
        countSent(port, counters);
        EXPECT_GE(counters.tx, before);
        before = counters.tx;
        (void)pty.readMasterNow();
    }
    EXPECT_GE(counters.tx, 6);
}

} // namespace
} // namespace torvex::testing
