/*
 * Checks the delayed commit that frame tabs, data tabs and radio entries share. Clicks set the
 * interval of one timer and then enable it, so a burst ends in a single tick. That tick stops the
 * timer, stores the controls into the rows on screen and loads the rows of the selected tabs.
 * finishPendingCommit() does the same work early, when a commit is armed.
 */
#include "tests/ui/editor/editor_fixture.h"

namespace torvex::test {
namespace {

using Call = FakeTimers::Call;
using Op = FakeTimers::Op;
using CommitTest = EditorTest;

TEST_F(CommitTest, EveryArmingSetsTheIntervalFirstSoARunningTimerRestarts) {
    startUp();
    clickFrameTab(1);
    clickEntry(frameChoice(), 2);
    clickEntry(itemChoice(), 2);
    clickDataTab(1);

    const Call interval{Op::Interval, kTimerEditorCommit, 100};
    const Call enable{Op::Enable, kTimerEditorCommit, 1};
    const std::vector<Call> expected{interval, enable, interval, enable,
                                     interval, enable, interval, enable};
    EXPECT_EQ(timers.calls, expected);
}

TEST_F(CommitTest, ABurstOfTabClicksGivesOneCommit) {
    state.frames[8].ItemType[0] = kUint8;
    startUp();
    // Setting the list arms nothing, so the three tab clicks account for the armings counted
    // below.
    itemList(0)->setCurrentIndex(kFloat);
    clickFrameTab(2);
    clickFrameTab(6);
    clickFrameTab(8);
    EXPECT_EQ(armings(), 3);
    EXPECT_EQ(timers.timerInterval(kTimerEditorCommit), 100);

    timers.calls.clear();
    ASSERT_TRUE(fireCommit());
    const std::vector<Call> stop{{Op::Interval, kTimerEditorCommit, 0},
                                 {Op::Enable, kTimerEditorCommit, 0}};
    EXPECT_EQ(timers.calls, stop) << "the one-shot stops itself, interval first";
    EXPECT_FALSE(fireCommit()) << "a second tick is dropped";

    EXPECT_EQ(state.frames[0].ItemType[0], kFloat);
    // Indexes 2 and 6 were clicked past but not loaded, so the edit made on index 0 must not reach
    // them.
    EXPECT_EQ(state.frames[2].ItemType[0], kInt16);
    EXPECT_EQ(state.frames[6].ItemType[0], kInt16);
    EXPECT_EQ(state.frames[8].ItemType[0], kUint8);
    EXPECT_EQ(editor.editorFrameIndex(), 8);
    EXPECT_EQ(itemList(0)->currentIndex(), kUint8);
    EXPECT_EQ(funBox()->text(), "A9");
}

TEST_F(CommitTest, ACommitWithNoChangeInBetweenChangesNothing) {
    state.frames[3].ItemType[2] = kFloat;
    state.frames[3].Shown = false;
    state.channels[5] = {9, 12, 0.25f};
    startUp();
    clickFrameTab(3);
    clickDataTab(5);
    ASSERT_TRUE(fireCommit());
    ASSERT_FALSE(fireCommit());

    const LinkState once = state;
    // Called directly, because the commit above has disabled the timer and a fired tick would be
    // dropped.
    editor.iThreadTimers1Timer9();
    EXPECT_TRUE(sameTables(state, once));
    editor.iThreadTimers1Timer9();
    EXPECT_TRUE(sameTables(state, once));
    EXPECT_EQ(editor.editorFrameIndex(), 3);
    EXPECT_EQ(editor.editorChannelIndex(), 5);
}

TEST_F(CommitTest, APendingCommitCanBeFinishedBeforeTheTablesAreSaved) {
    startUp();
    editor.finishPendingCommit();
    EXPECT_TRUE(timers.calls.empty()) << "nothing pending, nothing done";

    itemList(7)->setCurrentIndex(kUint16);
    // The list change alone arms nothing; the tab click makes a commit pending.
    clickFrameTab(1);
    editor.finishPendingCommit();
    EXPECT_EQ(state.frames[0].ItemType[7], kUint16);
    EXPECT_EQ(editor.editorFrameIndex(), 1);
    EXPECT_FALSE(commitArmed());
}

} // namespace
} // namespace torvex::test
