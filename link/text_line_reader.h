#pragma once
// Cuts the received bytes into text lines (ended by LF, CR LF or CR) and
// decodes each whole line once, however the ticks split it. A line with a
// control byte other than tab (binary bytes) or longer than kMaxLineBytes is
// no text line: it is counted as skipped and never half-decoded. A binary
// frame that starts where a line would start is passed over whole, so the
// line behind it reads as it would without the frame.
// A reader starts (and starts again after reset()) in the middle of the
// stream: the bytes up to the first line end may be the tail of a line begun
// before, and are passed over, so that a cut line never names a channel.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/channel_names.h"
#include "link/text_line.h"

namespace torvex {

class TextLineTarget {
public:
    virtual ~TextLineTarget() = default;
    // One decoded line: its bytes without the terminator, and what it gives.
    virtual void textLine(std::string_view line, const TextColumn& column) = 0;
};

struct TextLineCounts {
    std::uint64_t lines = 0;   // decoded text lines, headers included
    std::uint64_t skipped = 0; // lines with control bytes, or too long
    std::uint64_t frames = 0;  // binary frames passed over at a line's start
};

class TextLineReader {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;

    void feed(const std::uint8_t* bytes, std::size_t count, ChannelNames& names,
              TextLineTarget& target);

    [[nodiscard]] const TextLineCounts& counts() const { return m_counts; }
    // True once, after the first line with more values than channels.
    [[nodiscard]] bool takeDroppedNote();
    // Forgets a line in progress and waits for the next line end (the mode
    // was switched on again, or the port opened).
    void reset();

private:
    void push(std::uint8_t byte);
    void addToLine(std::uint8_t byte);
    void endLine();
    void giveUpFrame();
    [[nodiscard]] bool atLineStart() const { return m_line.empty() && !m_overlong; }

    std::string m_line;
    bool m_synced = false; // a line end was seen since the start
    bool m_overlong = false;
    std::string m_frame; // bytes that may be a binary frame, from its head byte on
    TextLineCounts m_counts;
    bool m_dropped = false;
    bool m_droppedNoted = false;
    TextColumn m_column;
    ChannelNames* m_names = nullptr;
    TextLineTarget* m_target = nullptr;
};

} // namespace torvex
