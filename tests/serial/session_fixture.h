#pragma once
// A port session over a real pseudo-terminal, with the window played by
// recording fakes, and the receive tick as the window runs it.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/receive_pipeline.h"
#include "link/rx_sink.h"
#include "serial/qt_serial_port.h"
#include "serial/serial_session.h"
#include "tests/serial/fakes.h"
#include "tests/serial/pty_pair.h"

namespace torvex::testing {

// Runs the event loop for `ms`, sleeping while nothing happens, as the window does.
inline void pumpEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class SessionFixture : public ::testing::Test {
protected:
    explicit SessionFixture(std::vector<std::string> portList = {})
        : view(portList.empty() ? std::vector<std::string>{pty.path()} : portList),
          session(port, prober, timers, state, view, alerts,
                  portList.empty() ? std::vector<std::string>{pty.path()} : portList) {
        view.texts.portName = pty.path();
        switches.advancedReceive = true;
    }

    // What the 40 ms tick does with the port: take the bytes, then close if
    // the device went away.
    void tick() {
        pipeline.CommRxProcess(port, switches);
        session.handleDeviceLoss();
    }

    PtyPair pty;
    QtSerialPort port;
    QtPortProber prober;
    RecordingTimers timers;
    LinkState state;
    RecordingSessionView view;
    LinkAlerts alerts{view};
    SerialSession session;
    NullSink sink;
    ReceivePipeline pipeline{state, sink};
    RxSwitches switches;
};

} // namespace torvex::testing
