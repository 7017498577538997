/*
 * Places a receive pane and, to its right, an editor by hand on each resize; width the editor
 * needs beyond its column comes out of the pane, and page width beyond the design goes to the
 * pane.
 */
#include "ui/window/advanced_page.h"

#include <algorithm>

#include "ui/editor/frame_channel_editor.h"

namespace torvex {

namespace {

constexpr int kDesignHeight = 527;
constexpr int kDesignWidth = 880;

} // namespace

AdvancedPage::AdvancedPage(LinkState& state, TimerControl& timers, QWidget* parent)
    : QWidget(parent), m_rx2(new TextPane(TextPane::kReceiveCapacity, this)),
      m_editor(new FrameChannelEditor(state, timers, this)) {
    setObjectName("AdvOfficePager12");
    m_rx2->setObjectName("RichEdit_rx2");
    resize(width(), kDesignHeight);
}

int AdvancedPage::neededHeight() const {
    // The 6 pixels are those resizeEvent() takes off the page height again, so the editor gets its
    // full need.
    return std::max(kDesignHeight, m_editor->neededHeight() + 6);
}

void AdvancedPage::resizeEvent(QResizeEvent*) {
    // A wider editor takes its room from the pane.
    // A wider page widens the pane.
    const int wider = m_editor->neededWidth() - FrameChannelEditor::kColumnWidth;
    const int room = std::max(0, width() - kDesignWidth);
    // With a page 1000 wide and an editor needing 20 more than its column, room is 120: the pane
    // gets 505 - 20 + 120 = 605 and the editor starts at 609, which keeps the 3 pixel gap.
    m_rx2->setGeometry(1, 2, 505 - wider + room, height() - 6);
    m_editor->setGeometry(509 - wider + room, 2, m_editor->neededWidth(),
                          std::max(FrameChannelEditor::kColumnHeight, height() - 6));
}

} // namespace torvex
