#pragma once
// Every setting that survives a restart, as one plain value, and its file
// SETSAVE.INI. The main window copies a loaded Settings into its controls and
// tables, and gathers one from them before a save.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "config/series_colors.h"
#include "link/frame_tables.h"
#include "link/shared_state.h"

namespace torvex {

class IniDocument;

// One send slot, sections 发送1 … 发送6.
struct SendSlotSettings {
    std::string text;              // 内容: Memo_txN, UTF-8, lines separated by CR LF
    bool hex = true;               // HEX格式: rdb_commtxNhex checked, rdb_commtxNchr the opposite
    bool autoSend = false;         // 自动发送: ckb_commtxNautosend
    std::string interval = "1000"; // 时间间隔: Edit_commtxNtime, kept as typed
};

// One curve of the wave chart, sections 波形设置0 … 波形设置19 (Series1 … Series20).
struct SeriesSettings {
    bool visible = false;   // Visable: the series' Active
    std::int32_t color = 0; // color: 0x00BBGGRR
};

// A file without a curve's colour draws it in its design colour, not in
// black, which vanishes on the chart's dark background.
[[nodiscard]] constexpr std::array<SeriesSettings, kChannelCount> defaultSeriesSettings() {
    static_assert(kChannelCount == kSeriesCount);
    std::array<SeriesSettings, kChannelCount> series{};
    for (std::size_t n = 0; n < series.size(); ++n)
        series[n].color = DefaultSeriesColors[n];
    return series;
}

// The outcome of a save; `error` is the message to show the operator.
struct [[nodiscard]] SaveResult {
    std::string error; // empty on success, else "Unable to write to <full path>\n<reason>"

    [[nodiscard]] bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Functions of this program beyond the classic key set, section Torvex. A key
// is written only once it differs from its default or is already in the
// file, so the file of an operator who never used them stays as it was.
// The ranges the wave settings dialog offers; a value read from the file is
// brought into them, so a damaged file cannot make the chart one sample or
// two billion samples wide.
inline constexpr std::int32_t kWaveWindowMin = 1;
inline constexpr std::int32_t kWaveWindowMax = 100000;
inline constexpr std::int32_t kWaveHistoryLimitMax = 100'000'000;
inline constexpr float kScaleMax = 1e9f;
inline constexpr double kSamplePeriodMinMs = 0.001;
inline constexpr double kSamplePeriodMaxMs = 100000;

struct TorvexSettings {
    std::int32_t waveHistoryLimit = 0; // WaveHistoryLimit: samples kept per curve, 0 = all
    bool waveReadout = false;          // WaveReadout: the chart's cursor read-out
    bool waveFitVisible = false;       // WaveFitVisible: value axis fitted to the visible window
    bool reconnect = false;            // Reconnect: reopen the port when a lost device comes back
    std::int32_t language = 0;         // Language: the window's, 0 Chinese, 1 English
    // WindowX, WindowY (the frame's corner), WindowWidth, WindowHeight (inside
    // the frame): the main window where the operator left it; none while it
    // stayed where it opened
    std::optional<std::int32_t> windowX;
    std::optional<std::int32_t> windowY;
    std::optional<std::int32_t> windowWidth;
    std::optional<std::int32_t> windowHeight;
    bool windowMaximized = false; // WindowMaximized
    // The chart's x axis: 0 columns, 1 a sample period, 2 a clock channel
    std::int32_t waveTimeBase = 0;      // WaveTimeBase
    double waveSamplePeriodMs = 1.0;    // WaveSamplePeriod: milliseconds per column
    std::int32_t waveTimeChannel = 1;   // WaveTimeChannel: Series1 … Series20 carries the clock
    bool waveTimeChannelMicros = false; // WaveTimeChannelMicros: the clock counts µs, else ms
    std::int32_t waveTimeChannelBits = 32; // WaveTimeChannelBits: the clock wraps at 2^bits
    bool waveCursors = false;              // WaveCursors: the measuring cursors A and B
    bool waveStatistics = false;           // WaveStatistics: the statistics table
    bool waveSpectrum = false;             // WaveSpectrum: the spectrum window open
    std::int32_t waveSpectrumCurve = 1;    // WaveSpectrumCurve: Series1 … Series20
    std::int32_t waveSpectrumWindow = 1;   // WaveSpectrumWindow: 0 rectangular, 1 Hann,
                                           // 2 Blackman-Harris, 3 flat top
    bool waveSpectrumDecibels = false;     // WaveSpectrumDb: amplitudes in dB
    bool waveStep = false;                 // WaveStep: the step response measured and drawn
    std::int32_t waveStepSetpoint = 1;     // WaveStepSetpoint: Series1 … Series20
    std::int32_t waveStepResponse = 2;     // WaveStepResponse: Series1 … Series20
    // WaveCursorA, WaveCursorB: the cursors' columns once placed; one never placed writes no key
    std::optional<std::int32_t> waveCursorA;
    std::optional<std::int32_t> waveCursorB;
    // Sharing over MQTT. The password is never here: it lives in a file of
    // the user's own (mode 0600) beside the settings file, or is asked for.
    std::string mqttBroker;          // MqttBroker: mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
    std::string mqttStation;         // MqttStation: the station's topic level
    std::string mqttUser;            // MqttUser: empty for no login
    std::string mqttCaFile;          // MqttCaFile: empty for the system's certificates
    bool mqttNoVerify = false;       // MqttNoVerify: the broker's certificate is not checked
    std::int32_t mqttTopics = 31;    // MqttTopics: 1 raw, 2 channels, 4 flight, 8 rc, 16 debug
    bool textLines = false; // TextLines: received bytes also read as printed lines of numbers
};

struct Settings {
    // 程序设置
    std::int32_t activePage = 0; // 激活窗口: AdvOfficePager1.ActivePageIndex

