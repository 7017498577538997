/*
 * Registers each tool with its page; the lambdas put off the virtual calls until the derived
 * object is complete.
 */
#include "ui/wave/page/wave_tool.h"

#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_view.h"

namespace torvex {

WaveTool::WaveTool(WaveView& view) : QObject(&view), m_view(view) {
    view.addTool(this);
    view.menu().addSection([this](QMenu& menu) { addMenuEntries(menu); });
    view.addKeyHandler([this](const QKeyEvent& event) { return key(event); });
}

} // namespace torvex
