#include "serial/qt_serial_port.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "serial/port_error_outcome.h"
#include "serial/qt_open_failure.h"

namespace torvex {

namespace {

#ifdef Q_OS_UNIX
constexpr std::size_t kReadChunk = 16 * 1024;
#endif

QSerialPort::StopBits toQt(StopBits stopBits) {
    switch (stopBits) {
    case StopBits::OnePointFive:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    case StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity toQt(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl toQt(FlowControl flow, QSerialPort::FlowControl previous) {
    switch (flow) {
    case FlowControl::Hardware:
        return QSerialPort::HardwareControl;
    case FlowControl::Software:
        return QSerialPort::SoftwareControl;
    case FlowControl::Custom:
        return previous;
    case FlowControl::None:
        break;
    }
    return QSerialPort::NoFlowControl;
}

// Whether the line has hung up. An empty read is also what a read finds when
// the event loop's notifier and a direct poll race for the same bytes, so only
// a hang-up on the line itself counts as the device going away.
bool lineHungUp(const QSerialPort& port) {
#ifdef Q_OS_UNIX
    pollfd line{static_cast<int>(port.handle()), POLLIN, 0};
    if (::poll(&line, 1, 0) < 0)
        return false;
    return (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    Q_UNUSED(port);
    return true;
#endif
}

// Whether the driver takes bytes right now. Asking first keeps QSerialPort
// from trying a write that the full line refuses with an error.
bool lineWritable(const QSerialPort& port) {
#ifdef Q_OS_UNIX
    pollfd line{static_cast<int>(port.handle()), POLLOUT, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & POLLOUT) != 0;
#else
    Q_UNUSED(port);
    return true;
#endif
}

} // namespace

QtSerialPort::QtSerialPort()
    : m_makePort([] { return std::make_unique<QSerialPort>(); }), m_port(m_makePort()),
      m_listing([] {
          QStringList names;
          for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
              names << info.portName() << info.systemLocation();
          return names;
      }) {
    m_listCheck.setInterval(kListCheckMs);
    QObject::connect(&m_listCheck, &QTimer::timeout, &m_listCheck, [this] { checkListed(); });
}

void QtSerialPort::connectPort() {
    QSerialPort* port = m_port.get();
    QObject::connect(port, &QSerialPort::readyRead, port, [this] { onReadyRead(); });
    QObject::connect(port, &QSerialPort::errorOccurred, port,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
    // The driver took what the port held: hand it the next message. Queued,
    // so that it never runs inside QSerialPort's own write.
    QObject::connect(
        port, &QSerialPort::bytesWritten, port, [this] { pump(); }, Qt::QueuedConnection);
}

void QtSerialPort::setPortListing(PortListing listing, int intervalMs) {
    m_listing = std::move(listing);
    m_listCheck.setInterval(intervalMs);
}

QtSerialPort::~QtSerialPort() {
    close();
}

QString QtSerialPort::systemLocation(const std::string& name) {
    const QString path = QString::fromStdString(name);
#ifdef Q_OS_WIN
    return path;
#else
    // QSerialPort reads a name without a leading "/" as a name under /dev.
    if (path.startsWith(u'/'))
        return path;
    if (path.contains(u'/') || QFileInfo::exists(path))
        return QFileInfo(path).absoluteFilePath();
    return path;
#endif
}

bool QtSerialPort::isOpen() const {
    return m_lost || m_port->isOpen();
}

bool QtSerialPort::open(const PortSettings& settings) {
    close();
    m_error.clear();
    m_openFailure = OpenFailure::Unsupported;
    if (settings.baudRate <= 0) {
        m_error = "The baud rate " + std::to_string(settings.baudRate) + " is not supported";
        return false;
    }
#ifndef Q_OS_WIN
    // termios has one or two stop bits; QSerialPort would quietly run one.
    if (settings.stopBits == StopBits::OnePointFive) {
        m_error = "1.5 stop bits are not supported on this system";
        return false;
    }
#endif
    const QSerialPort::FlowControl flow = toQt(settings.flowControl, m_lastFlow);
    m_port = m_makePort();
    connectPort();
    m_port->setPortName(systemLocation(settings.name));
    m_port->setBaudRate(settings.baudRate);
    m_port->setDataBits(static_cast<QSerialPort::DataBits>(std::clamp(settings.dataBits, 5, 8)));
    m_port->setStopBits(toQt(settings.stopBits));
    m_port->setParity(toQt(settings.parity));
    m_port->setFlowControl(flow);
#ifdef Q_OS_WIN
    // QSerialPort reads the line itself here: its own buffer is the bound.
    m_port->setReadBufferSize(static_cast<qint64>(ReceiveBuffer::kBound));
#else
    m_port->setReadBufferSize(0); // the port reads the line itself, into its own bound
#endif
    // QSerialPort applies the settings as it opens and fails when the device
    // refuses one of them.
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString location = systemLocation(settings.name);
        m_openFailure = classifyOpenFailure(m_port->error(), location);
        m_error = openFailureDetail(m_openFailure, location, m_port->errorString());
        return false;
    }
    // A line the device lacks is no failure: a pseudo-terminal has no DTR
    // (UnsupportedOperationError), nor has Wine's COM port on one (an
    // UnknownError, which a read completes with when an adapter is pulled).
    m_configuring = true;
    m_port->setDataTerminalReady(false);
    if (flow != QSerialPort::HardwareControl)
        m_port->setRequestToSend(false);
    m_configuring = false;
    // The notifier QSerialPort reads the line with; on Windows there is none
    // of this kind and every read wakes the loop.
    m_readNotifier = nullptr;
    for (QSocketNotifier* notifier : m_port->findChildren<QSocketNotifier*>()) {
        if (notifier->type() == QSocketNotifier::Read)
            m_readNotifier = notifier;
    }
    // Bytes that arrived before the session began are never shown or
    // counted. On Windows they are still in the system's queue, which the
    // session's drain does not see (QSerialPort reads only once the event
    // loop runs), so the queue itself is emptied.
#ifdef Q_OS_WIN
    // Only the queue: QSerialPort::clear() also aborts QSerialPort's own
    // wait for bytes, which it then reports as a resource error and never
    // starts again.
    ::PurgeComm(reinterpret_cast<HANDLE>(m_port->handle()), PURGE_RXCLEAR);
#else
    m_port->clear(QSerialPort::Input);
#endif
    m_port->clearError();
    m_error.clear();
    m_openFailure = OpenFailure::None;
    m_lastFlow = flow;
    m_given = 0;
    m_reported = 0;
    m_writeFailed = false;
    m_listedName.clear();
    const QStringList names = m_listing ? m_listing() : QStringList{};
    for (const QString& name : {m_port->portName(), systemLocation(settings.name)}) {
        if (names.contains(name))
            m_listedName = name;
    }
    if (!m_listedName.isEmpty())
        m_listCheck.start();
    return true;
}

void QtSerialPort::close() {
    m_listCheck.stop();
    dropUnsent();
    if (m_port->isOpen())
        m_port->close();
    m_received.clear();
    m_lost = false;
}

void QtSerialPort::onReadyRead() {
    // Bytes came while the loop was idle and QSerialPort took them. While
    // the line is quiet, those that follow wait in the system for the tick,
    // which takes them all at once, instead of waking the loop for every few
    // (a USB adapter delivers packets of 64 bytes or fewer, about a thousand
    // a second at full rate): the system holds 4 KiB, 80 ms at 500000 baud,
    // and the tick comes every 40 ms. The first bytes after each tick are
    // still taken at once, so a short message just before a hang-up, which
    // throws away what the system holds, is kept. A busy line fills the
    // system's queue long before the next tick (a pseudo-terminal's 12–21 KB
    // in 12–20 ms at 1 MB/s), so while it is busy every wake-up reads.
    if (m_received.busy())
        pullFromDevice();
    else
        wakeForNextRead(false);
}

void QtSerialPort::pullFromDevice() {
    if (m_lost || !m_port->isOpen())
        return;
    // What QSerialPort's notifier already took is older than what the line
    // still holds.
    takeFromQt();
#ifdef Q_OS_UNIX
    const int descriptor = static_cast<int>(m_port->handle());
    while (m_port->bytesAvailable() == 0) {
        const std::span<std::uint8_t> space = m_received.prepare(kReadChunk);
        if (space.empty())
            break; // full: the rest stays with the system, which holds the line back
        const ssize_t n = ::read(descriptor, space.data(), space.size());
        m_received.commit(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        break; // nothing more now, or the device is gone
    }
    // A hang-up reads as an end of file or an error; the line says which.
    if (lineHungUp(*m_port)) {
        m_error = kDeviceGoneText;
        takeLostDevice();
        return;
    }
    // Full, QSerialPort's notifier would take the bytes into a buffer of its
    // own without a bound: the line waits for the tick to make room.
    wakeForNextRead(m_received.room() > 0);
#else
    // QSerialPort's reads complete on its notifier thread and reach its
    // buffer through the event loop; a read of its buffer starts the next
    // read from the device when none is pending. Waiting on its notifier here
    // as well (waitForReadyRead) races the event loop for the same
    // completions: under Wine, reading then stopped for good now and then.
    if (!m_lost && m_port->isOpen())
        takeFromQt();
#endif
}

void QtSerialPort::takeFromQt() {
    const qint64 held =
        std::min<qint64>(m_port->bytesAvailable(), static_cast<qint64>(m_received.room()));
    if (held <= 0)
        return;
    const std::span<std::uint8_t> space = m_received.prepare(static_cast<std::size_t>(held));
    const qint64 n =
        m_port->read(reinterpret_cast<char*>(space.data()), static_cast<qint64>(space.size()));
    m_received.commit(static_cast<std::size_t>(std::max<qint64>(n, 0)));
}

void QtSerialPort::wakeForNextRead(bool on) {
    if (m_readNotifier)
        m_readNotifier->setEnabled(on);
}

std::int64_t QtSerialPort::bytesWaiting() {
    pullFromDevice();
    m_received.tickFound();
    return static_cast<std::int64_t>(m_received.size());
}

std::size_t QtSerialPort::read(std::uint8_t* buffer, std::size_t count) {
    const bool wasFull = m_received.room() == 0;
    const std::size_t n = m_received.read(buffer, count);
    // The tick made room in a full buffer: the line may move again.
    if (wasFull && n > 0 && !m_lost && m_port->isOpen())
        wakeForNextRead(true);
    return n;
}

std::uint64_t QtSerialPort::receiveHeldBack() const {
    return m_received.heldBack() ? m_received.size() : 0;
}

WriteResult QtSerialPort::queue(OutputQueue::Result result) {
    if (result == OutputQueue::Result::Full) {
        m_writeFailed = false; // the refusal says it already
        m_error = kLineStalledText;
        m_backlogged = true;
        return WriteResult::Refused;
    }
    if (result == OutputQueue::Result::Replaced) {
        m_error = kLineStalledText; // the frame it replaced never left
        m_backlogged = true;
        pump();
        return WriteResult::Replaced;
    }
    pump();
    if (m_writeFailed) {
        m_writeFailed = false;
        return WriteResult::TakenAfterFailure;
    }
    // A little room while the line is still stalled (the driver shuffling
    // its buffers) is no recovery; an empty queue is.
    return m_backlogged ? WriteResult::Backlogged : WriteResult::Queued;
}

WriteResult QtSerialPort::write(std::span<const std::uint8_t> bytes) {
    if (m_lost || !m_port->isOpen()) {
        if (m_error.empty())
            m_error = "The port is not open";
        return WriteResult::Refused;
    }
    pump(); // make room first if the line has moved
    return queue(m_output.push(bytes));
}

WriteResult QtSerialPort::writeLatest(std::span<const std::uint8_t> bytes) {
    if (m_lost || !m_port->isOpen()) {
        if (m_error.empty())
            m_error = "The port is not open";
        return WriteResult::Refused;
    }
    pump();
    return queue(m_output.pushLatest(bytes));
}

void QtSerialPort::pump() {
    // QSerialPort reports progress from inside its own writes; the guard
    // keeps this from running inside itself.
    if (m_pumping)
        return;
    m_pumping = true;
    while (!m_lost && m_port->isOpen()) {
        const qint64 held = m_port->bytesToWrite();
        if (held > 0) {
            // QSerialPort holds one message at a time, so the ones behind it
            // stay in the queue where a newer control frame can replace them.
            if (!lineWritable(*m_port))
                break;
            m_port->flush(); // never waits: writes what the driver takes now
            if (m_port->bytesToWrite() >= held)
                break;
            continue;
        }
        if (m_output.empty()) {
            m_backlogged = false; // the line has caught up
            break;
        }
        const std::span<const std::uint8_t> next = m_output.front();
        m_port->write(reinterpret_cast<const char*>(next.data()), static_cast<qint64>(next.size()));
        m_given += next.size();
        m_output.pop();
    }
    m_pumping = false;
}

std::uint64_t QtSerialPort::handedToDriver() const {
    const qint64 held = m_port->isOpen() ? m_port->bytesToWrite() : 0;
    return m_given - std::min(m_given, static_cast<std::uint64_t>(std::max<qint64>(held, 0)));
}

std::uint64_t QtSerialPort::bytesQueued() const {
    return m_given - handedToDriver() + m_output.size();
}

std::uint64_t QtSerialPort::takeBytesSent() {
    pump();
    // Never less than was reported: TX does not go down.
    const std::uint64_t handed = std::max(handedToDriver(), m_reported);
    const std::uint64_t fresh = handed - m_reported;
    m_reported = handed;
    return fresh;
}

void QtSerialPort::dropUnsent() {
    m_given = handedToDriver();
    m_output.clear();
    m_backlogged = false;
}

void QtSerialPort::onError(QSerialPort::SerialPortError error) {
    if (m_lost || m_configuring || !m_port->isOpen())
        return; // an open's own failure or setting, or the echo of a close
    switch (portErrorOutcome(error)) {
    case PortErrorOutcome::Ignored:
        return;
    case PortErrorOutcome::FailedWrite:
        m_error = m_port->errorString().toStdString();
        m_writeFailed = true;
        return;
    case PortErrorOutcome::DeviceLost:
        // On Linux a read that came back empty or "temporarily unavailable"
        // because the event loop's notifier and the tick's poll raced for the
        // same bytes raises these too; there the line says whether it hung up.
        if (!lineHungUp(*m_port)) {
            m_port->clearError();
            return;
        }
        // The port's own text is whatever the system said last, often
        // "temporarily unavailable" from a write the full line refused.
        m_error = kDeviceGoneText;
        takeLostDevice();
        return;
    }
}

void QtSerialPort::takeLostDevice() {
    m_listCheck.stop();
    // The port would report the loss again and again until it is closed: keep
    // what it had received and close it now; the session closes for good.
    takeFromQt();
    dropUnsent();
    m_lost = true;
    m_port->close();
}

bool QtSerialPort::listed() const {
    return m_listing && m_listing().contains(m_listedName);
}

void QtSerialPort::checkListed() {
    if (m_lost || !m_port->isOpen() || m_listedName.isEmpty() || listed())
        return;
    // The system no longer lists the device: it went away, even where the
    // driver has not (yet) failed a read.
    m_error = kDeviceGoneText;
    takeLostDevice();
}

bool QtPortProber::canOpen(const std::string& name) {
    QSerialPort probe;
    const QString location = QtSerialPort::systemLocation(name);
    probe.setPortName(location);
    if (!probe.open(QIODevice::ReadWrite)) {
        m_failure = classifyOpenFailure(probe.error(), location);
        m_error = openFailureDetail(m_failure, location, probe.errorString());
        return false;
    }
    probe.close();
    m_failure = OpenFailure::None;
    m_error.clear();
    return true;
}

} // namespace torvex
