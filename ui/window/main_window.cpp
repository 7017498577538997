/*
 * Assembles the main window and drives it. The constructor builds the pages and bars first, then
 * the session, send slots, remote control and receive pipeline around one port and one shared
 * m_state, and after them the key handling. From then on work arrives through switch signals,
 * numbered timers and previewed keys. The periodic tick receives, takes over channel names, checks
 * for a lost device and refreshes the display, in that order. Settings are loaded at the first
 * show; on an allowed close the timers stop before any save.
 */
#include "ui/window/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "config/settings_file.h"
#include "serial/background_scan.h"
#include "serial/counted_write.h"
#include "serial/link_factory.h"
#include "serial/link_tap.h"
#include "serial/qt_serial_port.h"
#include "ui/capture/capture_controls.h"
#include "ui/capture/capture_player.h"
#include "ui/capture/link_recorder.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/flight/flight_page.h"
#include "ui/flight/key_control_panel.h"
#include "ui/scheduler/thread_timers.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/wave/page/wave_tool.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/font_growth.h"
#include "ui/window/advanced_page.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/display_refresh.h"
#include "ui/window/export_on_close.h"
#include "ui/window/first_connection.h"
#include "ui/window/help_window.h"
#include "ui/window/key_codes.h"
#include "ui/window/key_preview.h"
#include "ui/window/link_texts.h"
#include "ui/window/port_list.h"
#include "ui/window/receive_backlog_notice.h"
#include "ui/window/reconnect.h"
#include "ui/window/resize_follower.h"
#include "ui/window/screen_fit.h"
#include "ui/window/side_tabs.h"
#include "ui/window/status_bar.h"
#include "ui/window/text_lines_control.h"
#include "ui/window/wave_analysis_keys.h"
#include "ui/window/wave_space_key.h"
#include "ui/window/window_placer.h"
#include "ui/window/window_sink.h"
#include "ui/window/write_failure_box.h"

