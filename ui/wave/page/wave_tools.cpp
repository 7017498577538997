// The wave page's tools: one line each, in the order of their menu entries.
// A new tool is its own files (a WaveTool, its overlay, its window) and one
// line here.

#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/page/wave_tool.h"

namespace torvex {

void addWaveTools(WaveView& view) {
    new SignalAnalysis(view); // the spectrum (F10) and the step response (F11)
}

} // namespace torvex
