#pragma once
// Counts the frame traces that pass through a receive pane, however little
// of them the pane keeps. Sampled after every tick: what follows the text
// the pane ended with at the last sample is new.

#include <QString>
#include <map>

class QPlainTextEdit;

namespace torvex::testing {

class TraceCounter {
public:
    explicit TraceCounter(const QPlainTextEdit* pane) : m_pane(pane) {}

    // Reads what the pane gained since the last call.
    void sample();
    // Counts a last line that has no line break yet.
    void finish();

    // Traces of frames with this function byte: "88" FUN LEN at the start of
    // a line or right after a "-*-" mark.
    [[nodiscard]] int frames(int fun) const;
    // Bytes of the traced frames, from the length byte of each trace.
    [[nodiscard]] long long frameBytes() const { return m_frameBytes; }
    [[nodiscard]] int sumMarks() const { return m_sumMarks; }   // "-S-"
    [[nodiscard]] int skipMarks() const { return m_skipMarks; } // "-*-"
    // Samples where the last tail was gone: more came than the pane holds.
    [[nodiscard]] int lostTracks() const { return m_lostTracks; }

private:
    void countLine(const QString& line);

    static constexpr int kTailChars = 400;

    const QPlainTextEdit* m_pane;
    QString m_tail;
    QString m_partialLine;
    std::map<int, int> m_frames;
    long long m_frameBytes = 0;
    int m_sumMarks = 0;
    int m_skipMarks = 0;
    int m_lostTracks = 0;
};

} // namespace torvex::testing
