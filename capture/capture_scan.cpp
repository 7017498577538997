/*
 * Runs a reader once over the whole capture and keeps only tallies, so the length, byte counts and
 * end state are known without holding the records.
 */
#include "capture/capture_scan.h"

namespace torvex {

CaptureSummary scanCapture(ByteFile& file,
                           const std::function<bool(std::uint64_t bytesRead)>& progress) {
    CaptureSummary summary;
    CaptureReader reader(file);
    reader.setProgress(progress);
    RecordView record;
    while (reader.next(record)) {
        ++summary.records;
        (record.direction == Direction::Received ? summary.receivedBytes : summary.sentBytes) +=
            record.bytes.size();
        summary.lastTimeUs = record.timeUs;
    }
    // Taken after the loop, because next() answering false does not say why the records ended.
    summary.status = reader.status();
    summary.header = reader.header();
    summary.problemOffset = reader.problemOffset();
    summary.systemError = reader.systemError();
    summary.cancelled = reader.cancelled();
    return summary;
}

} // namespace torvex
