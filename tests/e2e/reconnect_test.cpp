// Reconnect as the operator meets it: switched on in the port panel's menu,
// the simulator's adapter pulled and plugged in again on the same link.

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include "config/settings.h"
#include "tests/e2e/e2e_fixture.h"
#include "ui/window/reconnect.h"

namespace torvex::testing {
namespace {

class E2eReconnect : public E2eTest {
protected:
    // A right click on the port panel, then a click on the item.
    void chooseInPortPanelMenu(const char* itemName) {
        QLabel* label = window->statusPanels()->panelLabel(StatusPanels::kPort);
        const QPoint at = label->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &event);
        auto* menu = window->findChild<QMenu*>("StatusPanelMenu5");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
        auto* item = menu->findChild<QAction*>(itemName);
        ASSERT_NE(item, nullptr) << itemName;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(item).center());
        EXPECT_TRUE(waitFor([&] { return !menu->isVisible(); }));
    }
    [[nodiscard]] QString summary() const {
        return QString::fromStdString(linkPath.string()) + ":500000:None:8:1";
    }
};

TEST_F(E2eReconnect, TheSameAdapterBackReopensThePortUntilTheOperatorClosesIt) {
    startSim({"--flight-hz", "100", "--custom-hz", "100"});
    open();
    EXPECT_FALSE(window->reconnect()->enabled()); // off by default
    chooseInPortPanelMenu("act_reconnect");
    ASSERT_TRUE(window->reconnect()->enabled());
    setSwitch("swc_rx2", true);
    openPort();
    ASSERT_TRUE(waitFor([&] { return window->state().counters.rx > 1000; }, 10000));

    sim->terminate(); // pulled: the link goes with it, as an unplugged adapter's name does
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    // The status bar says it, no box: the port panel and its tooltip.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("等待重新连接"));
    EXPECT_TRUE(window->statusPanels()
                    ->panelToolTip(StatusPanels::kPort)
                    .startsWith(QString::fromStdString(linkPath.string()) + ": "));
    run(1500); // nothing there to open yet
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_TRUE(window->reconnect()->waiting());
    const std::int32_t rxWhileAway = window->state().counters.rx;

    startSim({"--flight-hz", "100", "--custom-hz", "100"}); // plugged in again
    ASSERT_TRUE(waitFor([&] { return window->session().isOpen(); }, 10000));
    EXPECT_TRUE(switchOn("swc_commopen"));
    EXPECT_EQ(find<SwitchLed>("swc_commopen")->caption(), QString::fromUtf8("关闭串口"));
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("已重新连接 ") + summary());
    EXPECT_FALSE(find<QComboBox>("cbb_baudrate")->isEnabled());
    // The counters and the decoders carry on from where they were.
    EXPECT_TRUE(waitFor([&] { return window->state().counters.rx > rxWhileAway + 1000; }, 10000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // The operator's close is final, whatever the device does afterwards.
    closePort();
    sim->terminate();
    startSim({"--flight-hz", "100"});
    run(1500);
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_FALSE(window->reconnect()->waiting());

    // The choice is kept in the program's own section.
    EXPECT_TRUE(window->close());
    Settings stored;
    stored.load(settingsFile);
    EXPECT_TRUE(stored.torvex.reconnect);
}

TEST_F(E2eReconnect, AnotherPortChosenWhileWaitingIsNotOpenedBehindTheOperatorsBack) {
    startSim({"--flight-hz", "100"});
    open();
    chooseInPortPanelMenu("act_reconnect");
    openPort();
    sim->terminate();
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    ASSERT_TRUE(window->reconnect()->waiting());

    replaceText(find<QComboBox>("cbb_comname")->lineEdit(),
                QString::fromStdString((folder / "other").string()));
    startSim({"--flight-hz", "100"});
    run(1500);
    EXPECT_FALSE(window->session().isOpen());
    EXPECT_FALSE(window->reconnect()->waiting());

    // Switching it off in the menu while waiting ends the wait too.
    replaceText(find<QComboBox>("cbb_comname")->lineEdit(),
                QString::fromStdString(linkPath.string()));
    openPort();
    sim->terminate();
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    ASSERT_TRUE(window->reconnect()->waiting());
    chooseInPortPanelMenu("act_reconnect");
    EXPECT_FALSE(window->reconnect()->enabled());
    EXPECT_FALSE(window->reconnect()->waiting());
    EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("串口未打开!"));
    startSim({"--flight-hz", "100"});
    run(1500);
    EXPECT_FALSE(window->session().isOpen());
}

// The window's own message boxes, not a collector: with reconnect on, an
// adapter pulled and plugged in ten times leaves nothing to click away.
TEST_F(E2eReconnect, TenUnplugsWithReconnectOnLeaveNoBox) {
    const auto openBoxes = [] {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible();
        return shown;
    };
    startSim({"--flight-hz", "100"});
    window = std::make_unique<TForm1>(settingsFile); // failures in real boxes
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    chooseInPortPanelMenu("act_reconnect");
    openPort();
    for (int unplug = 1; unplug <= 10; ++unplug) {
        sim->terminate();
        ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000)) << unplug;
        EXPECT_EQ(panel(StatusPanels::kPort), QString::fromUtf8("等待重新连接"));
        startSim({"--flight-hz", "100"});
        ASSERT_TRUE(waitFor([&] { return window->session().isOpen(); }, 10000)) << unplug;
        EXPECT_TRUE(panel(StatusPanels::kPort).startsWith(QString::fromUtf8("已重新连接 ")));
        EXPECT_EQ(openBoxes(), 0) << unplug;
    }
    // Off again, a lost device is said in a box as before: once.
    chooseInPortPanelMenu("act_reconnect");
    sim->terminate();
    ASSERT_TRUE(waitFor([&] { return !window->session().isOpen(); }, 5000));
    EXPECT_TRUE(waitFor([&] { return openBoxes() == 1; }));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget))
            widget->close();
}

} // namespace
} // namespace torvex::testing
