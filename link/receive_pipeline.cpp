#include "link/receive_pipeline.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "link/decode_context.h"
#include "link/frame_scanner.h"
#include "link/hex_text.h"

namespace torvex {

void ReceivePipeline::CommRxProcess(ByteSource& port, const RxSwitches& switches) {
    if (!port.isOpen()) {
        m_portWasOpen = false;
        return;
    }
    // What a port that just opened delivers first may be the end of a line.
    if (!m_portWasOpen) {
        m_portWasOpen = true;
        m_textLines.reset();
    }
    // What the port holds now is this tick's; bytes that arrive while it
    // works wait for the next one, so a busy line cannot hold the tick.
    std::int64_t left = port.bytesWaiting();
    const std::int64_t startUs = m_clock ? m_clock() : 0;
    while (left > 0) {
        const auto wanted = static_cast<std::size_t>(std::min(left, kMaxBatch));
        m_batch.resize(wanted);
        // Only the bytes the port really delivered make the batch.
        const std::size_t got = std::min(port.read(m_batch.data(), wanted), wanted);
        if (got == 0)
            return;
        processBatch(m_batch.data(), got, switches);
        left -= static_cast<std::int64_t>(got);
        if (outOfTime(startUs))
            return;
    }
}

bool ReceivePipeline::outOfTime(std::int64_t startUs) const {
    return m_clock && m_clock() - startUs >= m_budgetUs;
}

void ReceivePipeline::processBatch(const std::uint8_t* batch, std::size_t count,
                                   const RxSwitches& switches) {
    if (count == 0)
        return;
    LinkCounters& counters = m_state.counters;
    counters.rx = static_cast<std::int32_t>(static_cast<std::uint32_t>(counters.rx) +
                                            static_cast<std::uint32_t>(count));
    counters.temp = static_cast<std::int32_t>(count);
    if (switches.basicEcho)
        echo(batch, count, switches);
    if (switches.advancedReceive)
        stageAndScan(batch, count, switches);
    readTextLines(batch, count, switches);
}

void ReceivePipeline::echo(const std::uint8_t* batch, std::size_t count,
                           const RxSwitches& switches) {
    std::string& out = m_state.pending.rx1_text;
    if (switches.charMode) {
        // One stream decoder for the whole run, so a two-byte character split
        // between two batches still shows whole.
        out += m_charEcho.complete(std::string_view(reinterpret_cast<const char*>(batch), count));
    } else {
        out += m_charEcho.flush();
        echoHex(batch, count);
    }
}

void ReceivePipeline::echoHex(const std::uint8_t* batch, std::size_t count) {
    std::string& out = m_state.pending.rx1_text;
    if (out.size() != m_echoEnd || out.size() < m_hexFrom)
        m_hexFrom = out.size(); // emptied since, or written by another hand
    if (m_echoKeep > 0 && 2 * count >= m_echoKeep) {
        // This batch alone fills the pane: what came before and the front of
        // the batch would be cut off there at once.
        const std::size_t shown = (m_echoKeep + 1) / 2;
        out.clear();
        m_hexFrom = 0;
        batch += count - shown;
        count = shown;
    }
    appendHexBytes(out, batch, count);
    if (m_echoKeep > 0 && out.size() - m_hexFrom > m_echoKeep) {
        out.erase(0, out.size() - m_echoKeep);
        m_hexFrom = 0;
    }
    m_echoEnd = out.size();
}

void ReceivePipeline::stageAndScan(const std::uint8_t* batch, std::size_t count,
                                   const RxSwitches& switches) {
    DecodeContext ctx{m_state, switches, m_sink};
    // A batch larger than the room left is staged and scanned in pieces, so no
    // byte is ever dropped: after a scan at most one unfinished frame (54 bytes)
    // stays, which leaves room for the next piece.
    while (count > 0) {
        const std::size_t room =
            static_cast<std::size_t>(std::max(0, StagingBuffer::kLimit - 1 - m_staging->fill));
        const std::size_t piece = std::min(count, room);
        std::memcpy(m_staging->bytes.data() + m_staging->fill, batch, piece);
        m_staging->fill += static_cast<int>(piece);
        scanFrames(*m_staging, ctx);
        batch += piece;
        count -= piece;
    }
}

// After the frames of the same batch, from the same bytes: within one tick
// the frames' columns come first, then the lines'.
void ReceivePipeline::readTextLines(const std::uint8_t* batch, std::size_t count,
                                    const RxSwitches& switches) {
    // A line half received when the mode was switched off is not finished
    // by the bytes after it is switched on again.
    if (switches.textLines != m_textLinesOn) {
        m_textLinesOn = switches.textLines;
        m_textLines.reset();
    }
    if (!switches.textLines)
        return;
    m_lineSwitches = &switches;
    m_textLines.feed(batch, count, m_state.channelNames, *this);
    m_lineSwitches = nullptr;
}

// A line goes where a custom frame's values go: the data pane (the whole
// line, while it shows), and one column of wave samples, scaled as the
// channel's frame values are.
void ReceivePipeline::textLine(std::string_view line, const TextColumn& column) {
    const RxSwitches& switches = *m_lineSwitches;
    if (column.named && !m_namedAt)
        m_namedAt = m_state.wave.next_x;
    if (switches.dataShow && switches.advancedPageShown) {
        std::string& out = m_state.pending.datashow_text;
        out += line;
        out += "\r\n";
    }
    if (!switches.waveShow || column.given.none())
        return;
    const double x = m_state.wave.next_x;
    for (int c = 0; c < kChannelCount; ++c) {
        if (column.given.test(static_cast<std::size_t>(c)))
            m_sink.addSample(c + 1, x,
                             column.values[static_cast<std::size_t>(c)] *
                                 static_cast<double>(m_state.channels[c].Scale));
    }
    ++m_state.wave.next_x;
}

} // namespace torvex
