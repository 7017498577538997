// The editor on the window's real scheduler: the commit is a one-shot there too.
#include <QElapsedTimer>

#include "tests/ui/editor/editor_fixture.h"
#include "ui/scheduler/thread_timers.h"

namespace torvex::test {
namespace {

// Runs the event loop until `done` holds or a generous time has passed.
template <typename Predicate> bool waitFor(Predicate done, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QTest::qWait(5);
    return done();
}

TEST(EditorOnSchedulerTest, ABurstOfTabClicksCommitsOnceOnTheRealTimers) {
    LinkState state;
    state.frames[7].ItemType[2] = kInt32;
    ThreadTimers timers;
    FrameChannelEditor editor(state, timers);
    int commits = 0;
    timers.setHandler(kTimerEditorCommit, [&] {
        ++commits;
        editor.iThreadTimers1Timer9();
    });
    editor.initEditors();
    editor.show();

    auto* tabs = editor.findChild<QTabBar*>(QStringLiteral("TabControl_framenum"));
    editor.findChild<QComboBox*>(QStringLiteral("cbb_framedata3"))->setCurrentIndex(kUint8);
    for (int tab : {3, 5, 7})
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());

    // The clicks take microseconds, so this is one commit; a machine that
    // stalls for 100 ms between two clicks may give two, with the same end.
    ASSERT_TRUE(waitFor([&] { return commits > 0 && !timers.timerEnabled(kTimerEditorCommit); }));
    const int afterBurst = commits;
    QTest::qWait(300); // time for a stray tick, were the one-shot not one
    EXPECT_EQ(commits, afterBurst);
    EXPECT_EQ(state.frames[0].ItemType[2], kUint8);
    EXPECT_EQ(state.frames[3].ItemType[2], kInt16);
    EXPECT_EQ(editor.editorFrameIndex(), 7);
    EXPECT_EQ(editor.findChild<QComboBox*>(QStringLiteral("cbb_framedata3"))->currentIndex(),
              kInt32);
}

} // namespace
} // namespace torvex::test
