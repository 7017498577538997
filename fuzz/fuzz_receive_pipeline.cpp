// Random batches through the whole receive pipeline with random switches and
// tables. The checks: nothing reads outside the staging array (the sanitizers
// see that), fill stays below its limit after every tick, and every byte fed
// is counted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/receive_pipeline.h"

namespace {

using namespace torvex;

// Deals out the fuzz data from front to back. Past the end, byte() yields 0, so a short input
// still fills the tables.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::size_t left() const { return m_size - m_pos; }
    // Does not check the length: n must not exceed left(), or m_pos passes m_size and left() wraps
    // around.
    const std::uint8_t* take(std::size_t n) {
        const std::uint8_t* at = m_data + m_pos;
        m_pos += n;
        return at;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A source that is always open and serves one batch straight from the fuzz data, without owning
// it.
class Port final : public ByteSource {
public:
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    bool isOpen() const override { return true; }
    std::int64_t bytesWaiting() override { return static_cast<std::int64_t>(count); }
    std::size_t read(std::uint8_t* buffer, std::size_t n) override {
        // Hands out the smaller of the request and the rest, then moves on, so a drained port
        // returns 0.
        const std::size_t k = n < count ? n : count;
        for (std::size_t i = 0; i < k; ++i)
            buffer[i] = bytes[i];
        bytes += k;
        count -= k;
        return k;
    }
};

RxSwitches switchesFrom(std::uint16_t bits, int channel) {
    RxSwitches s;
    s.basicEcho = bits & 1;
    s.charMode = bits & 2;
    // Either of two bits is enough, so three of their four combinations switch it on.
    s.advancedReceive = (bits & 4) || (bits & 0x800);  // mostly on: that is where the work is
    s.sumCheck = bits & 8;
    s.frameTraces = bits & 16;
    s.dataShow = bits & 32;
    s.advancedPageShown = bits & 64;
    s.waveShow = bits & 128;
    s.flightWaveShow = bits & 256;
    s.fixedFrameTraces = bits & 512;
    // The remainder keeps any channel byte within 0 to kChannelCount - 1.
    s.dataShowChannel = channel % kChannelCount;
    return s;
}

} // namespace

// The input first fills the frame and channel tables, then drives ticks until it runs out. State
// and pipeline live through all ticks, so what one batch leaves behind meets the next batch under
// other switches.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    LinkState state;
    NullSink sink;
    ReceivePipeline pipeline(state, sink);

    for (int k = 0; k < kCustomFrameCount; ++k) {
        const std::uint8_t flags = in.byte();
        state.frames[k].Enabled = flags & 1;
        state.frames[k].Shown = flags & 2;
        // With flag 4 each type is drawn from -1 to 5 and costs one input byte; otherwise the
        // types cycle through five values from kUint8 and cost none.
        for (int i = 0; i < kItemsPerFrame; ++i)
            state.frames[k].ItemType[static_cast<std::size_t>(i)] = (flags & 4) ? in.byte() % 7 - 1
                                                                                : kUint8 + (i % 5);
    }
    for (int c = 0; c < kChannelCount; ++c) {
        // Subtracting 1 lets -1 occur: frames range from -1 to 10 and items from -1 to 30. A zero
        // byte, as an exhausted input gives, yields -1.
        state.channels[c].SourceFrame = in.byte() % 12 - 1;
        state.channels[c].SourceItem = in.byte() % 32 - 1;
    }

    std::int64_t fed = 0;
    Port port;
    // Each pass takes at least one byte, so the loop ends.
    while (in.left() > 0) {
        const std::uint16_t bits = static_cast<std::uint16_t>(in.byte() << 8 | in.byte());
        const RxSwitches switches = switchesFrom(bits, in.byte());
        // Two bytes give a batch of 0 to 4590 bytes (255 * 17 + 255).
        std::size_t n = static_cast<std::size_t>(in.byte()) * 17 + in.byte();
        // Keeps take() within the data. If the header used up the input, the tick runs with an
        // empty batch.
        if (n > in.left())
            n = in.left();
        port.bytes = in.take(n);
        port.count = n;
        pipeline.CommRxProcess(port, switches);
        fed += static_cast<std::int64_t>(n);
        if (pipeline.staging().fill < 0 || pipeline.staging().fill >= StagingBuffer::kLimit)
            std::abort();
        // Compared after each tick, so one call must count its whole batch, whatever the switches
        // are.
        if (state.counters.rx != fed)
            std::abort();
        state.pending = PendingText{};  // what a refresh would do; keeps memory flat
    }
    return 0;
}
