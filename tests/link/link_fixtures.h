#pragma once
// Small helpers shared by the link tests: a sink that records what the
// decoders hand out, a port that holds scripted bytes, and a pipeline rig.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "link/byte_source.h"
#include "link/frames.h"
#include "link/receive_pipeline.h"
#include "link/rx_sink.h"
#include "link/shared_state.h"

namespace torvex::test {

using Bytes = std::vector<std::uint8_t>;

// Equality is exact, including for the doubles, so expected values have to be computed the same
// way as the decoder's.
struct Sample {
    int series;
    double x;
    double y;
    bool operator==(const Sample&) const = default;
};

class RecordingSink : public RxSink {
public:
    std::vector<Sample> samples;
    std::vector<std::pair<int, bool>> leds;
    std::vector<std::pair<int, int>> numbers;

    void addSample(int series, double x, double y) override { samples.push_back({series, x, y}); }
    void setDebugLed(int index, bool on) override { leds.emplace_back(index, on); }
    void setDebugNumber(int index, int value) override { numbers.emplace_back(index, value); }
};

class ScriptedPort : public ByteSource {
public:
    bool open = true;
    std::deque<std::uint8_t> waiting;
    std::int64_t reportedOverride = -1;  // a count to report instead of the real one
    std::vector<std::size_t> reads;      // the size of every read that delivered bytes

    void push(const Bytes& bytes) { waiting.insert(waiting.end(), bytes.begin(), bytes.end()); }
    bool isOpen() const override { return open; }
    std::int64_t bytesWaiting() override {
        return reportedOverride >= 0 ? reportedOverride : static_cast<std::int64_t>(waiting.size());
    }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        std::size_t n = 0;
        while (n < count && !waiting.empty()) {
            buffer[n++] = waiting.front();
            waiting.pop_front();
        }
        if (n > 0)
            reads.push_back(n);
        return n;
    }
};

inline Bytes frame(std::uint8_t fun, const Bytes& data) { return buildFrame(fun, data); }

// Joins the parts in order. A part written as {0} is one zero byte, not an empty buffer.
inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A flight-status frame with the given nine sensor words and attitude/voltage words.
inline Bytes flightFrame(std::int16_t roll, std::int16_t pitch, std::int16_t yaw,
                         std::uint16_t voltage, std::int16_t sensorBase = 0) {
    Bytes data;
    // The nine words count up from sensorBase. The cast keeps the bit pattern, so -3 is sent as
    // 0xFFFD.
    for (int i = 0; i < 9; ++i)
        appendBigEndian16(data, static_cast<std::uint16_t>(sensorBase + i));
    appendBigEndian16(data, static_cast<std::uint16_t>(roll));
    appendBigEndian16(data, static_cast<std::uint16_t>(pitch));
    appendBigEndian16(data, static_cast<std::uint16_t>(yaw));
    appendBigEndian16(data, voltage);
    // Thirteen words make 26 bytes; these two bring the data to the 28 (0x1C) that a flight frame
    // needs.
    data.push_back(0);
    data.push_back(0);
    return frame(kFunFlight, data);
}

// Everything a receive test needs, fresh for each test.
struct PipelineRig {
    LinkState state;
    RecordingSink sink;
    // Built from state and sink, so both must stay declared above it: members are initialised in
    // declaration order.
    ReceivePipeline pipeline{state, sink};
    RxSwitches switches;
    ScriptedPort port;

    PipelineRig() {
        switches.advancedReceive = true;
        switches.sumCheck = true;
    }
    // Runs exactly one pass, so bytes beyond the batch limit stay in the port for the next call.
    void feed(const Bytes& bytes) {
        port.push(bytes);
        pipeline.CommRxProcess(port, switches);
    }
    std::string& rx1() { return state.pending.rx1_text; }
    std::string& rx2() { return state.pending.rx2_text; }
    int fill() const { return pipeline.staging().fill; }
};

} // namespace torvex::test
