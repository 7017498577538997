#pragma once

#include <QWidget>

#include "link/shared_state.h"
#include "serial/timer_control.h"
#include "ui/panes/text_pane.h"

namespace torvex {

class FrameChannelEditor;

// Page " 高级收码": the advanced receive pane and, beside it, the frame and channel editor.
class AdvancedPage : public QWidget {
    Q_OBJECT
public:
    AdvancedPage(LinkState& state, TimerControl& timers, QWidget* parent = nullptr);

    [[nodiscard]] TextPane* rx2() const { return m_rx2; }
    [[nodiscard]] FrameChannelEditor* editor() const { return m_editor; }
    // The page's design height, or what the editor needs with a larger font.
    [[nodiscard]] int neededHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextPane* m_rx2;
    FrameChannelEditor* m_editor;
};

} // namespace torvex
