/*
 * Walks the DATA of one accepted custom frame with a cursor that the item types of its definition
 * move forward. Each item can feed the data pane, the wave and the hex trace, each behind its own
 * switches. The texts gather in the shared pending state, while samples go straight to the sink.
 */
#include "link/custom_frame_decoder.h"

#include <string>

#include "link/float_text.h"
#include "link/hex_text.h"

namespace torvex {

namespace {

// The lowest channel that takes item `item` of frame `k`, or -1.
int channelFor(const Channels& channels, int k, int item) {
    // When two channels select the same item, the lower one wins and the other gets nothing from
    // this frame.
    for (int c = 0; c < kChannelCount; ++c)
        if (channels[c].SourceFrame == k && channels[c].SourceItem == item)
            return c;
    return -1;
}

void appendValueText(std::string& out, int type, const std::uint8_t* p) {
    switch (type) {
    case kUint8:
        out += std::to_string(p[0]);
        break;
    case kInt16:
        out += std::to_string(readI16(p));
        break;
    case kUint16:
        out += std::to_string(readU16(p));
        break;
    case kInt32:
        out += std::to_string(readI32(p));
        break;
    case kFloat:
        out += FloatText(static_cast<double>(readF32(p)));
        break;
    default:
        break;
    }
}

} // namespace

void decodeCustomFrame(const std::uint8_t* staging, int p, int k, int len, DecodeContext& ctx) {
    const FrameDef& def = ctx.state.frames[k];
    PendingText& text = ctx.state.pending;
    const RxSwitches& sw = ctx.switches;
    const bool traced = sw.frameTraces && def.Shown;
    const bool dataShow = sw.advancedPageShown && sw.dataShow;
    // Read once, so all samples of this frame share one column; the cursor moves on at the end
    // only if something was sampled.
    const int x = ctx.state.wave.next_x;

    if (traced) {
        appendHexBytes(text.frame_text, staging + p, 3);
        text.frame_text.push_back(' ');
    }

    bool sampled = false;
    // With p = 0 and len = 4, DATA is at 3 … 6 and dataEnd is 7, the index of SUM.
    const int dataEnd = p + 3 + len;  // one past the last DATA byte
    int q = p + 3;
    for (int item = 0; q < dataEnd && item < kItemsPerFrame; ++item) {
        const int type = def.ItemType[static_cast<std::size_t>(item)];
        const int width = itemWidth(type);
        if (width == 0)
            continue;  // an empty slot takes no bytes
        const std::uint8_t* bytes = staging + q;
        const int c = channelFor(ctx.state.channels, k, item);
        if (c >= 0) {
            // The data pane shows the raw value; Scale applies to the wave sample only.
            if (dataShow && sw.dataShowChannel == c) {
                appendValueText(text.datashow_text, type, bytes);
                text.datashow_text += "\r\n";
            }
            if (sw.waveShow) {
                const double scale = static_cast<double>(ctx.state.channels[c].Scale);
                ctx.sink.addSample(c + 1, x, itemValue(type, bytes) * scale);
                sampled = true;
            }
        }
        if (traced) {
            appendHexBytes(text.frame_text, bytes, static_cast<std::size_t>(width));
            text.frame_text.push_back(' ');
        }
        q += width;
    }

    if (traced) {
        appendHexByte(text.frame_text, staging[dataEnd]);
        text.frame_text += "\r\n";
    }
    if (!text.frame_text.empty()) {
        text.rx2_text += text.frame_text;
        text.frame_text.clear();
    }
    if (sampled)
        ++ctx.state.wave.next_x;
}

} // namespace torvex
