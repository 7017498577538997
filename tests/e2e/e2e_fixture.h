#pragma once
// The main window over a settings file in a temporary folder, with torvex-sim
// on a pseudo-terminal whose link sits in the same folder. The tests work the
// window through its controls and keys and read results from its panes,
// panels, instruments and state.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "tests/tools/sim/sim_process.h"
#include "tests/ui/window/window_fixture.h"
#include "tools/sim/demo_layout.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/editor/radio_group.h"
#include "ui/editor/two_row_tab_control.h"
#include "ui/panes/text_pane.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/advanced_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"

namespace torvex::testing {

inline constexpr int kBasicPage = 0;
inline constexpr int kAdvancedPage = 1;
inline constexpr int kWavePage = 2;
inline constexpr int kFlightPage = 3;

inline constexpr int kDemoItems = static_cast<int>(sim::kDemoItemTypes.size());
// The demo frame's running counter: its series has one step per frame.
inline constexpr int kCounterSeries = 3;

class E2eTest : public WindowTest {
protected:
    std::filesystem::path linkPath = folder / "ttyTorvex";
    std::unique_ptr<SimProcess> sim;

    void TearDown() override {
        if (window) {
            window->timers().disableAll();
            window.reset();
        }
        sim.reset();
        WindowTest::TearDown();
    }

    // The simulator with its link in the test's folder (an old link is replaced).
    void startSim(QStringList arguments) {
        arguments << "--link" << QString::fromStdString(linkPath.string());
        sim = std::make_unique<SimProcess>(arguments);
        ASSERT_FALSE(sim->path().isEmpty()) << "torvex-sim did not start";
        ASSERT_TRUE(std::filesystem::exists(linkPath));
    }

    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    void clickSwitch(const char* name) { click(find<SwitchLed>(name)); }
    [[nodiscard]] bool switchOn(const char* name) { return find<SwitchLed>(name)->isActive(); }
    void setSwitch(const char* name, bool on) {
        if (switchOn(name) != on)
            clickSwitch(name);
        EXPECT_EQ(switchOn(name), on) << name;
    }

    // A page as the operator picks it: F1 … F4.
    void showPage(int page) {
        key(Qt::Key_F1 + page);
        EXPECT_EQ(window->pages()->ActivePageIndex(), page);
    }

    void typeInto(QWidget* widget, const QString& text) {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }
    void replaceText(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        EXPECT_EQ(edit->text(), text);
    }
    void chooseText(const char* comboName, const QString& text) {
        auto* combo = find<QComboBox>(comboName);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << comboName << " " << text.toStdString();
        combo->setCurrentIndex(index);
    }

    // Types the link's path as the port, 500000 baud, and turns the switch on.
    void openPort() {
        showPage(kBasicPage);
        auto* name = find<QComboBox>("cbb_comname");
        replaceText(name->lineEdit(), QString::fromStdString(linkPath.string()));
        auto* baud = find<QComboBox>("cbb_baudrate");
        replaceText(baud->lineEdit(), "500000");
        clickSwitch("swc_commopen");
        ASSERT_TRUE(window->session().isOpen()) << window->session().lastOpenError();
        ASSERT_TRUE(switchOn("swc_commopen"));
    }
    void closePort() {
        clickSwitch("swc_commopen");
        ASSERT_FALSE(window->session().isOpen());
    }

    // Frame 1 gets the simulator's item types and is enabled, then "保存设置";
    // channels 1 … 5 are mapped to its items 1 … 5 by tab and radio clicks.
    // Ends with channel 3 (the frame counter) selected for the data pane.
    void enterDemoLayout() {
        showPage(kAdvancedPage);
        auto* enabled = find<QCheckBox>("ckb_framenable");
        if (!enabled->isChecked())
            click(enabled);
        ASSERT_TRUE(enabled->isChecked());
        for (int item = 0; item < kDemoItems; ++item) {
            const auto type = static_cast<std::size_t>(sim::kDemoItemTypes[item]);
            chooseText(QStringLiteral("cbb_framedata%1").arg(item + 1).toUtf8().constData(),
                       QString::fromUtf8(kItemTypeNames[type].data(),
                                         static_cast<qsizetype>(kItemTypeNames[type].size())));
        }
        click(find<QPushButton>("btn_saveframeset"));
        ASSERT_TRUE(window->state().frames[sim::kDemoFrameIndex].Enabled);

        FrameChannelEditor* editor = window->advancedPage()->editor();
        auto* channelTabs = find<TwoRowTabControl>("TabControl_datanum");
        auto* frameChoice = find<RadioGroup>("rdg_datafrom");
        auto* itemChoice = find<RadioGroup>("rdg_dataaddr");
        for (int channel = 0; channel < kDemoItems; ++channel) {
            click(channelTabs->tabButton(channel));
            // The editor shows the new channel once its commit ran on timer 9.
            ASSERT_TRUE(waitFor([&] { return editor->editorChannelIndex() == channel; }));
            click(frameChoice->entry(sim::kDemoFrameIndex));
            click(itemChoice->entry(channel));
        }
        click(channelTabs->tabButton(kCounterSeries - 1));
        ASSERT_TRUE(waitFor([&] { return editor->editorChannelIndex() == kCounterSeries - 1; }));
        for (int channel = 0; channel < kDemoItems; ++channel) {
            EXPECT_EQ(window->state().channels[channel].SourceFrame, sim::kDemoFrameIndex);
            EXPECT_EQ(window->state().channels[channel].SourceItem, channel);
        }
    }

    [[nodiscard]] QString panel(int index) const {
        return window->statusPanels()->panelText(index);
    }
    [[nodiscard]] QString paneText(const char* name) { return find<TextPane>(name)->toPlainText(); }

    // Lets the window run for `ms`, its ticks and the simulator going on.
    static void run(int ms) {
        waitFor([] { return false; }, ms);
    }
};

} // namespace torvex::testing
