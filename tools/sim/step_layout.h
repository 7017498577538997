#pragma once
// The custom frame of the step mode (--step): FUN 0xA2 (custom frame 2),
// three items, 12 data bytes, 16 bytes a frame.

#include <array>
#include <cstdint>

#include "link/frames.h"

namespace torvex::sim {

inline constexpr std::uint8_t kStepFun = 0xA2;
inline constexpr int kStepFrameIndex = kStepFun - kFunCustomFirst; // definition 1

// Item 1 Float  setpoint: a square wave between 0 and the step size
// Item 2 Float  response of the chosen system to it
// Item 3 Int32  milliseconds since the simulator started
inline constexpr std::array<int, 3> kStepItemTypes = {kFloat, kFloat, kInt32};
inline constexpr int kStepDataLen = 12;

} // namespace torvex::sim
