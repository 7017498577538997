/*
 * Tests RadioGroup and TwoRowTabControl on their own, then the assembled page through the shared
 * fixture. The widget tests set an index from code, read back the buttons and count signals with a
 * spy. The page tests read the switches as the receive pipeline does, compare captions and list
 * entries, and measure geometry: visible children must lie inside the editor, and type names must
 * fit their lists.
 */
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "tests/ui/editor/editor_fixture.h"
#include "ui/widgets/switch_led.h"

namespace torvex::test {
namespace {

TEST(RadioGroupTest, ItemIndexIsBroughtIntoRangeAndSetSilently) {
    RadioGroup group(QStringLiteral("数据帧"), 10, 2);
    QSignalSpy clicks(&group, &RadioGroup::clicked);
    EXPECT_EQ(group.itemIndex(), -1);

    // Index 10 is one past the last entry and becomes 9; -8 becomes -1, which means nothing
    // checked. The cases run on one group, so -1 also has to clear the entry left checked by 500.
    const std::pair<int, int> cases[] = {{3, 3}, {9, 9}, {10, 9}, {500, 9}, {-1, -1}, {-8, -1}};
    for (auto [set, expected] : cases) {
        group.setItemIndex(set);
        EXPECT_EQ(group.itemIndex(), expected) << set;
        for (int i = 0; i < group.count(); ++i)
            EXPECT_EQ(group.entry(i)->isChecked(), i == expected) << set << " entry " << i;
    }
    EXPECT_EQ(clicks.count(), 0);
}

TEST(RadioGroupTest, EntriesRunDownTheColumns) {
    RadioGroup group(QStringLiteral("数据位"), 30, 3);
    // Shown first so that the layout has placed the buttons; 30 entries in 3 columns give 10 to a
    // column, so index 10 is at the top of the second.
    group.show();
    EXPECT_EQ(group.entry(0)->x(), group.entry(9)->x());
    EXPECT_LT(group.entry(9)->x(), group.entry(10)->x());
    EXPECT_EQ(group.entry(10)->y(), group.entry(0)->y());
    EXPECT_EQ(group.entry(29)->text(), "30");
}

TEST(TwoRowTabControlTest, OnlyTheUsersSelectionOfAnotherTabIsAChange) {
    TwoRowTabControl tabs(20, 10);
    tabs.show();
    QSignalSpy changes(&tabs, &TwoRowTabControl::changed);

    tabs.setTabIndex(12);
    // Unlike RadioGroup, the tab control ignores an index outside 0 to 19 and keeps the selected
    // tab rather than clamping.
    tabs.setTabIndex(20);
    tabs.setTabIndex(-1);
    EXPECT_EQ(tabs.tabIndex(), 12);
    EXPECT_TRUE(tabs.tabButton(12)->isChecked());
    EXPECT_EQ(changes.count(), 0);

    QTest::mouseClick(tabs.tabButton(12), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseClick(tabs.tabButton(19), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(tabs.tabIndex(), 19);
    EXPECT_FALSE(tabs.tabButton(12)->isChecked());
    EXPECT_GT(tabs.tabButton(10)->y(), tabs.tabButton(9)->y()) << "tab 11 opens the second row";
}

using EditorPageTest = EditorTest;

TEST_F(EditorPageTest, SwitchesAndDataTabAreReadForTheReceivePipeline) {
    startUp();
    RxSwitches switches;
    // Starts at false so that the true read back below can only come from readSwitches().
    switches.sumCheck = false;
    editor.readSwitches(switches);
    EXPECT_TRUE(switches.sumCheck) << "sums are checked until the settings say otherwise";
    EXPECT_FALSE(switches.dataShow);
    EXPECT_FALSE(switches.fixedFrameTraces);
    EXPECT_EQ(switches.dataShowChannel, 0);

    QTest::mouseClick(control<SwitchLed>("swc_datashow"), Qt::LeftButton);
    QTest::mouseClick(control<SwitchLed>("swc_fixframeshow"), Qt::LeftButton);
    QTest::mouseClick(control<SwitchLed>("swc_datasumcheck"), Qt::LeftButton);
    // No commit is fired: the data tab counts for the pipeline as soon as it is clicked.
    clickDataTab(13);
    editor.readSwitches(switches);
    EXPECT_FALSE(switches.sumCheck);
    EXPECT_TRUE(switches.dataShow);
    EXPECT_TRUE(switches.fixedFrameTraces);
    EXPECT_EQ(switches.dataShowChannel, 13);
    EXPECT_EQ(editor.sumCheckSwitch()->objectName(), "swc_datasumcheck");
    EXPECT_EQ(editor.dataPane(), dataPane());
    EXPECT_EQ(dataPane()->capacity(), TextPane::kDataCapacity);
}

TEST_F(EditorPageTest, ControlsCarryTheirCaptionsAndAllFitInTheColumn) {
    startUp();
    EXPECT_EQ(control<QGroupBox>("GroupBox6")->title(), "帧格式设置");
    EXPECT_EQ(control<QGroupBox>("GroupBox4")->title(), "数据设置");
    EXPECT_EQ(enabledBox()->text(), "开关");
    EXPECT_EQ(shownBox()->text(), "显示");
    EXPECT_EQ(control<QPushButton>("btn_saveframeset")->text(), "保存设置");
    EXPECT_EQ(frameChoice()->title(), "数据帧");
    EXPECT_EQ(itemChoice()->title(), "数据位");
    EXPECT_EQ(control<SwitchLed>("swc_datasumcheck")->caption(), "数据校验");
    EXPECT_EQ(control<SwitchLed>("swc_datashow")->caption(), "数据显示");
    EXPECT_EQ(control<SwitchLed>("swc_fixframeshow")->caption(), "功能帧显示");
    ASSERT_EQ(frameTabs()->count(), 10);
    EXPECT_EQ(frameTabs()->tabText(9), "10");
    const QStringList types{"Uint8", "Int16", "Uint16", "Int32", "Float"};
    for (int k = 0; k < kItemsPerFrame; ++k) {
        QComboBox* list = itemList(k);
        EXPECT_FALSE(list->isEditable());
        ASSERT_EQ(list->count(), 5);
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(list->itemText(t), types[t]);
    }
    EXPECT_EQ(itemList(5)->y(), itemList(0)->y()) << "six to a row";
    EXPECT_GT(itemList(6)->y(), itemList(5)->y());

    EXPECT_EQ(editor.size(), QSize(370, 521));
    const QRect column = editor.rect();
    for (QWidget* child : editor.findChildren<QWidget*>()) {
        // Hidden children take no room, and names starting with qt_ belong to helpers that Qt
        // creates inside its own widgets.
        if (!child->isVisibleTo(&editor) || child->objectName().startsWith("qt_"))
            continue;
        // A child's position is relative to its own parent, so its corner is mapped to the editor
        // before the comparison.
        const QRect where(child->mapTo(&editor, QPoint(0, 0)), child->size());
        EXPECT_TRUE(column.contains(where))
            << child->metaObject()->className() << " " << child->objectName().toStdString();
        EXPECT_GT(child->width(), 0);
        EXPECT_GT(child->height(), 0);
    }
}

// Each list draws its text in the field its style leaves beside the arrow;
// every type name must fit there whole, whichever entry is chosen.
TEST_F(EditorPageTest, EveryItemTypeNameIsReadableInItsList) {
    startUp();
    for (int k = 0; k < kItemsPerFrame; ++k) {
        QComboBox* list = itemList(k);
        for (int t = 0; t < list->count(); ++t) {
            list->setCurrentIndex(t);
            // Filled by hand because QComboBox::initStyleOption() is protected; the style works
            // out the edit field from the size, the frame and the subcontrols given here.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = false;
            option.frame = list->hasFrame();
            option.currentText = list->currentText();
            option.subControls = QStyle::SC_All;
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            const int text = list->fontMetrics().horizontalAdvance(list->currentText());
            // Two pixels of the field are held back: a name 28 pixels wide needs a field of at
            // least 30.
            EXPECT_GE(field.width() - 2, text)
                << "item " << k + 1 << " " << list->currentText().toStdString();
            EXPECT_TRUE(list->rect().contains(field));
        }
    }
}

} // namespace
} // namespace torvex::test
