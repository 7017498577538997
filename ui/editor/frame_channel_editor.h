#pragma once

#include <QWidget>

#include "link/rx_switches.h"
#include "link/shared_state.h"
#include "serial/timer_control.h"

namespace torvex {

class ChannelGroup;
class FrameGroup;
class SwitchLed;
class TextPane;

// The right-hand column of the page " 高级收码": the frame editor above, the
// channel editor below. Edits stay in the controls until a commit stores them
// into the table entry the controls were showing and shows the entry now
// selected. A tab change or a radio click arms the commit on timer 9; a burst
// of changes ends in one commit 100 ms after the last. "保存设置" stores the
// frame editor at once.
class FrameChannelEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 370;
    static constexpr int kColumnHeight = 521;
    static constexpr int kCommitDelayMs = 100;

    FrameChannelEditor(LinkState& state, TimerControl& timers, QWidget* parent = nullptr);

    // kColumnHeight, or what the two groups need with a larger font.
    [[nodiscard]] int neededHeight() const;
    // kColumnWidth, or what the item lists need with a larger font.
    [[nodiscard]] int neededWidth() const;

    // After the settings are loaded: frame tab 1 and channel tab 1 selected and shown.
    void initEditors();
    // The commit, called on timer 9's tick: a one-shot that stores both editors
    // into the entries they were showing and shows the selected ones.
    void iThreadTimers1Timer9();
    // Runs a commit that timer 9 still holds, so that nothing the operator
    // already committed by a tab change or a radio click is lost on close.
    void finishPendingCommit();

    void FrameSetStore(int index);
    void FrameSetShow(int index);
    void ChannelSetStore(int index);
    void ChannelSetShow(int index);

    [[nodiscard]] int editorFrameIndex() const { return EditorFrameIndex; }
    [[nodiscard]] int editorChannelIndex() const { return EditorChannelIndex; }

    // What the receive pipeline and the display refresh read from this page.
    [[nodiscard]] int dataChannel() const; // TabControl_datanum's tab index
    [[nodiscard]] bool sumCheckOn() const;
    [[nodiscard]] bool dataShowOn() const;
    [[nodiscard]] bool fixedFrameTracesOn() const;
    // Fills sumCheck, dataShow, dataShowChannel and fixedFrameTraces.
    void readSwitches(RxSwitches& switches) const;
    [[nodiscard]] TextPane* dataPane() const;
    [[nodiscard]] SwitchLed* sumCheckSwitch() const; // stored in the settings file

    [[nodiscard]] FrameGroup* frameGroup() const { return m_frameGroup; }
    [[nodiscard]] ChannelGroup* channelGroup() const { return m_channelGroup; }

    void TabControl_framenumChange();
    void TabControl_datanumChange();
    void rdg_datafromClick();
    void rdg_dataaddrClick();
    void btn_saveframesetClick();

private:
    void armCommit();

    LinkState& m_state;
    TimerControl& m_timers;
    FrameGroup* m_frameGroup;
    ChannelGroup* m_channelGroup;
    int EditorFrameIndex = 0;
    int EditorChannelIndex = 0;
};

} // namespace torvex
