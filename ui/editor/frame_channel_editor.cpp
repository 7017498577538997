/*
 * Carries edits between the controls and the frame and channel tables in LinkState.
 * EditorFrameIndex and EditorChannelIndex name the entries whose values the controls hold, and
 * they may lag behind the selected tabs while a commit is pending. Handlers for tabs and radio
 * groups only arm the timer; the commit then stores under the old indices, moves them to the
 * selected tabs and shows the new entries. initEditors() has to run before the first commit, or
 * the controls' initial contents would be written over the loaded entries.
 */
#include "ui/editor/frame_channel_editor.h"

#include <QVBoxLayout>

#include <algorithm>

#include "ui/widgets/font_growth.h"

#include "ui/editor/channel_group.h"
#include "ui/editor/frame_group.h"
#include "ui/editor/radio_group.h"
#include "ui/editor/two_row_tab_control.h"
#include "ui/panes/text_pane.h"
#include "ui/widgets/switch_led.h"

namespace torvex {

namespace {

// Index 0 is the first entry and the count itself is already outside; -1, which a tab bar gives
// for no selection, is refused too.
bool isFrameIndex(int index) {
    return index >= 0 && index < kCustomFrameCount;
}
bool isChannelIndex(int index) {
    return index >= 0 && index < kChannelCount;
}

} // namespace

FrameChannelEditor::FrameChannelEditor(LinkState& state, TimerControl& timers, QWidget* parent)
    : QWidget(parent), m_state(state), m_timers(timers), m_frameGroup(new FrameGroup(this)),
      m_channelGroup(new ChannelGroup(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_frameGroup);
    column->addWidget(m_channelGroup, 1);
    // This has to follow the adding of both groups, because neededHeight() asks the layout for its
    // minimum size.
    setFixedSize(neededWidth(), neededHeight());

    connect(m_frameGroup, &FrameGroup::tabChanged, this,
            &FrameChannelEditor::TabControl_framenumChange);
    connect(m_frameGroup, &FrameGroup::saveClicked, this,
            &FrameChannelEditor::btn_saveframesetClick);
    connect(m_channelGroup->tabs(), &TwoRowTabControl::changed, this,
            &FrameChannelEditor::TabControl_datanumChange);
    connect(m_channelGroup->frameChoice(), &RadioGroup::clicked, this,
            &FrameChannelEditor::rdg_datafromClick);
    connect(m_channelGroup->itemChoice(), &RadioGroup::clicked, this,
            &FrameChannelEditor::rdg_dataaddrClick);
}

int FrameChannelEditor::neededHeight() const {
    return grownHeight(kColumnHeight, layout()->minimumSize().height(), font());
}

int FrameChannelEditor::neededWidth() const {
    // The growth is never negative, so the column keeps at least 370 pixels; a growth of 24 makes
    // it 394.
    return kColumnWidth + m_frameGroup->widthGrowth();
}

void FrameChannelEditor::initEditors() {
    // Entries are shown here without a store first: the controls hold nothing from the tables yet,
    // and a store would overwrite entry 0.
    m_frameGroup->setTabIndex(0);
    FrameSetShow(0);
    EditorFrameIndex = 0;
    m_channelGroup->tabs()->setTabIndex(0);
    EditorChannelIndex = 0;
    ChannelSetShow(0);
}

void FrameChannelEditor::iThreadTimers1Timer9() {
    // One arming, one commit: the timer stops before the work.
    m_timers.setTimerInterval(kTimerEditorCommit, 0);
    m_timers.setTimerEnabled(kTimerEditorCommit, false);

    // The store has to come before the index moves. Going from tab 1 to tab 3 writes the controls
    // to frames[0], sets the index to 2 and shows frames[2]; in another order the old values would
    // land in the new entry.
    FrameSetStore(EditorFrameIndex);
    EditorFrameIndex = m_frameGroup->tabIndex();
    FrameSetShow(EditorFrameIndex);

    // Both editors are committed whichever one armed the timer, so a click on a channel's radio
    // group also stores the frame edits made so far.
    ChannelSetStore(EditorChannelIndex);
    EditorChannelIndex = m_channelGroup->tabs()->tabIndex();
    ChannelSetShow(EditorChannelIndex);
}

void FrameChannelEditor::finishPendingCommit() {
    // The direct call also disarms the timer, so the same commit does not run again. With nothing
    // armed, frame edits not yet stored stay only in the controls.
    if (m_timers.timerEnabled(kTimerEditorCommit))
        iThreadTimers1Timer9();
}

void FrameChannelEditor::FrameSetStore(int index) {
    // An index outside the table makes the call do nothing, here and in the three functions below.
    if (isFrameIndex(index))
        m_frameGroup->storeEntry(m_state.frames[index]);
}

void FrameChannelEditor::FrameSetShow(int index) {
    if (isFrameIndex(index))
        m_frameGroup->showEntry(m_state.frames[index], index);
}

void FrameChannelEditor::ChannelSetStore(int index) {
    if (isChannelIndex(index))
        m_channelGroup->storeEntry(m_state.channels[index]);
}

void FrameChannelEditor::ChannelSetShow(int index) {
    if (isChannelIndex(index))
        m_channelGroup->showEntry(m_state.channels[index]);
}

int FrameChannelEditor::dataChannel() const {
    // This is the tab selected now, not EditorChannelIndex, so readers follow a tab change at once
    // while the editor waits for its commit.
    return m_channelGroup->tabs()->tabIndex();
}

bool FrameChannelEditor::sumCheckOn() const {
    return m_channelGroup->sumCheckSwitch()->isActive();
}

bool FrameChannelEditor::dataShowOn() const {
    return m_channelGroup->dataShowSwitch()->isActive();
}

bool FrameChannelEditor::fixedFrameTracesOn() const {
    return m_channelGroup->fixedFrameShowSwitch()->isActive();
}

void FrameChannelEditor::readSwitches(RxSwitches& switches) const {
    switches.sumCheck = sumCheckOn();
    switches.dataShow = dataShowOn();
    switches.dataShowChannel = dataChannel();
    switches.fixedFrameTraces = fixedFrameTracesOn();
}

TextPane* FrameChannelEditor::dataPane() const {
    return m_channelGroup->dataPane();
}

SwitchLed* FrameChannelEditor::sumCheckSwitch() const {
    return m_channelGroup->sumCheckSwitch();
}

void FrameChannelEditor::TabControl_framenumChange() {
    armCommit();
}

void FrameChannelEditor::TabControl_datanumChange() {
    armCommit();
    // The pane lists one channel's values; the old channel's go at once.
    m_channelGroup->dataPane()->clear();
}

void FrameChannelEditor::rdg_datafromClick() {
    armCommit();
}

void FrameChannelEditor::rdg_dataaddrClick() {
    armCommit();
}

// A pending commit stays armed: it stores the same entry once more and then moves on to the
// selected tab.
void FrameChannelEditor::btn_saveframesetClick() {
    // The controls hold the definition they were last showing. Until the
    // commit of a pending tab change has run that is not the tab now
    // selected, so the store goes to the entry the values belong to.
    FrameSetStore(EditorFrameIndex);
}

// Clicks at 0, 40 and 80 ms lead to one commit at about 180 ms, since each one starts the 100 ms
// afresh.
void FrameChannelEditor::armCommit() {
    // Setting the interval of a running timer restarts its period.
    m_timers.setTimerInterval(kTimerEditorCommit, kCommitDelayMs);
    m_timers.setTimerEnabled(kTimerEditorCommit, true);
}

} // namespace torvex
