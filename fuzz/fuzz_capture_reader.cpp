// Capture files of any bytes: reading never fails on them, records stay in
// bounds and in time order, every cut of a file keeps the records before the
// cut, and the window's replay source and the replay tool hand out the same
// received bytes and writes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "capture/byte_file.h"
#include "capture/capture_reader.h"
#include "capture/capture_scan.h"
#include "capture/replay_clock.h"
#include "capture/replay_source.h"
#include "tools/replay/replay_input.h"

namespace {

using namespace torvex;
using Bytes = std::vector<std::uint8_t>;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkRecords(const CaptureFile& file, std::size_t fileSize) {
    std::uint64_t lastTime = 0;
    std::uint64_t lastEnd = 0;
    for (const CaptureRecord& r : file.records) {
        check(r.length > 0 && r.length <= kCaptureMaxRecordLength);
        check(r.offset + r.length <= file.bytes.size());
        check(r.fileOffset >= lastEnd);
        lastEnd = r.fileOffset + kCaptureRecordHeadSize + r.length;
        check(lastEnd <= fileSize);
        check(r.timeUs >= lastTime);
        lastTime = r.timeUs;
    }
}

bool sameRecord(const CaptureFile& a, const CaptureRecord& ra, const CaptureFile& b,
                const CaptureRecord& rb) {
    const auto x = a.recordBytes(ra);
    const auto y = b.recordBytes(rb);
    return ra.timeUs == rb.timeUs && ra.direction == rb.direction &&
           ra.fileOffset == rb.fileOffset && std::equal(x.begin(), x.end(), y.begin(), y.end());
}

// What the window's replay hands the receive tick, as fast as it can.
Bytes windowReceived(std::span<const std::uint8_t> bytes, std::size_t piece, std::uint64_t& sent) {
    MemoryByteFile scanned(bytes, piece);
    const CaptureSummary summary = scanCapture(scanned);
    Bytes out;
    if (!summary.whole() && !summary.damagedAfterRecords())
        return out;
    ReplaySource source(std::make_unique<MemoryByteFile>(bytes, piece + 1), summary);
    std::uint8_t batch[65535];
    while (!source.finished()) {
        source.releaseUpTo(ReplayClock::kEverything);
        const auto waiting = source.bytesWaiting();
        const std::size_t n = source.read(batch, sizeof batch);
        check(static_cast<std::int64_t>(n) == std::min<std::int64_t>(waiting, sizeof batch));
        out.insert(out.end(), batch, batch + n);
        sent += source.takeBytesSent();
    }
    check(out.size() == summary.receivedBytes && sent == summary.sentBytes);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::size_t piece = 1 + (size > 0 ? data[size - 1] % 97 : 0);
    MemoryByteFile file(bytes, piece);
    const CaptureFile whole = readCapture(file);
    checkRecords(whole, size);
    check(whole.records.empty() || whole.status == CaptureStatus::Complete ||
          whole.status == CaptureStatus::Cut || whole.status == CaptureStatus::Damaged);

    // Every cut keeps the records that end before it.
    for (const std::size_t cut : {size / 2, size > 0 ? size - 1 : 0, size * 7 / 8}) {
        const CaptureFile part = parseCapture(bytes.first(cut));
        checkRecords(part, cut);
        std::size_t i = 0;
        for (const CaptureRecord& r : whole.records) {
            if (r.fileOffset + kCaptureRecordHeadSize + r.length > cut)
                break;
            check(i < part.records.size() && sameRecord(whole, r, part, part.records[i]));
            ++i;
        }
    }

    // The window's replay and the tool's read hand out the same bytes.
    std::uint64_t windowSent = 0;
    const Bytes window = windowReceived(bytes, piece, windowSent);
    ReplayInput input;
    if (!input.open(std::make_unique<MemoryByteFile>(bytes, piece), "fuzz", 1 + size % 3000,
                    false) &&
        input.isCapture()) {
        Bytes tool;
        std::uint64_t toolSent = 0;
        ReplayTick tick;
        while (input.next(tick)) {
            tool.insert(tool.end(), tick.bytes.begin(), tick.bytes.end());
            for (const RecordedWrite& write : tick.writes)
                toolSent += write.bytes.size();
        }
        if (!input.failure()) {
            check(tool == window);
            check(toolSent == windowSent);
        }
    }
    return 0;
}
