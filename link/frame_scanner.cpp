#include "link/frame_scanner.h"

#include <cstring>

#include "link/custom_frame_decoder.h"
#include "link/fixed_frame_handlers.h"
#include "link/frames.h"
#include "link/hex_text.h"

namespace torvex {

namespace {

constexpr int kMinScanBytes = 5;

// The data bytes a fixed frame's handler reads; 0 for the other functions. The
// debug frame's num is at b[3], which a scan always has (five bytes at least).
int fixedLayoutLength(const std::uint8_t* b) {
    switch (b[1]) {
    case kFunDebug:
        return b[3] >= kDebugNumberFirst && b[3] <= kDebugNumberLast ? kDebugNumberDataLen
                                                                     : kDebugLedDataLen;
    case kFunRc:
        return kRcDataLen;
    case kFunFlight:
        return kFlightDataLen;
    default:
        return 0;
    }
}

// A fixed frame shorter than its layout would have its missing fields read
// from the bytes behind it, so it starts no frame. A longer one is decoded: a
// newer firmware may append fields.
bool isHeader(const std::uint8_t* b) {
    return b[0] == kFrameHead && b[1] >= kFunFirst && b[1] <= kFunLast && b[2] <= kMaxDataLen &&
           b[2] >= fixedLayoutLength(b);
}

void dispatch(const std::uint8_t* bytes, int p, int k, int len, DecodeContext& ctx) {
    if (k < kCustomFrameCount) {
        if (ctx.state.frames[k].Enabled)
            decodeCustomFrame(bytes, p, k, len, ctx);
        return;
    }
    switch (kFunFirst + k) {
    case kFunDebug:
        handleDebugFrame(bytes, p, ctx);
        break;
    case kFunRc:
        handleRcFrame(bytes, p, ctx);
        break;
    case kFunFlight:
        handleFlightFrame(bytes, p, ctx);
        break;
    default:
        break;  // 0xAB and 0xAC carry no function
    }
}

} // namespace

void scanFrames(StagingBuffer& staging, DecodeContext& ctx) {
    std::uint8_t* bytes = staging.bytes.data();
    const int fill = staging.fill;
    std::string& trace = ctx.state.pending.rx2_text;
    int p = 0;
    while (fill - p >= kMinScanBytes) {
        if (!isHeader(bytes + p)) {
            appendHexByte(trace, bytes[p]);
            trace += "-*-";
            ++p;
            continue;
        }
        const int k = bytes[p + 1] - kFunFirst;
        const int len = bytes[p + 2];
        if (fill - p < len + kFrameOverhead)
            break;  // the frame is still arriving; it waits at the front for the next tick
        const std::uint8_t sum = frameSum(bytes + p, static_cast<std::size_t>(len) + 3);
        if (sum != bytes[p + 3 + len] && ctx.switches.sumCheck) {
            appendHexByte(trace, bytes[p]);
            trace += "-S-\r\n";
            ++p;
            continue;
        }
        dispatch(bytes, p, k, len, ctx);
        p += len + kFrameOverhead;
    }
    if (p > 0) {
        std::memmove(bytes, bytes + p, static_cast<std::size_t>(fill - p));
        staging.fill = fill - p;
    }
}

} // namespace torvex
