#pragma once

#include "link/rx_sink.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/control_bar.h"

namespace torvex {

// Where the decoders' samples and debug commands land in the window: the wave
// chart, and the LEDs and number read-outs of the debug sheet (changed only
// when the value differs).
class WindowSink final : public RxSink {
public:
    WindowSink(WaveView& wave, ControlBar& bar) : m_wave(wave), m_bar(bar) {}

    void addSample(int series, double x, double y) override { m_wave.addSample(series, x, y); }
    void setDebugLed(int index, bool on) override {
        LedRound* led = m_bar.debugLed(index);
        if (led->isActive() != on)
            led->setActive(on);
    }
    void setDebugNumber(int index, int value) override {
        IntegerOutput* output = m_bar.debugNumber(index);
        if (output->value() != value)
            output->setValue(value);
    }

private:
    WaveView& m_wave;
    ControlBar& m_bar;
};

} // namespace torvex
