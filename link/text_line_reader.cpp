/*
 * Sorts a received byte stream, one byte at a time, into printed lines and binary frames. feed()
 * passes each byte to push(), which waits for a first line end and then adds the byte to a held
 * frame candidate or to the growing line. endLine() decodes a finished line and hands it to the
 * target, while giveUpFrame() turns a failed candidate back into line bytes. Both buffers live
 * across calls, so a line or frame may be split anywhere between two feeds.
 */
#include "link/text_line_reader.h"

#include <algorithm>

#include "link/frames.h"

namespace torvex {

namespace {

bool isControl(char c) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as controls.
    return static_cast<unsigned char>(c) < 0x20 && c != '\t';
}

} // namespace

void TextLineReader::feed(const std::uint8_t* bytes, std::size_t count, ChannelNames& names,
                          TextLineTarget& target) {
    // endLine() uses these pointers, so push() may only run inside feed().
    m_names = &names;
    m_target = &target;
    for (std::size_t i = 0; i < count; ++i)
        push(bytes[i]);
    m_names = nullptr;
    m_target = nullptr;
}

bool TextLineReader::takeDroppedNote() {
    if (!m_dropped || m_droppedNoted)
        return false;
    m_droppedNoted = true;
    return true;
}

void TextLineReader::reset() {
    m_synced = false;
    m_line.clear();
    m_overlong = false;
    m_frame.clear();
}

void TextLineReader::push(std::uint8_t byte) {
    if (!m_synced) {
        m_synced = byte == '\n' || byte == '\r';
        return;
    }
    if (!m_frame.empty()) {
        m_frame.push_back(static_cast<char>(byte));
        const auto* b = reinterpret_cast<const std::uint8_t*>(m_frame.data());
        const std::size_t have = m_frame.size();
        if ((have == 2 && (b[1] < kFunFirst || b[1] > kFunLast)) ||
            (have == 3 && b[2] > kMaxDataLen)) {
            giveUpFrame();
        } else if (have >= 3 && have == static_cast<std::size_t>(b[2]) + kFrameOverhead) {
            if (frameSum(b, have - 1) == b[have - 1]) {
                ++m_counts.frames;
                m_frame.clear();
            } else {
                giveUpFrame();
            }
        }
        return;
    }
    if (byte == '\n' || byte == '\r') {
        endLine();
        return;
    }
    if (byte == kFrameHead && atLineStart()) {
        m_frame.push_back(static_cast<char>(byte));
        return;
    }
    addToLine(byte);
}

// The held bytes were no frame: they are line bytes after all, and behind
// the head byte another frame may start after a line break.
void TextLineReader::giveUpFrame() {
    const std::string held = std::move(m_frame);
    m_frame.clear();
    // Straight to the line: push() would take the head byte for a frame start again and recurse
    // without end.
    addToLine(static_cast<std::uint8_t>(held[0]));
    for (std::size_t i = 1; i < held.size(); ++i)
        push(static_cast<std::uint8_t>(held[i]));
}

void TextLineReader::addToLine(std::uint8_t byte) {
    if (m_overlong)
        return;
    if (m_line.size() == kMaxLineBytes) {
        // The flag also keeps atLineStart() false while m_line is empty.
        m_overlong = true;
        m_line.clear();
        return;
    }
    m_line.push_back(static_cast<char>(byte));
}

void TextLineReader::endLine() {
    // The LF of a CR LF pair finds an empty line here and counts as nothing.
    if (m_overlong) {
        ++m_counts.skipped;
    } else if (!m_line.empty()) {
        if (std::any_of(m_line.begin(), m_line.end(), isControl)) {
            ++m_counts.skipped;
        } else {
            decodeTextLine(m_line, *m_names, m_column);
            // A line of blanks only is no line.
            if (m_column.header || m_column.given.any() || m_column.dropped) {
                ++m_counts.lines;
                m_dropped = m_dropped || m_column.dropped;
                m_target->textLine(m_line, m_column);
            }
        }
    }
    m_line.clear();
    m_overlong = false;
}

} // namespace torvex
