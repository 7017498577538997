// One display refresh's insertion into a receive pane at full line rate: 2000
// bytes of hex echo (4000 characters, no line breaks) into a pane that is
// already at its 64K-character capacity, so the oldest text must go first.
// The pane is shown offscreen and the insertion's repaint is processed too.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRandomGenerator>

#include "ui/panes/text_pane.h"

namespace {

QString hexEcho(int characters) {
    static const char digits[] = "0123456789ABCDEF";
    QString text(characters, QChar('0'));
    for (int i = 0; i < characters; ++i)
        text[i] = QChar(digits[QRandomGenerator::global()->bounded(16)]);
    return text;
}

void runInsertion(benchmark::State& state, bool withLineBreaks) {
    torvex::TextPane pane(torvex::TextPane::kReceiveCapacity);
    pane.resize(505, 521);
    pane.show();
    QString chunk = hexEcho(4000);
    if (withLineBreaks)
        for (int i = 64; i < chunk.size(); i += 66)
            chunk[i] = QChar('\n');
    while (pane.characterCount() + chunk.size() < torvex::TextPane::kReceiveCapacity)
        pane.insertAtCaret(chunk);
    QApplication::processEvents();
    for (auto _ : state) {
        pane.insertAtCaret(chunk);
        pane.scrollToBottom();
        pane.repaint();
        QApplication::processEvents();
    }
    state.counters["chars_in_pane"] = pane.characterCount();
}

void BM_HexEchoIntoFullPane(benchmark::State& s) { runInsertion(s, false); }
void BM_TracesIntoFullPane(benchmark::State& s) { runInsertion(s, true); }

} // namespace

BENCHMARK(BM_HexEchoIntoFullPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracesIntoFullPane)->Unit(benchmark::kMillisecond);
