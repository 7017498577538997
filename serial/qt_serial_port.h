#pragma once
// The port on a real device through QSerialPort. Received bytes are polled by
// the tick, and also read between ticks while the line is busy; every query
// first pulls what the system holds into the port's own bounded buffer, so
// nothing is dropped and a line that outruns the machine is held back.
// Writes go to a bounded queue of whole messages that the driver is fed from
// as it takes bytes, so a write never waits and a stalled line refuses at once.
// Every open gets a QSerialPort of its own: nothing the previous one kept
// across its close (Qt's Windows code keeps its pending write chunk and still
// counts it) reaches the next session.

#include <QByteArray>
#include <QPointer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "serial/output_queue.h"
#include "serial/receive_buffer.h"
#include "serial/serial_port.h"

namespace torvex {

class QtSerialPort final : public SerialPort {
public:
    // Bytes that may wait for the line beyond what the driver holds.
    static constexpr std::size_t kOutputQueueSize = 4000;
    // In Chinese, as every text the window shows is written; the window
    // shows them in its language (ui/window/link_texts.cpp).
    static constexpr char kDeviceGoneText[] = "串口设备已不在（已拔出，或另一端已关闭）";
    static constexpr char kLineStalledText[] =
        "串口线路不再接收字节（流控制挡住了它，或设备不再读取）；在它恢复之前不再排队发送";

    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] std::int64_t bytesWaiting() override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;

    [[nodiscard]] bool open(const PortSettings& settings) override;
    void close() override;
    [[nodiscard]] WriteResult write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] WriteResult writeLatest(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::uint64_t takeBytesSent() override;
    // Bytes written here that the driver has not taken yet.
    [[nodiscard]] std::uint64_t bytesQueued() const;
    [[nodiscard]] std::string errorText() const override { return m_error; }
    [[nodiscard]] bool deviceLost() const override { return m_lost; }
    [[nodiscard]] OpenFailure openFailure() const override { return m_openFailure; }
    [[nodiscard]] std::uint64_t receiveHeldBack() const override;
    // Received bytes the port holds for the tick, without taking more.
    [[nodiscard]] std::size_t bytesHeld() const { return m_received.size(); }

    // The device a port name opens: a path as it stands (a relative one from
    // the working folder), a bare name as the system's device of that name
    // unless a file of that name is in the working folder.
    [[nodiscard]] static QString systemLocation(const std::string& name);

    // The names of the ports the system lists (QSerialPortInfo by default),
    // asked every `interval` while a port that was listed at its open is
    // open: once it is no longer listed, the device is lost.
    using PortListing = std::function<QStringList()>;
    void setPortListing(PortListing listing, int intervalMs = kListCheckMs);
    static constexpr int kListCheckMs = 1000;

    // Makes each open's QSerialPort (tests give one that raises errors).
    using PortMaker = std::function<std::unique_ptr<QSerialPort>()>;
    void setPortMaker(PortMaker maker) { m_makePort = std::move(maker); }

private:
    void connectPort();
    void pullFromDevice();
    // Moves what QSerialPort read itself into the buffer, as far as it has room.
    void takeFromQt();
    void onReadyRead();
    // Whether received bytes wake the event loop (see onReadyRead).
    void wakeForNextRead(bool on);
    void onError(QSerialPort::SerialPortError error);
    void takeLostDevice();
    void checkListed();
    [[nodiscard]] bool listed() const;
    [[nodiscard]] WriteResult queue(OutputQueue::Result result);
    // Moves whole messages from the queue to the driver while it takes them.
    void pump();
    [[nodiscard]] std::uint64_t handedToDriver() const;
    // Before the port closes: what the port still held never reaches the driver.
    void dropUnsent();

    PortMaker m_makePort;
    // Kept after its close until the next open, so that a close from inside
    // one of its own signals never deletes it under itself.
    std::unique_ptr<QSerialPort> m_port;
    OutputQueue m_output{kOutputQueueSize};
    // Bytes given to QSerialPort in this session; those it has not yet
    // written to the driver are its bytesToWrite().
    std::uint64_t m_given = 0;
    std::uint64_t m_reported = 0;
    bool m_pumping = false;
    // A write was refused or replaced, and the queue has not been empty since.
    bool m_backlogged = false;
    // Bytes pulled from the device (also from a lost one before it was
    // closed) and not read yet.
    ReceiveBuffer m_received;
    QPointer<QSocketNotifier> m_readNotifier;
    bool m_lost = false;
    // The line failed bytes the driver had taken; the next write says so.
    bool m_writeFailed = false;
    bool m_configuring = false; // the open's own setters: their errors are no news
    std::string m_error;
    PortListing m_listing;
    QTimer m_listCheck;
    QString m_listedName; // the name the system lists the open port by, if it does
    OpenFailure m_openFailure = OpenFailure::None;
    QSerialPort::FlowControl m_lastFlow = QSerialPort::NoFlowControl;
};

// Probes with a handle of its own, so an open session is never touched.
class QtPortProber final : public PortProber {
public:
    [[nodiscard]] bool canOpen(const std::string& name) override;
    [[nodiscard]] OpenFailure failure() const override { return m_failure; }
    [[nodiscard]] std::string errorText() const override { return m_error; }

private:
    OpenFailure m_failure = OpenFailure::None;
    std::string m_error;
};

} // namespace torvex
