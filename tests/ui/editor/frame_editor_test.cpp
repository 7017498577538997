/*
 * Checks how the frame controls and the table of frame definitions exchange values. FrameSetShow()
 * fills the controls from a row and FrameSetStore() writes them back; the commit and the save
 * button both store into the row on screen, which may lag behind the selected tab. Edits stay in
 * the controls until one of those stores. Several tests therefore edit, switch tabs and check both
 * the old and the new row.
 */
#include <QWheelEvent>

#include "tests/ui/editor/editor_fixture.h"

namespace torvex::test {
namespace {

using FrameEditorTest = EditorTest;

TEST_F(FrameEditorTest, ItemTypeGoesIntoTheDefinitionShownBeforeTheTabChange) {
    state.frames[4].ItemType[4] = kUint8;
    startUp();
    // Moves off the first definition, so that a commit which always stored into index 0 would be
    // caught.
    clickFrameTab(2);
    ASSERT_TRUE(fireCommit());
    ASSERT_EQ(editor.editorFrameIndex(), 2);

    itemList(4)->setCurrentIndex(kFloat);
    clickFrameTab(4);
    EXPECT_EQ(state.frames[2].ItemType[4], kInt16) << "nothing is stored before the commit";
    ASSERT_TRUE(fireCommit());

    EXPECT_EQ(state.frames[2].ItemType[4], kFloat);
    EXPECT_EQ(state.frames[4].ItemType[4], kUint8);
    EXPECT_EQ(editor.editorFrameIndex(), 4);
    EXPECT_EQ(itemList(4)->currentIndex(), kUint8);
    EXPECT_EQ(funBox()->text(), "A5");
}

TEST_F(FrameEditorTest, ShowsHeadAndOwnFunctionCodeWhateverTheTableHolds) {
    for (int n = 0; n < kCustomFrameCount; ++n) {
        state.frames[n].HeadText = "FF";
        state.frames[n].FunText = "B7";
    }
    startUp();
    for (int n = 0; n < kCustomFrameCount; ++n) {
        editor.FrameSetShow(n);
        EXPECT_EQ(headBox()->text(), "88");
        EXPECT_EQ(funBox()->text(), QString::fromStdString(defaultFunText(n)));
        EXPECT_FALSE(headBox()->isEnabled());
        EXPECT_FALSE(funBox()->isEnabled());
    }

    editor.FrameSetShow(0);
    // The controls show index 0 but are stored into index 6: the head text is overwritten, while
    // row 6 keeps its own function text.
    editor.FrameSetStore(6);
    EXPECT_EQ(state.frames[6].HeadText, "88");
    EXPECT_EQ(state.frames[6].FunText, "B7") << "the function text is kept as loaded";
}

TEST_F(FrameEditorTest, ShowAndStoreMoveEveryField) {
    FrameDef def;
    def.Enabled = true;
    def.Shown = false;
    // Cycles through the types so that neighbouring items differ and a shifted index is noticed;
    // with five types item 7 gets type 2.
    for (int k = 0; k < kItemsPerFrame; ++k)
        def.ItemType[static_cast<std::size_t>(k)] = k % kItemTypeCount;
    state.frames[8] = def;
    startUp();

    editor.FrameSetShow(8);
    EXPECT_TRUE(enabledBox()->isChecked());
    EXPECT_FALSE(shownBox()->isChecked());
    for (int k = 0; k < kItemsPerFrame; ++k)
        EXPECT_EQ(itemList(k)->currentIndex(), k % kItemTypeCount) << "item " << k;
    // Stored into another row, so the result cannot be what was already in row 8.
    editor.FrameSetStore(1);
    EXPECT_TRUE(state.frames[1].Enabled);
    EXPECT_FALSE(state.frames[1].Shown);
    EXPECT_EQ(state.frames[1].ItemType, def.ItemType);
    EXPECT_EQ(state.frames[1].FunText, "A2");
}

TEST_F(FrameEditorTest, ItemTypesTheListsCannotShowAreStoredBackAsNone) {
    struct Case {
        int loaded;
        int shown;
    };
    // Each case goes into the item of the same position. An unknown type is not clamped: 5, one
    // past the last list entry, shows as -1 just as 1000 does.
    const Case cases[] = {{7, -1}, {5, -1}, {-1, -1}, {-9, -1}, {1000, -1}, {0, 0}, {4, 4}};
    for (std::size_t k = 0; k < std::size(cases); ++k)
        state.frames[0].ItemType[k] = cases[k].loaded;
    startUp();

    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(itemList(static_cast<int>(k))->currentIndex(), cases[k].shown)
            << "loaded " << cases[k].loaded;
        if (cases[k].shown < 0) {
            EXPECT_TRUE(itemList(static_cast<int>(k))->currentText().isEmpty());
        }
    }
    EXPECT_EQ(state.frames[0].ItemType[0], 7) << "showing leaves the table alone";

    editor.iThreadTimers1Timer9();
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(state.frames[0].ItemType[k], cases[k].shown) << "loaded " << cases[k].loaded;
}

TEST_F(FrameEditorTest, SaveStoresAtOnceAndArmsNothing) {
    startUp();
    enabledBox()->setChecked(true);
    itemList(29)->setCurrentIndex(kInt32);
    clickSave();

    EXPECT_TRUE(state.frames[0].Enabled);
    EXPECT_EQ(state.frames[0].ItemType[29], kInt32);
    EXPECT_FALSE(commitArmed());
    EXPECT_TRUE(timers.calls.empty());
}

TEST_F(FrameEditorTest, SaveRightAfterATabClickStoresIntoTheDefinitionOnScreen) {
    state.frames[3].ItemType[0] = kUint16;
    startUp();
    itemList(0)->setCurrentIndex(kFloat);
    clickFrameTab(3);
    clickSave(); // the lists still show definition 1

    EXPECT_EQ(state.frames[0].ItemType[0], kFloat);
    EXPECT_EQ(state.frames[3].ItemType[0], kUint16) << "definition 4 must not get 1's layout";

    // Saving did not cancel the armed commit. Its tick stores into index 0 once more and only then
    // loads index 3.
    ASSERT_TRUE(fireCommit());
    EXPECT_EQ(itemList(0)->currentIndex(), kUint16);
    EXPECT_EQ(state.frames[3].ItemType[0], kUint16);
}

TEST_F(FrameEditorTest, EditsInTheFrameControlsArmNothing) {
    startUp();
    QTest::mouseClick(enabledBox(), Qt::LeftButton);
    QTest::mouseClick(shownBox(), Qt::LeftButton);
    itemList(3)->setCurrentIndex(kUint8);
    EXPECT_TRUE(timers.calls.empty());
    EXPECT_FALSE(state.frames[0].Enabled) << "the check box waits for a store";
}

TEST_F(FrameEditorTest, ItemListsRefuseAWheelTheyDoNotHaveFocusFor) {
    startUp();
    QComboBox* list = itemList(12);
    ASSERT_EQ(list->currentIndex(), kInt16);
    const QPointF at(list->width() / 2.0, list->height() / 2.0);
    // An angle of -120 is one wheel notch down, which would move a list that accepted it to the
    // next entry.
    QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() returns after the list has handled the event, so the index can be checked at
    // once.
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(list->currentIndex(), kInt16);
}

} // namespace
} // namespace torvex::test
