#pragma once
// Keyboard and mouse control as pure functions: from the channel values, the
// held key, the cursor and its origin to the next channel values, and the
// 32-byte control frame that carries them to the controller.

#include <array>
#include <cstdint>

#include "link/shared_state.h"

namespace torvex {

inline constexpr int kChannelMin = 1000;
inline constexpr int kChannelCentre = 1500;
inline constexpr int kChannelMax = 2000;
inline constexpr int kUnitsPerPixel = 2;
inline constexpr int kYawDeadZone = 30; // pixels either side of the origin
inline constexpr int kStickStep = 25;   // roll and pitch units per tick

inline constexpr int kKeyAux1 = 0x31; // keys 1 … 5 of the main keyboard: 0x31 … 0x35
inline constexpr int kKeyAux5 = 0x35;
inline constexpr int kKeyA = 0x41;
inline constexpr int kKeyD = 0x44;
inline constexpr int kKeyS = 0x53;
inline constexpr int kKeyW = 0x57;

inline constexpr std::size_t kControlFrameSize = 32;
using ControlFrame = std::array<std::uint8_t, kControlFrameSize>;

// The nine remote-control values, in frame order.
struct RcChannels {
    std::int32_t throt = 0, yaw = 0, roll = 0, pitch = 0;
    std::array<std::int32_t, 5> aux{};

    friend bool operator==(const RcChannels&, const RcChannels&) = default;
};

struct ScreenPoint {
    int x = 0;
    int y = 0; // grows downwards
};

struct ControlStep {
    RcChannels channels;
    bool auxLatch = false;
};

[[nodiscard]] RcChannels rcChannels(const Telemetry& telemetry);
void storeRcChannels(Telemetry& telemetry, const RcChannels& channels);

// One tick. `controlOn` is false only for the last tick at switch-off, which
// leaves throttle and yaw where the switch-off put them.
[[nodiscard]] ControlStep controlTick(const RcChannels& channels, int heldKey, bool auxLatch,
                                      bool controlOn, ScreenPoint origin, ScreenPoint cursor);

// 0x88 0xA1 0x1C, nine big-endian 16-bit values, ten 0x88 fillers, the sum.
[[nodiscard]] ControlFrame buildControlFrame(const RcChannels& channels);

} // namespace torvex
