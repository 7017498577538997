/*
 * Puts a FrameChannelEditor on its own tables and recording timers, and gives tests an operator's
 * view of it. Controls are found by object name and clicked with simulated mouse events. Clicks
 * that arm the commit show up in the timers' call log, and fireCommit() runs the editor's handler
 * if the timer is enabled. A test changes the tables first and calls startUp() to load them, then
 * clicks, fires and compares.
 */
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/editor/fake_timers.h"
#include "ui/editor/channel_group.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/editor/frame_group.h"
#include "ui/editor/radio_group.h"
#include "ui/editor/two_row_tab_control.h"
#include "ui/panes/text_pane.h"

// Failure messages show texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace torvex::test {

// A shown editor on fresh tables, started up as the window does after the
// settings load; timer 9's ticks go to the commit.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        timers.handlers[kTimerEditorCommit] = [this] { editor.iThreadTimers1Timer9(); };
    }

    void startUp() {
        editor.initEditors();
        editor.show();
        // Drops the calls made while starting up, so the log holds just what the test causes.
        timers.calls.clear();
    }

    // --- finding controls by their names, as the window's other parts do ---
    template <typename T> T* control(const QString& name) {
        T* found = editor.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QTabBar* frameTabs() { return control<QTabBar>("TabControl_framenum"); }
    TwoRowTabControl* dataTabs() { return control<TwoRowTabControl>("TabControl_datanum"); }
    RadioGroup* frameChoice() { return control<RadioGroup>("rdg_datafrom"); }
    RadioGroup* itemChoice() { return control<RadioGroup>("rdg_dataaddr"); }
    TextPane* dataPane() { return control<TextPane>("RichEdit_datashow"); }
    // Object names count from 1: item 0 is cbb_framedata1 and item 29 is cbb_framedata30.
    QComboBox* itemList(int item) {
        return control<QComboBox>(QStringLiteral("cbb_framedata%1").arg(item + 1));
    }
    QLineEdit* headBox() { return control<QLineEdit>("Edit_framehead"); }
    QLineEdit* funBox() { return control<QLineEdit>("Edit_framefun"); }
    QCheckBox* enabledBox() { return control<QCheckBox>("ckb_framenable"); }
    QCheckBox* shownBox() { return control<QCheckBox>("ckb_frameshowenable"); }

    // --- the operator's hand ---
    void clickFrameTab(int index) {
        QTabBar* tabs = frameTabs();
        // The tabs of a QTabBar are not widgets, so the click goes to the bar at the middle of the
        // tab's rectangle.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    void clickDataTab(int index) {
        QTest::mouseClick(dataTabs()->tabButton(index), Qt::LeftButton);
    }
    static void clickEntry(RadioGroup* group, int index) {
        QRadioButton* entry = group->entry(index);
        // Aims near the left edge, because a radio button reacts over its circle and label only;
        // in a wide entry the centre may lie beyond them.
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(7, entry->height() / 2));
    }
    void clickSave() {
        QTest::mouseClick(control<QPushButton>("btn_saveframeset"), Qt::LeftButton);
    }

    // Entry index of the checked radio, −1 when none shows checked.
    static int checkedEntry(RadioGroup* group) {
        // Reads the buttons themselves, not itemIndex(), so a group whose index and display
        // disagree is found out.
        int checked = -1;
        for (int i = 0; i < group->count(); ++i) {
            if (group->entry(i)->isChecked()) {
                EXPECT_EQ(checked, -1) << "two entries checked";
                checked = i;
            }
        }
        return checked;
    }

    [[nodiscard]] bool commitArmed() const { return timers.timerEnabled(kTimerEditorCommit); }
    [[nodiscard]] int armings() const {
        // Counts the 100 ms interval records. Stopping the timer records an interval of 0 and is
        // left out.
        int count = 0;
        for (const auto& call : timers.calls)
            count += call == FakeTimers::Call{FakeTimers::Op::Interval, kTimerEditorCommit, 100};
        return count;
    }
    bool fireCommit() { return timers.fire(kTimerEditorCommit); }

    LinkState state;
    FakeTimers timers;
    // Declared last because it is built from the other two: it is constructed after them and
    // destroyed before them.
    FrameChannelEditor editor{state, timers};
};

inline bool sameFrameDef(const FrameDef& a, const FrameDef& b) {
    return a.Enabled == b.Enabled && a.Shown == b.Shown && a.HeadText == b.HeadText &&
           a.FunText == b.FunText && a.ItemType == b.ItemType;
}

inline bool sameTables(const LinkState& a, const LinkState& b) {
    for (int i = 0; i < kCustomFrameCount; ++i)
        if (!sameFrameDef(a.frames[i], b.frames[i]))
            return false;
    for (int c = 0; c < kChannelCount; ++c) {
        const Channel& x = a.channels[c];
        const Channel& y = b.channels[c];
        // Scale is compared without tolerance, so even a rounding on the way through the editor
        // would count as a change.
        if (x.SourceFrame != y.SourceFrame || x.SourceItem != y.SourceItem || x.Scale != y.Scale)
            return false;
    }
    return true;
}

} // namespace torvex::test
