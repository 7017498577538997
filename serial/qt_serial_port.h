#pragma once
// The port on a real device through QSerialPort. Received bytes are polled by
// the tick rather than handled on readyRead, so every query first pulls what
// the system holds into the port's own unlimited buffer: nothing is dropped.

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include "serial/serial_port.h"

namespace torvex {

class QtSerialPort final : public SerialPort {
public:
    // A write that has not left within this time is a failed write.
    static constexpr int kWriteTimeoutMs = 1000;
    static constexpr char kDeviceGoneText[] =
        "The serial device is gone (unplugged, or closed at the other end)";

    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] std::int64_t bytesWaiting() override;
    std::size_t read(std::uint8_t* buffer, std::size_t count) override;

    [[nodiscard]] bool open(const PortSettings& settings) override;
    void close() override;
    [[nodiscard]] bool write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::string errorText() const override { return m_error; }
    [[nodiscard]] bool deviceLost() const override { return m_lost; }

    // The device a port name opens: a path as it stands (a relative one from
    // the working folder), a bare name as the system's device of that name
    // unless a file of that name is in the working folder.
    [[nodiscard]] static QString systemLocation(const std::string& name);

private:
    void pullFromDevice();
    void onError(QSerialPort::SerialPortError error);
    void takeLostDevice();

    QSerialPort m_port;
    QByteArray m_held; // bytes taken out of a lost device before it was closed
    bool m_lost = false;
    std::string m_error;
    QSerialPort::FlowControl m_lastFlow = QSerialPort::NoFlowControl;
};

// Probes with a handle of its own, so an open session is never touched.
class QtPortProber final : public PortProber {
public:
    [[nodiscard]] bool canOpen(const std::string& name) override;
};

} // namespace torvex
