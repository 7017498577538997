// The port list offers the serial devices present after its twenty fixed
// entries, reads them again before it opens and before a scan, and the scan
// probes them too: a pseudo-terminal's link in the folder of stable names
// plays a plugged-in USB adapter.

#include <QComboBox>
#include <QAbstractItemView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "config/settings.h"
#include "serial/qt_serial_port.h"
#include "tests/serial/pty_pair.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/control_bar.h"
#include "ui/window/port_list.h"
#include "ui/window/status_bar.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

namespace fs = std::filesystem;

class PortListTest : public WindowTest {
protected:
    fs::path byId = folder / "by-id";
    fs::path link = byId / "usb-Torvex_Sim_0001-if00-port0";
    std::optional<PtyPair> adapter{std::in_place};

    void SetUp() override {
        fs::create_directories(byId);
        fs::create_symlink(adapter->path(), link);
    }

    TForm1& openWithFolders() {
        TForm1& w = open();
        w.portList()->setDeviceFolders({folder / "dev", byId, folder / "sys"});
        return w;
    }
    // A click on the list's arrow, as the operator opens it.
    void openList() {
        auto* box = find<QComboBox>("cbb_comname");
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrow.center());
        EXPECT_TRUE(box->view()->isVisible());
        box->hidePopup();
    }
    [[nodiscard]] QStringList entries() {
        auto* box = find<QComboBox>("cbb_comname");
        QStringList all;
        for (int i = 0; i < box->count(); ++i)
            all << box->itemText(i);
        return all;
    }
    static void waitForScan(TForm1& w) {
        for (int i = 0; i < 12000 && w.session().scanning(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(w.session().scanning());
    }
    // Whether this machine has a fixed entry that opens (a real adapter):
    // the scan would stop there first.
    static bool aFixedEntryOpens() {
        QtPortProber probe;
        for (const std::string& name : portListNames()) {
            if (probe.canOpen(name))
                return true;
        }
        return false;
    }
};

TEST_F(PortListTest, APresentAdapterIsOfferedAfterTheFixedEntriesAndTheScanFindsIt) {
    TForm1& w = openWithFolders();
    auto* box = find<QComboBox>("cbb_comname");
    box->setCurrentIndex(3);
    // Opening the list reads the devices again.
    openList();
    QStringList expected;
    for (const std::string& name : portListNames())
        expected << QString::fromStdString(name);
    expected << QString::fromStdString(link.string());
    EXPECT_EQ(entries().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(box->currentIndex(), 3); // the choice stays

    if (!aFixedEntryOpens()) {
        QTest::mouseClick(find<QLabel>("lbl12"), Qt::LeftButton);
        waitForScan(w); // the probes run beside the window
        EXPECT_EQ(box->currentText(), QString::fromStdString(link.string()));
    } else {
        box->setCurrentIndex(20);
    }
    w.controlBar()->swc_commopen->click();
    ASSERT_TRUE(w.session().isOpen()) << w.session().lastOpenError();
    w.controlBar()->swc_commopen->click();

    // Kept by its name, not by a position that means another device tomorrow.
    ASSERT_TRUE(w.close());
    Settings stored;
    stored.load(settingsFile);
    EXPECT_EQ(stored.portName, link.string());
    EXPECT_EQ(stored.portIndex, -1);
    window.reset();
    open();
    EXPECT_EQ(find<QComboBox>("cbb_comname")->currentText(), QString::fromStdString(link.string()));
}

TEST_F(PortListTest, AnUnpluggedAdapterLeavesTheListAndAnEmptyScanSaysWhy) {
    openWithFolders();
    auto* box = find<QComboBox>("cbb_comname");
    openList();
    EXPECT_EQ(box->count(), 21);

    // Unplugged: the device and its stable name go together, as udev removes
    // them. A dangling link would name whatever pseudo-terminal another test
    // opens next under the freed number.
    adapter.reset();
    fs::remove(link);
    if (aFixedEntryOpens())
        GTEST_SKIP() << "a serial device of this machine answers on a fixed entry";
    QTest::mouseClick(find<QLabel>("lbl12"), Qt::LeftButton);
    waitForScan(*window);
    EXPECT_EQ(entries().size(), 20);
    EXPECT_EQ(box->currentText(), QString::fromUtf8("无可用串口!"));
    const StatusPanels* panels = window->statusPanels();
    // Nothing plugged in: no adapter, not the last entry's reason.
    EXPECT_EQ(panels->panelText(StatusPanels::kPort), QString::fromUtf8("未找到串口适配器"));
    EXPECT_FALSE(panels->panelToolTip(StatusPanels::kPort).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
} // namespace torvex::testing
