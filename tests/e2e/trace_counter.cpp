/*
 * Pieces together a running trace from snapshots of a text pane. sample() looks for the previous
 * snapshot's ending in the new text and adds what follows to a line carried between calls, which
 * countLine() tallies once a line break arrives. finish() belongs after the last sample, since it
 * counts the unfinished line.
 */
#include "tests/e2e/trace_counter.h"

#include <QPlainTextEdit>

namespace torvex::testing {

int TraceCounter::frames(int fun) const {
    const auto it = m_frames.find(fun);
    return it == m_frames.end() ? 0 : it->second;
}

void TraceCounter::sample() {
    const QString text = m_pane->toPlainText();
    qsizetype from = 0;
    if (!m_tail.isEmpty()) {
        // When the tail is gone, from stays 0 and the whole text counts as new.
        const qsizetype at = text.lastIndexOf(m_tail);
        if (at < 0)
            ++m_lostTracks;
        else
            from = at + m_tail.size();
    }
    m_tail = text.right(kTailChars);
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar::LineFeed || c == QChar::ParagraphSeparator) {
            countLine(m_partialLine);
            m_partialLine.clear();
        } else {
            m_partialLine += c;
        }
    }
}

void TraceCounter::finish() {
    countLine(m_partialLine);
    m_partialLine.clear();
}

void TraceCounter::countLine(const QString& line) {
    m_sumMarks += static_cast<int>(line.count(QStringLiteral("-S-")));
    m_skipMarks += static_cast<int>(line.count(QStringLiteral("-*-")));
    for (qsizetype at = 0; at + 6 <= line.size(); ++at) {
        const bool tokenStart = at == 0 || line[at - 1] == u'-';
        if (!tokenStart || line[at] != u'8' || line[at + 1] != u'8')
            continue;
        bool funOk = false;
        bool lenOk = false;
        // For example, "88A114" gives function 0xA1 and length 20, which adds 24 bytes.
        const int fun = line.mid(at + 2, 2).toInt(&funOk, 16);
        const int len = line.mid(at + 4, 2).toInt(&lenOk, 16);
        if (funOk && lenOk && fun >= 0xA1 && fun <= 0xAF) {
            ++m_frames[fun];
            m_frameBytes += len + 4; // head, function, length, data, sum
        }
    }
}

} // namespace torvex::testing
