// The parts of the window around the serial link beyond its controls: the
// port list's present devices, reconnect, with its item in the port panel's
// menu, the text-line mode, in the advanced receive pane's and the chart's
// menus, and the channels' names, in the channel editor's menu.

#include <QAction>
#include <QMenu>

#include "ui/capture/steady_micros.h"
#include "ui/panes/text_pane.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/advanced_page.h"
#include "ui/window/basic_page.h"
#include "ui/window/channel_names_menu.h"
#include "ui/window/main_window.h"
#include "ui/window/port_list.h"
#include "ui/window/receive_backlog_notice.h"
#include "ui/window/reconnect.h"
#include "ui/window/status_bar.h"
#include "ui/window/text_lines_control.h"

namespace torvex {

// The port list's present devices, the port panel's menu and reconnect;
// how much one tick takes in, and the notice when the line outruns it.
void TForm1::buildLinkParts() {
    // The display refresh and the operator need the rest of the 40 ms.
    m_pipeline->setTickBudget(steadyMicros, kTickIntakeBudgetUs);
    m_pipeline->setEchoKeep(TextPane::kReceiveCapacity);
    m_backlogNotice = std::make_unique<ReceiveBacklogNotice>(*m_status);
    m_portList = new PortList(m_basic->serialSettings()->cbb_comname, *m_session, this);
    m_portList->refresh();
    m_reconnect = new Reconnect(
        *m_session, *m_status, [this] { return settingsTexts().portName; }, this);
    QAction* reconnectItem =
        m_status->panelMenu(StatusPanels::kPort)->addAction(tr("断线自动重连"));
    m_status->setPanelHint(StatusPanels::kPort, tr("右键单击：断线自动重连、录制（F7）、回放（F8）"));
    reconnectItem->setObjectName("act_reconnect");
    reconnectItem->setCheckable(true);
    connect(reconnectItem, &QAction::toggled, m_reconnect, &Reconnect::setEnabled);
    connect(m_reconnect, &Reconnect::enabledChanged, reconnectItem, &QAction::setChecked);

    m_textLines = new TextLinesControl(m_pipeline->textLines(), this);
    m_textLines->addToPaneMenu(*m_advanced->rx2());

    useChannelNames(&m_state.channelNames);
    m_channelNamesMenu = new ChannelNamesMenu(m_state.channelNames, *m_advanced->editor(), *this);
    connect(m_channelNamesMenu, &ChannelNamesMenu::namesChanged, this, &TForm1::showChannelNames);
    m_wave->menu().addSection([this](QMenu& menu) {
        menu.addSeparator();
        m_textLines->addTo(menu);
        m_channelNamesMenu->addTo(menu);
    });
}

// The curves take the names from their next column on; what was drawn
// before keeps the name it was drawn under.
void TForm1::showChannelNames() {
    showChannelNamesFrom(m_state.wave.next_x);
}

void TForm1::showChannelNamesFrom(std::int32_t from) {
    m_shownNames = m_state.channelNames;
    m_wave->chart().setFlightNames(m_wave->flightNames(), from);
}

} // namespace torvex
