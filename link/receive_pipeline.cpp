#include "link/receive_pipeline.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "link/decode_context.h"
#include "link/frame_scanner.h"
#include "link/hex_text.h"

namespace torvex {

void ReceivePipeline::CommRxProcess(ByteSource& port, const RxSwitches& switches) {
    if (!port.isOpen())
        return;
    const std::int64_t waiting = port.bytesWaiting();
    if (waiting <= 0)
        return;
    const auto wanted = static_cast<std::size_t>(std::min(waiting, kMaxBatch));
    m_batch.resize(wanted);
    // Only the bytes the port really delivered make the batch.
    const std::size_t got = std::min(port.read(m_batch.data(), wanted), wanted);
    if (got == 0)
        return;
    processBatch(m_batch.data(), got, switches);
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
}

void ReceivePipeline::echo(const std::uint8_t* batch, std::size_t count,
                           const RxSwitches& switches) {
    std::string& out = m_state.pending.rx1_text;
    if (switches.charMode) {
        // One stream decoder for the whole run, so a two-byte character split
        // between two batches still shows whole.
        out += m_charEcho.complete(
            std::string_view(reinterpret_cast<const char*>(batch), count));
    } else {
        out += m_charEcho.flush();
        appendHexBytes(out, batch, count);
    }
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

} // namespace torvex
