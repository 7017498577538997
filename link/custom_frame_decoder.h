#pragma once

#include <cstdint>

#include "link/decode_context.h"

namespace torvex {

// Decodes the accepted custom frame of definition k (0 … 9) whose head byte
// is at staging[p]: routes each item to the lowest channel that selects it
// (data-show line and wave sample) and traces its bytes grouped by item.
// An item that starts inside DATA but runs past it takes the bytes that follow.
void decodeCustomFrame(const std::uint8_t* staging, int p, int k, int len, DecodeContext& ctx);

} // namespace torvex
