#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "link/ansi_codec.h"
#include "link/byte_source.h"
#include "link/rx_sink.h"
#include "link/rx_switches.h"
#include "link/shared_state.h"
#include "link/staging_buffer.h"
#include "link/text_line_reader.h"

namespace torvex {

// The receive tick: takes every byte the port holds, in batches, counts each
// batch, echoes it, stages it and cuts the staged bytes into frames. It never
// waits for bytes; an incomplete frame waits in the staging buffer for a later
// tick.
class ReceivePipeline : private TextLineTarget {
public:
    // The most one batch holds; a tick takes batches until it has taken what
    // the port held when the tick began.
    static constexpr std::int64_t kMaxBatch = 65535;

    // A steady clock in microseconds.
    using Clock = std::function<std::int64_t()>;

    ReceivePipeline(LinkState& state, RxSink& sink) : m_state(state), m_sink(sink) {}

    void CommRxProcess(ByteSource& port, const RxSwitches& switches);

    // Once a tick has worked this long on its batches it leaves the rest
    // waiting in the port for the next tick, so a machine the line outruns
    // still gets to draw and to answer the operator. No budget (the default):
    // a tick takes everything.
    void setTickBudget(Clock clock, std::int64_t budgetUs) {
        m_clock = std::move(clock);
        m_budgetUs = budgetUs;
    }
    // The hex echo of one tick is built only as far as a pane of this many
    // characters keeps it (the newest characters); 0: all of it.
    void setEchoKeep(std::size_t characters) { m_echoKeep = characters; }

    // Feeds one batch as if the port had delivered it (replay, tests, benchmarks).
    void processBatch(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);

    [[nodiscard]] const StagingBuffer& staging() const { return *m_staging; }
    [[nodiscard]] StagingBuffer& staging() { return *m_staging; }
    // The text lines read beside the frames while the switch for them is on.
    [[nodiscard]] TextLineReader& textLines() { return m_textLines; }
    [[nodiscard]] const TextLineReader& textLines() const { return m_textLines; }
    // The column of the first line since the last call that named a channel,
    // so the curves can carry the new name from that column on.
    [[nodiscard]] std::optional<std::int32_t> takeNamedAt() { return std::exchange(m_namedAt, {}); }

private:
    void echo(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);
    void echoHex(const std::uint8_t* batch, std::size_t count);
    [[nodiscard]] bool outOfTime(std::int64_t startUs) const;
    void stageAndScan(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);
    void readTextLines(const std::uint8_t* batch, std::size_t count, const RxSwitches& switches);
    void textLine(std::string_view line, const TextColumn& column) override;

    LinkState& m_state;
    RxSink& m_sink;
    std::unique_ptr<StagingBuffer> m_staging = std::make_unique<StagingBuffer>();
    AnsiStreamDecoder m_charEcho;
    std::vector<std::uint8_t> m_batch;
    Clock m_clock;
    std::int64_t m_budgetUs = 0;
    std::size_t m_echoKeep = 0;
    // The echo text from this offset on is hex, as long as it still has the
    // length the last echo left it with (the display refresh empties it).
    std::size_t m_hexFrom = 0;
    std::size_t m_echoEnd = 0;
    TextLineReader m_textLines;
    bool m_textLinesOn = false;
    bool m_portWasOpen = false;
    std::optional<std::int32_t> m_namedAt;
    const RxSwitches* m_lineSwitches = nullptr; // the switches of the batch being read
};

} // namespace torvex