    // 串口设置: list positions (ItemIndex) of the serial selections
    std::int32_t portIndex = 0; // 端口号: cbb_comname
    std::string portName;       // 端口名: a typed port that is no list entry; empty otherwise
    std::int32_t baudRateIndex = 8; // 波特率: cbb_baudrate ("256000")
    std::string baudRateText; // 波特率值: a typed rate that is no list entry; empty otherwise
    std::int32_t dataBitsIndex = 3;    // 数据位: tcomcbb_databits ("8")
    std::int32_t stopBitsIndex = 0;    // 停止位: tcomcbb_stopbits ("1")
    std::int32_t parityIndex = 0;      // 校验位: tcomcbb_parity ("None")
    std::int32_t flowControlIndex = 2; // 流控制: tcomcbb_folowcontrol ("None")

    // 接收设置
    bool receiveHex = true; // HEX: rdb_commrx1hex checked, rdb_commrx1chr the opposite

    std::array<SendSlotSettings, kSendSlotCount> sendSlots{};

    FrameDefs frames; // 帧设置0 … 帧设置9
    Channels channels; // 数据设置0 … 数据设置19 (mapping), 波形设置N Zoom (Scale, always > 0)
    bool sumCheck = true; // 数据设置 / SUM CHECK: swc_datasumcheck

    std::array<SeriesSettings, kChannelCount> series = defaultSeriesSettings();
    bool legendVisible = true;      // 波形设置 / 图例显示: Chart1 legend
    bool drawAllPoints = false;     // 波形设置 / DrawAllPoints: one value for all twenty series
    std::int32_t waveWindow = 1500; // 波形设置 / WAVE_PAGENUM: WaveCursor.window
    std::int32_t lineWidth = 1;     // 波形设置 / LINE_WITH: one pen width for all twenty series

    // 功能设置
    bool basicEcho = false;       // 基本收发: swc_rxtx1 "基本收码"
    bool advancedReceive = false; // 高级收码: swc_rx2
    bool frameTraces = false;     // 收码显示: swc_rxshow
    bool waveShow = false;        // 波形显示: swc_waveshow

    // 电压设置, in volts; the file holds hundredths of a volt
    double voltageMin = 2.0; // 低电压: iao_votagemin
    double voltageMax = 4.0; // 高电压: iao_votagemax

    TorvexSettings torvex;
    // Torvex / ChannelName1 … ChannelName20: a channel's own name, empty for "Series<N>"
    ChannelNames channelNames{};

    // One load or save through SettingsFile, for callers that keep no file
    // open between the two. A file that cannot be read gives every default.
    void load(const std::filesystem::path& file);
    [[nodiscard]] SaveResult save(const std::filesystem::path& file) const;

    // The same against a file held in memory.
    void readFrom(const IniDocument& doc);
    void writeTo(IniDocument& doc) const;

    friend bool operator==(const Settings& a, const Settings& b);
};

} // namespace torvex
