// Names for the channels from the operator, through the channel editor's
// menu: the legend takes them at once, a name stays one short line, and the
// text-line switch in the receive pane's menu is off until it is used.

#include <QAction>
#include <QInputDialog>
#include <QMenu>

#include "tests/ui/window/window_fixture.h"
#include "ui/editor/channel_group.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/advanced_page.h"
#include "ui/window/channel_names_menu.h"
#include "ui/window/text_lines_control.h"

namespace torvex::testing {
namespace {

class ChannelNamesTest : public WindowTest {
protected:
    [[nodiscard]] QString legendName(int series) {
        return window->waveView()->chart().series(series)->name();
    }
    // "命名通道 N…" as the operator picks it, and the dialog answered with `text`.
    void nameSelectedChannel(const QString& text) {
        ChannelNamesMenu* names = window->channelNamesMenu();
        emit names->menu()->aboutToShow();
        QAction* item = names->menu()->findChild<QAction*>("act_channelname");
        ASSERT_NE(item, nullptr);
        item->trigger();
        QInputDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor(
            [&] { return (dialog = window->findChild<QInputDialog*>("ChannelNameDialog")); }));
        dialog->setTextValue(text);
        dialog->accept();
        waitFor([&] { return !window->findChild<QInputDialog*>("ChannelNameDialog"); }, 1000);
    }
};

TEST_F(ChannelNamesTest, TheOperatorNamesAChannelAndTheLegendShowsItAtOnce) {
    open();
    EXPECT_EQ(legendName(3), "Series3");
    EXPECT_FALSE(window->textLines()->isOn());

    // Channel 1 is the selected data tab at start.
    ASSERT_EQ(window->advancedPage()->editor()->dataChannel(), 0);
    nameSelectedChannel(QString::fromUtf8("横滚角"));
    EXPECT_EQ(window->state().channelNames[0], "横滚角");
    EXPECT_EQ(legendName(1), QString::fromUtf8("横滚角"));

    // A pasted name with a line break and far too long stays one short line.
    nameSelectedChannel(QString("a\nb") + QString(40, 'x'));
    EXPECT_EQ(window->state().channelNames[0], "a b" + std::string(29, 'x'));

    // Empty again: SeriesN again.
    nameSelectedChannel(QString());
    EXPECT_EQ(legendName(1), "Series1");

    window->state().channelNames[4] = "yaw";
    window->channelNamesMenu()->menu()->findChild<QAction*>("act_channelnames_clear")->trigger();
    EXPECT_EQ(window->state().channelNames[4], "");
    EXPECT_EQ(legendName(5), "Series5");
}

// The chart's menu carries the text-line switch and every channel's name,
// a name with "&" shown as it is, not as a shortcut mark.
TEST_F(ChannelNamesTest, TheChartsMenuHasTheSwitchAndTheNames) {
    open();
    window->state().channelNames[1] = "a&b";
    WaveMenu& chartMenu = window->waveView()->menu();
    chartMenu.popup(QPoint(10, 10));
    QMenu* menu = chartMenu.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(window->textLines()->toggle()));
    auto* names = menu->findChild<QMenu*>("ChannelNamesSubmenu");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->actions().at(0)->text(), QString::fromUtf8("通道 1"));
    EXPECT_EQ(names->actions().at(1)->text(), QString::fromUtf8("通道 2: a&&b"));
    menu->close();
}

TEST_F(ChannelNamesTest, TheTextLineSwitchAndTheNamesAreKeptForTheNextStart) {
    open();
    window->textLines()->toggle()->trigger();
    window->state().channelNames[1] = "pitch";
    ASSERT_TRUE(window->FormCloseQuery());
    window.reset();
    open();
    EXPECT_TRUE(window->textLines()->isOn());
    EXPECT_TRUE(window->readSwitches().textLines);
    EXPECT_EQ(window->state().channelNames[1], "pitch");
    EXPECT_EQ(legendName(2), "pitch");
}

} // namespace
} // namespace torvex::testing
