#pragma once
// A port session over the window's link factory, with the window played by
// recording fakes, the receive tick as the window runs it, and every byte the
// tick took kept. The far ends are real sockets on loopback.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/receive_pipeline.h"
#include "serial/counted_write.h"
#include "serial/link_factory.h"
#include "serial/link_tap.h"
#include "serial/serial_session.h"
#include "tests/serial/fakes.h"

namespace torvex::testing {

struct KeptBytes final : LinkTap {
    void received(std::span<const std::uint8_t> bytes) override {
        rx.insert(rx.end(), bytes.begin(), bytes.end());
    }
    void sent(std::span<const std::uint8_t>) override {}
    std::vector<std::uint8_t> rx;
};

struct NoProber final : PortProber {
    bool canOpen(const std::string&) override { return false; }
};

struct NullRxSink final : RxSink {
    void addSample(int, double, double) override {}
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}
};

// Runs the event loop for `ms`.
inline void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds; the limit only keeps a broken run
// from hanging.
template <typename Predicate> bool eventsUntil(Predicate done, int giveUpMs = 20000) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > giveUpMs)
            return false;
        runEvents(5);
    }
    return true;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class NetSession : public ::testing::Test {
protected:
    NetSession() { view.texts.portName.clear(); }

    void openOn(const std::string& name) {
        view.texts.portName = name;
        session.open();
    }

    // The 40 ms tick: take the bytes, count what went out, follow the link.
    void tick() {
        TappedSource source(port, kept);
        pipeline.CommRxProcess(source, switches);
        countSent(port, state.counters);
        if (session.handleDeviceLoss())
            ++closesByLoss;
    }
    template <typename Predicate> bool tickUntil(Predicate done) {
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > 20000)
                return false;
            runEvents(10);
            tick();
        }
        return true;
    }

    bool send(const std::string& text) {
        const auto bytes = bytesOf(text);
        return sendCounted(port, bytes, state.counters, alerts);
    }

    // The link the factory made for the last open.
    template <typename Link> Link* link() { return dynamic_cast<Link*>(port.current()); }

    std::unique_ptr<LinkPort> owned = makeLinkPort();
    LinkPort& port = *owned;
    NoProber prober;
    RecordingTimers timers;
    LinkState state;
    RecordingSessionView view{{}};
    LinkAlerts alerts{view};
    SerialSession session{port, prober, timers, state, view, alerts, {}};
    NullRxSink sink;
    ReceivePipeline pipeline{state, sink};
    RxSwitches switches;
    KeptBytes kept;
    int closesByLoss = 0;
};

} // namespace torvex::testing
