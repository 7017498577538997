#pragma once
// The custom frame of the flight loop mode (--loop): FUN 0xA3 (custom frame
// 3), eight items, 32 data bytes, 36 bytes a frame.

#include <array>
#include <cstdint>

#include "link/frames.h"

namespace torvex::sim {

inline constexpr std::uint8_t kLoopFun = 0xA3;
inline constexpr int kLoopFrameIndex = kLoopFun - kFunCustomFirst; // definition 2

// Items 1, 3, 5  Float  roll, pitch and yaw rate setpoints (°/s), from the stick
// Items 2, 4, 6  Float  the measured rates: each loop's answer, its noise, the
//                       frame resonance and the motors' noise line
// Item 7         Float  throttle, 0 … 1
// Item 8         Int32  milliseconds since the simulator started
inline constexpr std::array<int, 8> kLoopItemTypes = {kFloat, kFloat, kFloat, kFloat,
                                                      kFloat, kFloat, kFloat, kInt32};
inline constexpr int kLoopDataLen = 32;

} // namespace torvex::sim
