#pragma once
// Handlers of the three frames with a fixed meaning. Each reads its fields at
// fixed offsets from the head byte; the scanner hands over only frames whose
// LEN covers those fields (bytes a longer frame appends are not read).

#include <cstdint>

#include "link/decode_context.h"

namespace torvex {

// 0xAD: num 1 … 6 switches a debug LED, 7 … 12 sets a debug number output.
void handleDebugFrame(const std::uint8_t* staging, int p, DecodeContext& ctx);
// 0xAE: the nine remote-control values.
void handleRcFrame(const std::uint8_t* staging, int p, DecodeContext& ctx);
// 0xAF: sensors, attitude and voltage.
void handleFlightFrame(const std::uint8_t* staging, int p, DecodeContext& ctx);

// The 32-byte trace of RC and flight-status frames: "88AF1C 0001 … 0000 SS\r\n".
void appendFixedFrameTrace(std::string& out, const std::uint8_t* frame);

} // namespace torvex
