/*
 * Drives the channel half of the editor with mouse clicks and checks what reaches the tables. A
 * click on another radio entry or data tab arms the commit timer, and fireCommit() then delivers
 * the tick that stores the controls into the channel on screen and shows the one whose tab is
 * selected. Tests therefore look at the tables before and after the tick. Where no click has armed
 * the timer, they call the tick handler directly.
 */
#include "tests/ui/editor/editor_fixture.h"

namespace torvex::test {
namespace {

using ChannelEditorTest = EditorTest;

TEST_F(ChannelEditorTest, RadioClickCommitsTheChannelAndTheFrameEditorToo) {
    startUp();
    QTest::mouseClick(enabledBox(), Qt::LeftButton);
    itemList(1)->setCurrentIndex(kFloat);

    clickEntry(frameChoice(), 3);
    EXPECT_TRUE(commitArmed());
    EXPECT_EQ(state.channels[0].SourceFrame, 0) << "stored only by the commit";
    ASSERT_TRUE(fireCommit());

    EXPECT_EQ(state.channels[0].SourceFrame, 3);
    EXPECT_TRUE(state.frames[0].Enabled);
    EXPECT_EQ(state.frames[0].ItemType[1], kFloat);

    clickEntry(itemChoice(), 26);
    EXPECT_TRUE(commitArmed());
    ASSERT_TRUE(fireCommit());
    EXPECT_EQ(state.channels[0].SourceItem, 26);
    EXPECT_EQ(checkedEntry(frameChoice()), 3);
    EXPECT_EQ(checkedEntry(itemChoice()), 26);
}

TEST_F(ChannelEditorTest, MappingsOutOfRangeShowTheNearestEntryAndStoreItBack) {
    struct Case {
        int frame, item;           // in the table
        int shownFrame, shownItem; // checked entry, −1 for none
    };
    // Values above the last entry clamp to it: with 10 frames and 30 items, 12 shows 9 and 45
    // shows 29. Negative ones leave no entry checked and read −1. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {12, 45, 9, 29},
        {10, 30, 9, 29},
        {9, 29, 9, 29},
        {0, 0, 0, 0},
        {-3, -1, -1, -1},
        {4, -7, 4, -1},
        {-2147483647 - 1, 2147483647, -1, 29},
    };
    for (const Case& c : cases) {
        state.channels[0].SourceFrame = c.frame;
        state.channels[0].SourceItem = c.item;
        startUp();
        SCOPED_TRACE(testing::Message() << "table " << c.frame << ", " << c.item);
        EXPECT_EQ(checkedEntry(frameChoice()), c.shownFrame);
        EXPECT_EQ(checkedEntry(itemChoice()), c.shownItem);
        EXPECT_EQ(frameChoice()->itemIndex(), c.shownFrame);
        EXPECT_EQ(itemChoice()->itemIndex(), c.shownItem);

        // The radios were set by code, so the timer is disabled and fireCommit() would drop the
        // tick.
        editor.iThreadTimers1Timer9();
        EXPECT_EQ(state.channels[0].SourceFrame, c.shownFrame);
        EXPECT_EQ(state.channels[0].SourceItem, c.shownItem);
    }
}

TEST_F(ChannelEditorTest, DataTabChangeEmptiesThePaneAtOnceAndCommitsLater) {
    state.channels[0] = {2, 5, 1.0f};
    state.channels[6] = {8, 20, 1.0f};
    startUp();
    dataPane()->insertAtCaret(QStringLiteral("1.5\r\n-12\r\n"));
    ASSERT_GT(dataPane()->characterCount(), 0);

    clickDataTab(6);
    EXPECT_EQ(dataPane()->characterCount(), 0);
    EXPECT_TRUE(commitArmed());
    EXPECT_EQ(editor.dataChannel(), 6) << "the pipeline reads the new tab at once";
    EXPECT_EQ(checkedEntry(frameChoice()), 2) << "channel 1 stays on screen until the commit";

    ASSERT_TRUE(fireCommit());
    EXPECT_FALSE(commitArmed()) << "showing the new channel is not a click";
    EXPECT_EQ(editor.editorChannelIndex(), 6);
    EXPECT_EQ(checkedEntry(frameChoice()), 8);
    EXPECT_EQ(checkedEntry(itemChoice()), 20);
    EXPECT_EQ(state.channels[0].SourceFrame, 2);
    EXPECT_EQ(state.channels[0].SourceItem, 5);
}

TEST_F(ChannelEditorTest, ARadioEditBeforeTheCommitGoesToTheChannelItWasMadeOn) {
    state.channels[1] = {7, 7, 1.0f};
    startUp();
    clickEntry(itemChoice(), 11);
    // The tab moves before the tick, so the commit must store 11 into channel index 0 first and
    // load index 1 afterwards; the other order would lose the edit or write it into the wrong row.
    clickDataTab(1);
    ASSERT_TRUE(fireCommit());

    EXPECT_EQ(state.channels[0].SourceItem, 11);
    EXPECT_EQ(state.channels[1].SourceItem, 7);
    EXPECT_EQ(checkedEntry(itemChoice()), 7);
}

TEST_F(ChannelEditorTest, ReselectingWhatIsSelectedArmsNothing) {
    state.channels[0] = {1, 4, 1.0f};
    startUp();
    dataPane()->insertAtCaret(QStringLiteral("7\r\n"));
    clickDataTab(0);
    clickEntry(frameChoice(), 1);
    clickEntry(itemChoice(), 4);
    clickFrameTab(0);

    EXPECT_TRUE(timers.calls.empty());
    // Text still in the pane proves that a click on the selected tab does not clear it.
    EXPECT_GT(dataPane()->characterCount(), 0);
}

TEST_F(ChannelEditorTest, StartUpShowsChannelOneAndAFirstCommitChangesNothing) {
    state.channels[0] = {5, 17, 2.5f};
    state.channels[1] = {9, 29, 1.0f};
    state.frames[0].Enabled = true;
    state.frames[0].ItemType[3] = kFloat;
    // A store writes 88 as head text, so any other value here would make the comparison with the
    // loaded copy fail.
    state.frames[0].HeadText = "88";
    const LinkState loaded = state;

    editor.frameGroup()->setTabIndex(4);  // as if left there before a restart
    dataTabs()->setTabIndex(7);
    startUp();
    EXPECT_EQ(dataTabs()->tabIndex(), 0);
    EXPECT_EQ(frameTabs()->currentIndex(), 0);
    EXPECT_EQ(checkedEntry(frameChoice()), 5);
    EXPECT_EQ(checkedEntry(itemChoice()), 17);
    EXPECT_TRUE(enabledBox()->isChecked());
    // startUp() clears the call log but not the enabled flags, so this also catches an arming
    // during initEditors().
    EXPECT_FALSE(commitArmed());

    editor.iThreadTimers1Timer9();
    EXPECT_TRUE(sameTables(state, loaded));
    EXPECT_EQ(checkedEntry(frameChoice()), 5);
    EXPECT_EQ(checkedEntry(itemChoice()), 17);
}

} // namespace
} // namespace torvex::test
