/*
 * Exercises SwitchLed with synthetic mouse and key events and through its setters, counting the
 * two signals it emits. A click on a latching switch flips the state and raises both clicked and
 * changed, while a push button raises clicked alone. The spies are attached after the set-up
 * calls, so their counts cover just the steps that follow.
 */
#include "ui/widgets/switch_led.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace torvex {
namespace {

TEST(SwitchLed, ClickLatchesAndReportsEachChange) {
    SwitchLed sw("自动发送");
    QSignalSpy changed(&sw, &SwitchLed::changed);
    QSignalSpy clicked(&sw, &SwitchLed::clicked);

    QTest::mouseClick(&sw, Qt::LeftButton);
    EXPECT_TRUE(sw.isActive());
    QTest::mouseClick(&sw, Qt::LeftButton);
    EXPECT_FALSE(sw.isActive());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(SwitchLed, ChangedOnlyWhenTheStateDiffers) {
    SwitchLed sw("x");
    QSignalSpy changed(&sw, &SwitchLed::changed);
    sw.setActive(false);
    EXPECT_EQ(changed.count(), 0);
    sw.setActive(true);
    // The repeated call finds the state already on, so the count stays at 1.
    sw.setActive(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(sw.isActive());
}

TEST(SwitchLed, SilentStateChangeEmitsNothing) {
    SwitchLed sw("x");
    QSignalSpy changed(&sw, &SwitchLed::changed);
    QSignalSpy clicked(&sw, &SwitchLed::clicked);
    sw.setActiveSilently(true);
    EXPECT_TRUE(sw.isActive());
    sw.setActiveSilently(false);
    EXPECT_FALSE(sw.isActive());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(SwitchLed, SpaceTogglesWhenFocused) {
    SwitchLed sw("x");
    QSignalSpy changed(&sw, &SwitchLed::changed);
    // QTest delivers the key to the widget itself, so the switch need not be shown first.
    QTest::keyClick(&sw, Qt::Key_Space);
    EXPECT_TRUE(sw.isActive());
    EXPECT_EQ(changed.count(), 1);
}

TEST(SwitchLed, PushButtonDoesNotLatch) {
    SwitchLed sw("清除");
    sw.setPushButton(true);
    QSignalSpy changed(&sw, &SwitchLed::changed);
    QSignalSpy clicked(&sw, &SwitchLed::clicked);
    QTest::mouseClick(&sw, Qt::LeftButton);
    QTest::mouseClick(&sw, Qt::LeftButton);
    // A latching switch would also be off after two clicks; the zero count of changed is what
    // proves that nothing latched in between.
    EXPECT_FALSE(sw.isActive());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(SwitchLed, DisabledSwitchIgnoresClicks) {
    SwitchLed sw("x");
    sw.setEnabled(false);
    QSignalSpy changed(&sw, &SwitchLed::changed);
    QTest::mouseClick(&sw, Qt::LeftButton);
    EXPECT_FALSE(sw.isActive());
    EXPECT_EQ(changed.count(), 0);
}

TEST(SwitchLed, CaptionAndFaceColour) {
    // The leading space is part of the caption and must not be trimmed.
    SwitchLed sw(" 打开串口");
    EXPECT_EQ(sw.caption(), QString(" 打开串口"));
    sw.setCaption("y");
    EXPECT_EQ(sw.caption(), QString("y"));
    sw.setFaceColor(QColor(241, 175, 0));
    EXPECT_EQ(sw.faceColor(), QColor(241, 175, 0));
    // Nothing here sets a font, so the bold face comes from the widget itself.
    EXPECT_TRUE(sw.font().bold());
}

} // namespace
} // namespace torvex
