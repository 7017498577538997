#pragma once
// Gathers what one receive tick took and decoded, for the publisher: the
// bytes read from the port (as a LinkTap of the tick's source), and the
// samples and debug commands on their way to the window's sink, which it
// passes on unchanged.

#include <cstdint>
#include <span>
#include <vector>

#include "link/rx_sink.h"
#include "mqtt/flight_publisher.h"
#include "serial/link_tap.h"

namespace torvex {

class TickCollector final : public RxSink, public LinkTap {
public:
    explicit TickCollector(RxSink& next) : m_next(next) {}

    // Off: samples only pass through, nothing is kept.
    void setActive(bool active) {
        m_active = active;
        clear();
    }
    [[nodiscard]] bool active() const { return m_active; }

    void addSample(int series, double x, double y) override {
        m_next.addSample(series, x, y);
        if (m_active)
            m_samples.push_back({series, x, y});
    }
    void setDebugLed(int index, bool on) override {
        m_next.setDebugLed(index, on);
        if (m_active && index >= 1 && index <= 6)
            m_debug.leds[static_cast<std::size_t>(index - 1)] = on;
    }
    void setDebugNumber(int index, int value) override {
        m_next.setDebugNumber(index, value);
        if (m_active && index >= 1 && index <= 6)
            m_debug.numbers[static_cast<std::size_t>(index - 1)] = value;
    }
    void received(std::span<const std::uint8_t> bytes) override {
        if (m_active)
            m_raw.insert(m_raw.end(), bytes.begin(), bytes.end());
    }
    void sent(std::span<const std::uint8_t>) override {}

    [[nodiscard]] std::span<const std::uint8_t> raw() const { return m_raw; }
    [[nodiscard]] std::span<const TickSample> samples() const { return m_samples; }
    [[nodiscard]] const TickDebug& debug() const { return m_debug; }
    void clear() {
        m_raw.clear();
        m_samples.clear();
        m_debug = {};
    }

private:
    RxSink& m_next;
    bool m_active = false;
    std::vector<std::uint8_t> m_raw;
    std::vector<TickSample> m_samples;
    TickDebug m_debug;
};

} // namespace torvex
