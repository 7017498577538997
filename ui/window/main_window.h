#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "link/receive_pipeline.h"
#include "link/shared_state.h"
#include "serial/remote_control.h"
#include "serial/send_slots.h"
#include "serial/send_slots_view.h"
#include "serial/serial_session.h"
#include "serial/session_view.h"
#include "ui/capture/capture_view.h"
#include "ui/window/language.h"

class QScrollArea;

namespace torvex {

class AdvancedPage;
class BasicPage;
class CaptureControls;
class CapturePlayer;
class LinkRecorder;
class ControlBar;
class FlightPage;
class KeyControlPanel;
class FrameChannelEditor;
class HelpWindow;
class KeyPreview;
class SignalAnalysis;
class PortList;
class Reconnect;
class ReceiveBacklogNotice;
class SettingsFile;
class ShareControls;
class SideTabs;
class StatusPanels;
class ChannelNamesMenu;
class TextLinesControl;
class ThreadTimers;
class WaveSettingsDialog;
class WaveAnalysisKeys;
class WaveSpaceKey;
class ExportOnClose;
class FirstConnectionNotices;
class WaveView;
class WriteFailureBox;
struct Settings;
struct TorvexSettings;

// TForm1, the one main window: four pages, the control bar and the status
// bar. It owns the port, the timers and the shared state, and carries the
// program's operations as its handlers.
class TForm1 : public QWidget,
               private SessionView,
               private SendSlotsView,
               private RemoteControlView,
               private CaptureView {
    Q_OBJECT
public:
    // The reporter shows a failure to the operator; the default is a warning box.
    using ErrorReporter = std::function<void(const QString& message)>;

    static constexpr char kTitle[] = QT_TRANSLATE_NOOP("torvex::TForm1", "串口上位机 Torvex");
    static constexpr int kClientWidth = 900;
    static constexpr int kClientHeight = 602;
    static constexpr int kBlinkTicks = 80;
    static constexpr int kTickMs = 40; // timer 8: receive, refresh, blink
    // The most a tick works on received bytes before it leaves the rest for
    // the next tick.
    static constexpr std::int64_t kTickIntakeBudgetUs = 20000;

    // The port and prober default to the real serial port.
    explicit TForm1(std::filesystem::path settingsFile, QWidget* parent = nullptr,
                    std::unique_ptr<SerialPort> port = {}, std::unique_ptr<PortProber> prober = {});
    ~TForm1() override;

    // Write failures of the link go to it too, instead of the one write-failure box.
    void setErrorReporter(ErrorReporter reporter) {
        m_reportError = std::move(reporter);
        m_defaultReporter = false;
    }

    // Whether the close saves the settings file; off for a second window
    // on a file another window saves. The title says so.
    void setSavesSettings(bool saves);
    [[nodiscard]] bool savesSettings() const { return m_savesSettings; }
    // The desktop ends the program (SIGTERM, SIGHUP): the port is closed and
    // the window closes as at the operator's close, with its save and the
    // recording finished. Nobody is left to read a box: a failure goes to
    // the standard error output.
    void endByDesktop();
    // A message that needs no answer, in a box that does not hold the window.
    void showNotice(const QString& text);
    // Fits the window into its screen's available area before it is first
    // shown: its design size where there is room, smaller (its contents
    // scrolling) on a screen too small for it.
    void placeOnScreen();
    // As above, then where the settings say the operator left it, on a
    // screen that still exists.
    void placeOnScreen(const TorvexSettings& saved);
    // kClientWidth × kClientHeight at the design font, taller where a larger
    // font needs more room.
    [[nodiscard]] QSize designSize() const { return m_designSize; }
    // The window's language, the one its texts were made in. Another one
    // closes the window as the operator's close does (refused while the port
    // is open) so that the start builds it anew in that language.
    [[nodiscard]] Language language() const { return m_language; }
    void chooseLanguage(Language language);
    // The language to build the window in again once it closed; none after a close.
    [[nodiscard]] std::optional<Language> restartLanguage() const { return m_restartLanguage; }

    [[nodiscard]] LinkState& state() { return m_state; }
    [[nodiscard]] ThreadTimers& timers() { return *m_timers; }
    [[nodiscard]] SerialSession& session() { return *m_session; }
    [[nodiscard]] ReceivePipeline& pipeline() { return *m_pipeline; }
    [[nodiscard]] StatusPanels* statusPanels() const { return m_status; }
    [[nodiscard]] SideTabs* pages() const { return m_pages; }
    [[nodiscard]] ControlBar* controlBar() const { return m_controlBar; }
    [[nodiscard]] BasicPage* basicPage() const { return m_basic; }
    [[nodiscard]] AdvancedPage* advancedPage() const { return m_advanced; }
    [[nodiscard]] WaveView* waveView() const { return m_wave; }
    [[nodiscard]] SignalAnalysis* signalAnalysis() const;
    [[nodiscard]] FlightPage* flightPage() const { return m_flight; }
    [[nodiscard]] KeyControlPanel* keyControlPanel() const { return m_keyPanel; }
    [[nodiscard]] HelpWindow* helpWindow() const { return m_help; }
    [[nodiscard]] PortList* portList() const { return m_portList; }
    // Publishing to an MQTT broker; null in a build without MQTT.
    [[nodiscard]] ShareControls* share() const { return m_share; }
    [[nodiscard]] Reconnect* reconnect() const { return m_reconnect; }
    [[nodiscard]] TextLinesControl* textLines() const { return m_textLines; }
    [[nodiscard]] ChannelNamesMenu* channelNamesMenu() const { return m_channelNamesMenu; }
    [[nodiscard]] WaveSettingsDialog* waveSettingsDialog() const { return m_waveDialog; }
    [[nodiscard]] CaptureControls* capture() const { return m_capture; }
    [[nodiscard]] LinkRecorder& recorder() { return *m_recorder; }
    [[nodiscard]] CapturePlayer& player() { return *m_player; }

    // The handlers, named after the control and the event.
    void FormShow();
    [[nodiscard]] bool FormCloseQuery();
    void FormKeyDown(int key);
    void FormKeyUp();
    void iThreadTimers1Timer8();
    void iswb_clearClick();
    void swc_waveshowChange();
    void swc_flywaveshowChange();

    void SettingsLoad();
    void SettingsSave();

    // The switches of this tick, as the receive pipeline reads them.
    [[nodiscard]] RxSwitches readSwitches() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPages();
    void layoutParts();
    // The first-connection banners, after each tick and each change of the port.
    void updateNotices();
    void connectControls();
    void wireTimers();
    void buildLinkParts();
    void buildLanguageMenu();
    // The sink the receive pipeline writes to: the window's own, or the
    // publisher's collector in front of it.
    [[nodiscard]] RxSink& buildShareParts(RxSink& windowSink);
    void runReceive(ByteSource& source);
    void applyShareSettings(const TorvexSettings& settings);
    void storeShareSettings(TorvexSettings& settings) const;
    void applySettings(const Settings& settings);
    [[nodiscard]] Settings gatherSettings() const;
    // The window's place and size, when the operator moved or resized it.
    void storePlacement(TorvexSettings& t) const;
    void showFailureBox(const QString& message);
    // The wave page takes the channels' names as they are now, for the
    // columns from `from` on (the next one when not given).
    void showChannelNames();
    void showChannelNamesFrom(std::int32_t from);

    // SessionView
    [[nodiscard]] PortSettingsTexts settingsTexts() const override;
    void setOpenSwitchCaption(const std::string& caption) override;
    void setOpenSwitchColor(std::uint32_t color) override;
    void showOpenSwitchState(bool on) override;
    void setPortStatusText(const std::string& text) override;
    void showPortFailure(const std::string& reason, const std::string& systemText) override;
    void setSettingsEnabled(bool enabled) override;
    void selectPortEntry(int index) override;
    void setPortNameText(const std::string& text) override;
    void showError(const std::string& utf8Text) override;
    void showWriteFailure(const std::string& utf8Text) override;
    // SendSlotsView
    [[nodiscard]] std::string slotText(int slot) const override;
    [[nodiscard]] bool slotHex(int slot) const override;
    [[nodiscard]] bool slotAutoSend(int slot) const override;
    [[nodiscard]] std::string slotIntervalText(int slot) const override;
    [[nodiscard]] bool autoSendOn() const override;
    // RemoteControlView
    [[nodiscard]] ScreenPoint cursorPosition() const override;
    void showPage(int index) override;
    void showChannels(const RcChannels& channels) override;
    // CaptureView
    [[nodiscard]] bool portOpen() const override;
    [[nodiscard]] std::string portSettingsText() const override;
    void setPortSwitchEnabled(bool enabled) override;
    [[nodiscard]] bool tickRunning() const override;
    void setTickRunning(bool running) override;
    void showCaptureStatus(const QString& text, const QString& detail) override;
    void reportCaptureError(const QString& message) override;
    void countSentBytes(std::uint64_t bytes) override;

    std::filesystem::path m_settingsFile;
    std::unique_ptr<SettingsFile> m_settingsStore; // the file as read at start, for the save
    LinkState m_state;
    ErrorReporter m_reportError;
    bool m_defaultReporter = true;
    std::unique_ptr<WriteFailureBox> m_writeFailureBox;
    bool m_shown = false;
    bool m_closing = false; // a failure now is shown before the program ends
    bool m_savesSettings = true;
    QSize m_designSize{kClientWidth, kClientHeight};
    std::optional<QRect> m_openedAt; // the place and size it was first shown at
    bool m_geometryKept = false;     // the settings file had a place for it
    bool m_closeRefused = false; // the hint panel says why until the blinking ends
    int m_barHeight = 0;
    int m_statusHeight = 0;
    bool m_endedByDesktop = false;
    Language m_language = installedLanguage();
    std::optional<Language> m_restartLanguage;

    std::unique_ptr<ThreadTimers> m_timers;
    std::unique_ptr<LinkRecorder> m_recorder; // taps the port, so made before it
    std::unique_ptr<CapturePlayer> m_player;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<PortProber> m_prober;
    std::unique_ptr<PortScanner> m_scanner; // the real ports' probes, beside the window
    std::unique_ptr<RxSink> m_sink;
    std::unique_ptr<LinkAlerts> m_alerts;
    std::unique_ptr<SerialSession> m_session;
    std::unique_ptr<SendSlots> m_sendSlots;
    std::unique_ptr<RemoteControl> m_remote;
    std::unique_ptr<ReceivePipeline> m_pipeline;
    std::unique_ptr<ReceiveBacklogNotice> m_backlogNotice;
    std::unique_ptr<KeyPreview> m_keyPreview;
    std::unique_ptr<WaveSpaceKey> m_waveSpaceKey;
    std::unique_ptr<WaveAnalysisKeys> m_waveAnalysisKeys;
    ExportOnClose* m_exportOnClose = nullptr;

    QScrollArea* m_pageArea = nullptr; // the pages, scrolled where the window is too small
    SideTabs* m_pages = nullptr;
    BasicPage* m_basic = nullptr;
    AdvancedPage* m_advanced = nullptr;
    WaveView* m_wave = nullptr;
    FlightPage* m_flight = nullptr;
    KeyControlPanel* m_keyPanel = nullptr; // what keyboard control sends, while it is on
    ControlBar* m_controlBar = nullptr;
    StatusPanels* m_status = nullptr;
    FirstConnectionNotices* m_notices = nullptr;
    HelpWindow* m_help = nullptr;
    PortList* m_portList = nullptr;
    Reconnect* m_reconnect = nullptr;
    TextLinesControl* m_textLines = nullptr;
    ChannelNamesMenu* m_channelNamesMenu = nullptr;
    ChannelNames m_shownNames; // the names the wave page shows
    WaveSettingsDialog* m_waveDialog = nullptr;
    CaptureControls* m_capture = nullptr;
    ShareControls* m_share = nullptr;
};

} // namespace torvex
