/*
 * Places two children at fixed pixel positions: the receive pane spans x 1 to 505 and the editor
 * starts at 509; the page owns both as their Qt parent.
 */
#include "ui/window/advanced_page.h"

#include "ui/editor/frame_channel_editor.h"

namespace torvex {

AdvancedPage::AdvancedPage(LinkState& state, TimerControl& timers, QWidget* parent)
    : QWidget(parent), m_rx2(new TextPane(TextPane::kReceiveCapacity, this)),
      m_editor(new FrameChannelEditor(state, timers, this)) {
    setObjectName("AdvOfficePager12");
    m_rx2->setObjectName("RichEdit_rx2");
    m_rx2->setGeometry(1, 2, 505, 521);
    m_editor->setGeometry(509, 2, FrameChannelEditor::kColumnWidth,
                          FrameChannelEditor::kColumnHeight);
}

} // namespace torvex
