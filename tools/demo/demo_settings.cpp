#include "tools/demo/demo_settings.h"

#include "config/series_colors.h"
#include "tools/sim/demo_layout.h"

namespace torvex {

namespace {

constexpr int kBaud500000 = 9; // list position of "500000"
constexpr int kWavePage = 2;

} // namespace

Settings demoSettings(const std::string& port) {
    Settings s;
    s.portName = port;
    s.portIndex = -1;
    s.baudRateIndex = kBaud500000;
    s.activePage = kWavePage;

    FrameDef& frame = s.frames[sim::kDemoFrameIndex];
    frame.Enabled = true;
    frame.Shown = true;
    for (std::size_t i = 0; i < sim::kDemoItemTypes.size(); ++i) {
        frame.ItemType[i] = sim::kDemoItemTypes[i];
        Channel& channel = s.channels[static_cast<int>(i)];
        channel.SourceFrame = sim::kDemoFrameIndex;
        channel.SourceItem = static_cast<int>(i);
    }
    // The other channels listen to a frame the simulator does not send.
    for (int c = static_cast<int>(sim::kDemoItemTypes.size()); c < kChannelCount; ++c)
        s.channels[c].SourceFrame = kCustomFrameCount - 1;
    // The float sine (±3.3) drawn on the scale of the two ±1000 curves.
    s.channels[3].Scale = 300.0f;

    for (int n = 0; n < kChannelCount; ++n)
        s.series[static_cast<std::size_t>(n)].color =
            DefaultSeriesColors[static_cast<std::size_t>(n)];
    s.series[0].visible = true; // sine
    s.series[1].visible = true; // triangle
    s.series[3].visible = true; // float sine
    s.lineWidth = 2;

    s.basicEcho = true;
    s.advancedReceive = true;
    s.frameTraces = true;
    s.waveShow = true;
    // The simulated battery is a three-cell pack, 11.4 … 12.6 V.
    s.voltageMin = 10.5;
    s.voltageMax = 12.6;
    return s;
}

} // namespace torvex