namespace torvex {

namespace {

// These indexes follow the order of the addPage calls in buildPages, and F1 … F4 select pages by
// the same order. A page inserted or moved there must be matched here.
constexpr int kBasicPage = 0;
constexpr int kAdvancedPage = 1;
constexpr int kWavePage = 2;
constexpr int kPagerHeight = 527;
constexpr int kControlBarHeight = 57;
constexpr int kStatusBarHeight = 19;
// The status bar covers the control bar's last row.
constexpr int kBarsOverlap = 1;
// A page at the design width: the window less the tabs.
constexpr int kPageWidth = TForm1::kClientWidth - SideTabs::kTabWidth;

} // namespace

// A null port or prober is replaced by the real one; one passed in is used instead. The port is
// wrapped with *m_recorder while the members are being initialized, so m_recorder must stay
// declared before m_port in the class.
TForm1::TForm1(std::filesystem::path settingsFile, QWidget* parent,
               std::unique_ptr<SerialPort> port, std::unique_ptr<PortProber> prober)
    : QWidget(parent), m_settingsFile(std::move(settingsFile)),
      m_settingsStore(std::make_unique<SettingsFile>(m_settingsFile)),
      m_timers(std::make_unique<ThreadTimers>()), m_recorder(std::make_unique<LinkRecorder>()),
      m_player(std::make_unique<CapturePlayer>()),
      m_port(std::make_unique<TappedPort>(port ? std::move(port) : makeLinkPort(), *m_recorder)),
      m_prober(prober ? std::move(prober) : std::make_unique<QtPortProber>()) {
    setObjectName("TForm1");
    setWindowTitle(tr(kTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Set before the pages exist, so a part that gets this reporter can call it at any later time.
    // showFailureBox therefore checks m_exportOnClose for null, as it is created further down.
    m_reportError = [this](const QString& message) { showFailureBox(message); };
    m_writeFailureBox = std::make_unique<WriteFailureBox>(*this);

    // The widgets come first: the sink, the capture controls and the key helpers below take
    // references or pointers to what this creates.
    buildPages();
    setMinimumSize(kSmallestWindow);
    m_wave->exporter().setErrorReporter([this](const QString& message) { m_reportError(message); });
    m_exportOnClose = new ExportOnClose(m_wave->exporter(), *this);
    m_sink = std::make_unique<WindowSink>(*m_wave, *m_controlBar);
    m_alerts = std::make_unique<LinkAlerts>(static_cast<SessionView&>(*this));
    m_session = std::make_unique<SerialSession>(*m_port, *m_prober, *m_timers, m_state,
                                                static_cast<SessionView&>(*this), *m_alerts);
    // A driver that hangs in a probe must not hold the window.
    if (dynamic_cast<QtPortProber*>(m_prober.get())) {
        // Only the Qt prober gets the background scanner. With another prober passed in, m_scanner
        // stays empty and the session is given none.
        m_scanner = std::make_unique<BackgroundScan>();
        m_session->setScanner(m_scanner.get());
    }
    m_sendSlots = std::make_unique<SendSlots>(*m_port, *m_timers, m_state,
                                              static_cast<SendSlotsView&>(*this), *m_alerts);
    m_remote = std::make_unique<RemoteControl>(*m_port, *m_timers, m_state,
                                               static_cast<RemoteControlView&>(*this), *m_alerts);
    m_pipeline = std::make_unique<ReceivePipeline>(m_state, buildShareParts(*m_sink));
    m_capture = new CaptureControls(*m_recorder, *m_player, static_cast<CaptureView&>(*this),
                                    CaptureControls::visibleStartFolder(),
                                    m_status->panelMenu(StatusPanels::kPort), this);
    buildLinkParts();
    buildLanguageMenu();
    connectControls();
    wireTimers();
    m_keyPreview = std::make_unique<KeyPreview>(
        *this, [this](int key) { FormKeyDown(key); }, [this] { FormKeyUp(); });
    m_waveSpaceKey = std::make_unique<WaveSpaceKey>(
        *this, [this] { return m_pages->ActivePageIndex() == kWavePage; });
    new WindowPlacer(*this);
    m_waveAnalysisKeys = std::make_unique<WaveAnalysisKeys>(
        *this, *m_wave, [this] { return m_pages->ActivePageIndex() == kWavePage; });

    // Centres the window in the area the desktop leaves free. With 1920 x 1040 free at the origin
    // and a window of 1000 x 600, (959, 519) less (499, 299) puts its corner at (460, 220).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() {
    releaseChannelNames(&m_state.channelNames);
    // The key helpers go before the other members because their callbacks use this window's state
    // and pages. KeyPreview filters the events of the whole application, so it would otherwise
    // still be called during the teardown.
    m_keyPreview.reset();
    m_waveSpaceKey.reset();
    m_waveAnalysisKeys.reset();
    // The timer handlers capture this and call into the session, the senders and the pages, so
    // none may fire while those are being destroyed.
    m_timers->disableAll();
}

void TForm1::buildPages() {
    m_pages = new SideTabs;
    m_pages->setObjectName("AdvOfficePager1");
    m_basic = new BasicPage(m_pages);
    m_advanced = new AdvancedPage(m_state, *m_timers, m_pages);
    auto* wavePage = new QWidget(m_pages);
    wavePage->setObjectName("AdvOfficePager13");
    m_wave = new WaveView(m_state.wave, wavePage);
    m_wave->move(0, 2);
    addWaveTools(*m_wave);
    m_wave->chart().setToolTip(
        tr("右键单击（不拖动）：波形菜单（暂停、读数、导出、测量、频谱、阶跃响应）"));
    auto* flightPage = new QWidget(m_pages);
    flightPage->setObjectName("AdvOfficePage1");
    m_flight = new FlightPage(flightPage);
    m_pages->addPage(m_basic, tr(" 基本功能"));
    m_pages->addPage(m_advanced, tr(" 高级收码"));
    m_pages->addPage(wavePage, tr(" 波形显示"));
    m_pages->addPage(flightPage, tr(" 飞控状态"));
    m_controlBar = new ControlBar(this);
    m_status = new StatusPanels(this);
    m_notices = new FirstConnectionNotices(this);

    // The design size holds at the design font. A larger font needs more
    // room than its rows have there: the areas grow downwards (and the
    // flight page to the left, into the half it leaves empty) by what their
    // contents need, never shrinking below the design.
    const QSize flightSize = m_flight->sizeHint();
    // The tallest need decides for all pages. If the basic page needs 540 and the advanced one
    // 500, the result is 540, and m_designSize below becomes 13 higher than the design's 527 alone
    // would make it.
    const int pagerHeight =
        std::max({kPagerHeight, m_basic->neededHeight(), m_advanced->neededHeight()});
    m_barHeight = std::max(kControlBarHeight, m_controlBar->minimumSizeHint().height());
    m_statusHeight = grownHeight(kStatusBarHeight, m_status->neededHeight(), font());
    // The status bar covers the control bar's last row, as in the design.
    m_designSize = QSize(kClientWidth, kClientHeight + (pagerHeight - kPagerHeight) +
                                           (m_barHeight - kControlBarHeight) +
                                           (m_statusHeight - kStatusBarHeight));
    m_pageArea = makePageArea(*this, m_pages, QSize(kClientWidth, pagerHeight));
    // A larger window gives its room to the chart and to the flight page,
    // which stays at the right, as high as the page.
    new ResizeFollower(*wavePage, [this, wavePage] {
        // Keeps the 2 pixel gap above the chart that the first move(0, 2) gave it, so the height
        // is 2 less than the page's.
        m_wave->setGeometry(0, 2, wavePage->width(), wavePage->height() - 2);
    });
    const int flightWidth = std::min(flightSize.width(), kClientWidth - SideTabs::kTabWidth);
    // While keyboard control is on, what it sends is shown in the half the
    // instruments leave empty.
    m_keyPanel = new KeyControlPanel(flightPage);
    m_keyPanel->hide();
    new ResizeFollower(*flightPage, [this, flightPage, flightWidth] {
        // Half of the width beyond the design goes to the flight page, the rest to the empty side.
        // A page 200 pixels wider than kPageWidth makes the instruments 100 wider, but never wider
        // than the page itself.
        const int width = std::min(flightPage->width(),
                                   flightWidth + std::max(0, flightPage->width() - kPageWidth) / 2);
        m_flight->setGeometry(flightPage->width() - width, 0, width, flightPage->height());
        // The 8 pixels are the panel's margins, 4 on each side. When the instruments fill the page
        // this is negative and the panel gets width 0, which the keyboard switch checks before
        // showing it.
        const int room = flightPage->width() - width - 8;
        m_keyPanel->setGeometry(4, 4, std::max(0, room),
                                std::min(m_keyPanel->sizeHint().height(), flightPage->height() - 8));
    });
    resize(m_designSize);
    // Qt holds back the resize event of a window that is not shown yet, so the parts are placed
    // here directly instead of waiting for resizeEvent.
    layoutParts();

    m_waveDialog = new WaveSettingsDialog(*m_wave, m_state.channels, m_state.wave, this);
    m_help = new HelpWindow(this);
    // With an error code absolute() does not throw; if it fails, the help shows the path as it was
    // given.
    std::error_code error;
    const std::filesystem::path shown = std::filesystem::absolute(m_settingsFile, error);
    m_help->setSettingsFile(QDir::toNativeSeparators(
        QString::fromStdU16String((error ? m_settingsFile : shown).u16string())));
}

// The pages above, in their scroll area; the control bar and the status bar
// at the bottom, always in view.
void TForm1::layoutParts() {
    // At height 602 with bars of 57 and 19 this is 527: the control bar takes rows 527 to 583 and
    // the status bar starts at 583, the shared row. In a very low window the value can be
    // negative, hence the limits at 0 for the page area and the notices.
    const int barsTop = height() - m_statusHeight - m_barHeight + kBarsOverlap;
    m_pageArea->setGeometry(0, 0, width(), std::max(0, barsTop));
    m_controlBar->setGeometry(0, barsTop, width(), m_barHeight);
    m_status->setGeometry(0, height() - m_statusHeight, width(), m_statusHeight);
    // Both bars claim the shared row; raising the status bar makes it the one that is seen there.
    m_status->raise();
    m_notices->place(QRect(0, 0, width(), std::max(0, barsTop)));
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void TForm1::connectControls() {
    ControlBar* bar = m_controlBar;
    connect(bar->swc_commopen, &SwitchLed::changed, this, [this] {
        m_reconnect->operatorToggled();
        m_session->swc_commopenChange();
    });
    connect(bar->swc_autosend, &SwitchLed::changed, this,
            [this] { m_sendSlots->swc_autosendChange(); });
    // The origin is read from m_state only after the remote control has handled the switch, so the
    // panel shows the values that call leaves behind.
    connect(bar->swc_keycontrol, &SwitchLed::changed, this, [this] {
        const bool on = m_controlBar->swc_keycontrol->isActive();
        m_remote->swc_keycontrolChange(on);
        m_keyPanel->setVisible(on && m_keyPanel->width() > 0);
        m_keyPanel->showOrigin(m_state.keys.origin_x, m_state.keys.origin_y);
    });
    connect(bar->swc_waveshow, &SwitchLed::changed, this, &TForm1::swc_waveshowChange);
    connect(bar->swc_flywaveshow, &SwitchLed::changed, this, &TForm1::swc_flywaveshowChange);
    connect(bar->iswb_clear, &SwitchLed::clicked, this, &TForm1::iswb_clearClick);

    // Slots count from 1, and the same number is the slot's timer in wireTimers. The switch of a
    // single slot and the common auto-send switch end in the same handler.
    for (int slot = 1; slot <= kSendSlotCount; ++slot) {
        SendSlotGroup* group = m_basic->slotGroup(slot);
        connect(group, &SendSlotGroup::textChanged, this, [this] { m_sendSlots->TxTextCapture(); });
        connect(group, &SendSlotGroup::autoSendToggled, this,
                [this] { m_sendSlots->swc_autosendChange(); });
        connect(group, &SendSlotGroup::sendClicked, this,
                [this](int n) { m_sendSlots->btn_commtxClick(n); });
    }
    connect(m_basic->serialSettings()->lbl12, &ClickableLabel::clicked, this, [this] {
        m_portList->refresh();
        m_session->CommScanPorts();
    });
}

// Timers share one numbering: the first kSendSlotCount belong to the send slots, the named ones to
// the window's own work. Only the named ones get an interval here. The handlers look up their part
// when they fire, not when they are set.
void TForm1::wireTimers() {
    m_timers->setTimerInterval(kTimerKeyControl, kControlTickMs);
    m_timers->setTimerInterval(kTimerTick, kTickMs);
    m_timers->setTimerInterval(kTimerEditorCommit, FrameChannelEditor::kCommitDelayMs);
    for (int slot = 1; slot <= kSendSlotCount; ++slot)
        m_timers->setHandler(slot, [this, slot] { m_sendSlots->iThreadTimers1Timer(slot); });
    m_timers->setHandler(kTimerKeyControl, [this] { m_remote->iThreadTimers1Timer7(); });
    m_timers->setHandler(kTimerTick, [this] { iThreadTimers1Timer8(); });
    m_timers->setHandler(kTimerEditorCommit,
                         [this] { m_advanced->editor()->iThreadTimers1Timer9(); });
}

// A fresh copy of the switch positions on each call, with nothing stored. The editor adds its own
// part last, to the same structure.
RxSwitches TForm1::readSwitches() const {
    RxSwitches s;
    const ControlBar* bar = m_controlBar;
    s.basicEcho = bar->swc_rxtx1->isActive();
    s.charMode = m_basic->serialSettings()->rdb_commrx1chr->isChecked();
    s.advancedReceive = bar->swc_rx2->isActive();
    s.frameTraces = bar->swc_rxshow->isActive();
    s.waveShow = bar->swc_waveshow->isActive();
    s.flightWaveShow = bar->swc_flywaveshow->isActive();
    s.advancedPageShown = m_pages->ActivePageIndex() == kAdvancedPage;
    s.textLines = m_textLines->isOn();
    m_advanced->editor()->readSwitches(s);
    return s;
}

// One tick of the window. Receiving comes before the display refresh so that the panes and curves
// show what arrived in this same tick, and the names are applied in between so that the refresh
// already has them.
void TForm1::iThreadTimers1Timer8() {
    SpottingSource source(m_capture->tickSource(*m_port), m_notices->spotter(),
                          m_notices->looking());
    runReceive(source);
    if (const QString note = m_textLines->takeNote(); !note.isEmpty())
        showNotice(note);
    // A text line named a channel: its curve has the name from that line's column on.
    const std::optional<std::int32_t> namedAt = m_pipeline->takeNamedAt();
    // The names are compared with those last shown, so a change from elsewhere is noticed too.
    // Without a column from a text line, the new names count from the next column to be drawn.
    if (m_state.channelNames != m_shownNames)
        showChannelNamesFrom(namedAt.value_or(m_state.wave.next_x));
    countSent(*m_port, m_state.counters);
    // The session is told whether automatic reconnection is off; when it reports a loss, the
    // reconnect part gets the device's text in the window's language.
    if (m_session->handleDeviceLoss(!m_reconnect->enabled()))
        m_reconnect->deviceLost(linkText(m_session->lostDeviceText()));
    m_capture->afterTick();
    m_backlogNotice->afterTick(m_port->receiveHeldBack());
    const bool waveOn =
        m_controlBar->swc_waveshow->isActive() || m_controlBar->swc_flywaveshow->isActive();
    runDisplayRefresh(m_state,
                      {m_basic->rx1(), m_advanced->rx2(), m_advanced->editor()->dataPane(), m_wave,
                       m_status, m_flight},
                      waveOn);
    m_session->blinkStep();
    // Runs once after a refused close, when the blinking has run out. The flag keeps later ticks
    // from overwriting other hints in this panel with the initial text.
    if (m_closeRefused && m_state.CloseBlinkCount <= 0) {
        m_closeRefused = false;
        m_status->setPanelText(StatusPanels::kHint, StatusPanels::initialText(StatusPanels::kHint));
    }
    updateNotices();
}

void TForm1::updateNotices() {
    FirstConnectionNotices::State now;
    now.portOpen = m_session->isOpen();
    now.advancedReceive = m_controlBar->swc_rx2->isActive();
    now.waveOn =
        m_controlBar->swc_waveshow->isActive() || m_controlBar->swc_flywaveshow->isActive();
    now.wavePageShown = m_pages->ActivePageIndex() == kWavePage;
    // One ticked curve is enough, so the search ends at the first.
    for (int n = 1; n <= kChannelCount && !now.anyCurveTicked; ++n)
        now.anyCurveTicked = m_wave->seriesVisible(n);
    m_notices->update(now);
}

// Empties the chart and the receive panes and zeroes both counters, while the window width of the
// chart is kept. next_x must return to 0 together with the curves, or new points would start far
// from the cleared chart's beginning. The tick is switched on as well, in case it was stopped.
void TForm1::iswb_clearClick() {
    m_wave->clearWave(m_state.wave.window);
    m_state.wave.next_x = 0;
    m_basic->rx1()->clear();
    m_advanced->rx2()->clear();
    m_advanced->editor()->dataPane()->clear();
    m_state.counters.rx = 0;
    m_state.counters.tx = 0;
    m_timers->setTimerEnabled(kTimerTick, true);
}

// At most one of the two wave switches is on. The legend names follow the
// switch last turned on.
void TForm1::swc_waveshowChange() {
    // Turning the other switch off may bring its own handler here, but that one then finds its
    // switch inactive and does nothing, so the two cannot go back and forth. Switching off leaves
    // the legend names alone.
    if (m_controlBar->swc_waveshow->isActive()) {
        m_controlBar->swc_flywaveshow->setActive(false);
        m_wave->setFlightNames(false);
    }
}

void TForm1::swc_flywaveshowChange() {
    if (m_controlBar->swc_flywaveshow->isActive()) {
        m_controlBar->swc_waveshow->setActive(false);
        m_wave->setFlightNames(true);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the window reappears, but the settings may be loaded only
    // once, or they would replace what the operator has changed since. The opening place and size
    // are noted before that load.
    if (!m_shown) {
        m_shown = true;
        m_openedAt = QRect(pos(), size());
        FormShow();
    }
}

void TForm1::FormShow() {
    // The default texts go in before the settings are loaded; the other way round they would
    // overwrite any text the load had set. The editors and the chart are set up last, from the
    // state as it then stands.
    for (int n = 0; n < kCustomFrameCount; ++n)
        m_state.frames[n].FunText = defaultFunText(n);
    SettingsLoad();
    m_basic->rx1()->clear();
    m_advanced->rx2()->clear();
    m_advanced->editor()->dataPane()->clear();
    m_controlBar->setActivePageIndex(0);
    m_advanced->editor()->initEditors();
    m_wave->initWindow(m_state.wave.window);
}

// Says whether the window may close. An open port refuses first and starts the blinking, then a
// pending export may refuse; nothing has been stopped or saved by then, so the window simply goes
// on working.
bool TForm1::FormCloseQuery() {
    if (m_session->isOpen()) {
        m_state.CloseBlinkCount = kBlinkTicks;
        // Said while the switch blinks.
        m_closeRefused = true;
        m_status->setPanelText(StatusPanels::kHint, tr("先关闭串口"));
        return false;
    }
    if (!m_exportOnClose->allowsClose(!m_endedByDesktop))
        return false;
    // A commit the operator already asked for (a tab change, a radio click)
    // is stored before the tables are saved.
    m_advanced->editor()->finishPendingCommit();
    // Stopped first, so no tick runs while a failed save waits for the operator.
    for (int timer = 1; timer <= kTimerCount; ++timer)
        m_timers->setTimerEnabled(timer, false);
    // The program ends once this returns: a failure is read before that.
    m_closing = true;
    // While m_closing is set, showFailureBox waits for an answer, so a save that fails is seen
    // before the window goes.
    if (m_savesSettings)
        SettingsSave();
    m_closing = false;
    return true;
}

// The box blocks nothing: the 40 ms tick keeps receiving while it is shown,
// and the operator can still reach every control (switch off auto-send or
// keyboard control while a failure is on screen). A box raised by the close
// waits for the operator instead, or it would vanish with the window unseen.
void TForm1::showFailureBox(const QString& message) {
    // When the desktop ends the program, the message goes to the error stream and no box is opened
    // that would wait for an answer.
    if (m_endedByDesktop) {
        std::fprintf(stderr, "torvex: %s\n", message.toLocal8Bit().constData());
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    // exec() returns only when the box is answered, so it can be deleted at once. The box shown
    // below outlives this call and deletes itself when closed.
    if (m_closing || (m_exportOnClose && m_exportOnClose->closePending())) {
        box->exec();
        delete box;
        return;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// The capture is finished and the two dialogs are closed only after the query agrees; a refused
// close leaves them as they were.
void TForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        m_capture->finish();
        m_help->close();
        m_waveDialog->close();
        event->accept();
    } else {
        event->ignore();
    }
}

// Gets virtual-key codes from KeyPreview, without auto-repeats. The page keys are F1 … F4: 0x70
// gives page 0, 0x73 page 3. Every key, these included, also becomes held_key, so a second press
// replaces the first.
void TForm1::FormKeyDown(int key) {
    if (key == kVkF12)
        m_help->showInFront();
    if (m_pages->ActivePageIndex() == kWavePage && key == kVkF9)
        m_waveDialog->showAndRaise();
    if (m_pages->ActivePageIndex() == kWavePage && key == kVkSpace)
        m_wave->setHeld(!m_wave->held());
    if (key >= kVkF1 && key <= kVkF1 + 3)
        m_pages->setActivePageIndex(key - kVkF1);
    m_capture->keyDown(key);
    m_state.keys.held_key = key;
}

// Runs on the release of any key and when the window is deactivated; 0 stands for no key held.
void TForm1::FormKeyUp() {
    m_state.keys.held_key = 0;
    m_state.keys.aux_latch = false;
}

// Looks only among the wave view's direct children and gives null when none is a SignalAnalysis,
// so callers must check.
SignalAnalysis* TForm1::signalAnalysis() const {
    return m_wave->findChild<SignalAnalysis*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace torvex
