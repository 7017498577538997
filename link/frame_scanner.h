#pragma once

#include "link/decode_context.h"
#include "link/staging_buffer.h"

namespace torvex {

// Walks the staged bytes, hands every accepted frame to its handler, traces
// noise ("XX-*-") and bad sums ("88-S-\r\n"), and moves what it could not
// finish (fewer than five bytes, or a frame still arriving) to the front.
void scanFrames(StagingBuffer& staging, DecodeContext& ctx);

} // namespace torvex
