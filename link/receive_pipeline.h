#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "link/ansi_codec.h"
#include "link/byte_source.h"
#include "link/rx_sink.h"
#include "link/rx_switches.h"
#include "link/shared_state.h"
#include "link/staging_buffer.h"

namespace torvex {

// The receive tick: takes every byte the port holds as one batch, counts it,
// echoes it, stages it and cuts the staged bytes into frames. It never waits
// for bytes; an incomplete frame waits in the staging buffer for a later tick.
class ReceivePipeline {
public:
    // The most one tick takes from the port; the rest waits for the next tick.
    static constexpr std::int64_t kMaxBatch = 65535;

    ReceivePipeline(LinkState& state, RxSink& sink) : m_state(state), m_sink(sink) {}

    void CommRxProcess(ByteSource& port, const RxSwitches& switches);

    // Feeds one batch as if the port had delivered it (replay, tests, benchmarks).
    void processBatch(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);

    [[nodiscard]] const StagingBuffer& staging() const { return *m_staging; }
    [[nodiscard]] StagingBuffer& staging() { return *m_staging; }

private:
    void echo(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);
    void stageAndScan(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);

    LinkState& m_state;
    RxSink& m_sink;
    std::unique_ptr<StagingBuffer> m_staging = std::make_unique<StagingBuffer>();
    AnsiStreamDecoder m_charEcho;
    std::vector<std::uint8_t> m_batch;
};

} // namespace torvex
