#pragma once
// The custom frame the simulator sends, for the demo settings and for tests:
// FUN 0xA1 (custom frame 1), five items, 14 data bytes, 18 bytes a frame.

#include <array>
#include <cstdint>

#include "link/frames.h"

namespace torvex::sim {

inline constexpr std::uint8_t kDemoFun = 0xA1;
inline constexpr int kDemoFrameIndex = kDemoFun - kFunCustomFirst; // definition 0

// Item 1 Int16  sine, amplitude 1000, 0.5 Hz
// Item 2 Int16  triangle between -1000 and 1000, period 4 s
// Item 3 Uint16 frame counter, +1 a frame, wraps at 65535
// Item 4 Float  sine, amplitude 3.3, 0.2 Hz
// Item 5 Int32  milliseconds since the simulator started
inline constexpr std::array<int, 5> kDemoItemTypes = {kInt16, kInt16, kUint16, kFloat, kInt32};
inline constexpr int kDemoDataLen = 14;

inline constexpr double kDemoSineHz = 0.5;
inline constexpr double kDemoSineAmplitude = 1000;
inline constexpr double kDemoTrianglePeriodS = 4;
inline constexpr double kDemoFloatHz = 0.2;
inline constexpr double kDemoFloatAmplitude = 3.3;

} // namespace torvex::sim
