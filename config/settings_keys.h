/*
 * Turns a settings model into a fixed sequence of calls on a visitor, where the method called
 * decides how a value is treated. From a non-const model the fields arrive as modifiable
 * references, which the reader fills; from a const one they can only be read. No call depends on a
 * field's value, so every walk has the same length and order, and the comparison relies on that to
 * match fields by position.
 */
#pragma once
// The keys of SETSAVE.INI in the order a save writes them, walked by the
// reader, the writer and the comparison alike, so the three can never
// disagree about a key. `S` is Settings or const Settings; the visitor
// receives each field with the section and key it is stored under.

#include <string>

#include "config/settings.h"

namespace torvex::settings_keys {

// "帧设置" + 3 → "帧设置3": indexes are decimal without leading zeros.
[[nodiscard]] inline std::string indexed(const char* name, int index) {
    return std::string(name) + std::to_string(index);
}

// One call here is enough for a new field to be loaded, saved and compared. A new kind of call
// needs a matching method in KeyReader, KeyWriter and FieldCollector.
template <class S, class Visitor> void visit(S& s, Visitor& v) {
    v.integer("程序设置", "激活窗口", s.activePage);

    v.integer("串口设置", "端口号", s.portIndex);
    v.text("串口设置", "端口名", s.portName);
    v.integer("串口设置", "波特率", s.baudRateIndex);
    v.text("串口设置", "波特率值", s.baudRateText);
    v.integer("串口设置", "数据位", s.dataBitsIndex);
    v.integer("串口设置", "停止位", s.stopBitsIndex);
    v.integer("串口设置", "校验位", s.parityIndex);
    v.integer("串口设置", "流控制", s.flowControlIndex);

    v.boolean("接收设置", "HEX", s.receiveHex);

    for (int n = 0; n < kSendSlotCount; ++n) {
        // Send sections count from 1 while the array counts from 0: slot 0 is stored in 发送1.
        // Frame, channel and curve sections use the array index unchanged.
        const std::string section = indexed("发送", n + 1);
        auto& slot = s.sendSlots[static_cast<std::size_t>(n)];
        v.text(section, "内容", slot.text);
        v.boolean(section, "HEX格式", slot.hex);
        v.boolean(section, "自动发送", slot.autoSend);
        v.text(section, "时间间隔", slot.interval);
    }

    for (int n = 0; n < kCustomFrameCount; ++n) {
        const std::string section = indexed("帧设置", n);
        auto& frame = s.frames[n];
        v.boolean(section, "使能", frame.Enabled);
        v.boolean(section, "显示", frame.Shown);
        v.text(section, "帧头", frame.HeadText);
        v.text(section, "功能字", frame.FunText);
        for (int k = 0; k < kItemsPerFrame; ++k)
            v.integer(section, indexed("数据类型", k), frame.ItemType[static_cast<std::size_t>(k)]);
    }

    for (int n = 0; n < kChannelCount; ++n) {
        const std::string section = indexed("数据设置", n);
        v.integer(section, "数据帧", s.channels[n].SourceFrame);
        v.integer(section, "数据地址", s.channels[n].SourceItem);
    }
    // The section name without a number is a section of its own, apart from 数据设置0 and its
    // siblings.
    v.boolean("数据设置", "SUM CHECK", s.sumCheck);

    for (int n = 0; n < kChannelCount; ++n) {
        const std::string section = indexed("波形设置", n);
        auto& series = s.series[static_cast<std::size_t>(n)];
        // The spellings "Visable" here and "LINE_WITH" below are what files already hold; a
        // corrected key would no longer find the stored value.
        v.boolean(section, "Visable", series.visible);
        v.integer(section, "color", series.color);
        // The scale belongs to the channel, though its key sits in the curve's section. On
        // reading, a missing or unusable Zoom gives 1.0.
        v.scale(section, "Zoom", s.channels[n].Scale);
    }
    v.boolean("波形设置", "图例显示", s.legendVisible);
    v.boolean("波形设置", "DrawAllPoints", s.drawAllPoints);
    // The limits act on reading only: 0 in the file becomes 1 and 250000 becomes 100000, while the
    // writer stores the field as it stands.
    v.bounded("波形设置", "WAVE_PAGENUM", s.waveWindow, kWaveWindowMin, kWaveWindowMax);
    v.integer("波形设置", "LINE_WITH", s.lineWidth);

    v.boolean("功能设置", "基本收发", s.basicEcho);
    v.boolean("功能设置", "高级收码", s.advancedReceive);
    v.boolean("功能设置", "收码显示", s.frameTraces);
    v.boolean("功能设置", "波形显示", s.waveShow);

    // 330 in the file is read as 3.3 V, and 3.3 V is rounded back to 330 on writing.
    v.hundredths("电压设置", "低电压", s.voltageMin);
    v.hundredths("电压设置", "高电压", s.voltageMax);

    // Written only when not at its default or already in the file (the last argument).
    static const TorvexSettings kDefaults{};
    auto& t = s.torvex;
    // The order is default, lowest, highest. All three are integers, so a swapped pair would still
    // compile.
    v.option("Torvex", "WaveHistoryLimit", t.waveHistoryLimit, kDefaults.waveHistoryLimit, 0,
             kWaveHistoryLimitMax);
    v.option("Torvex", "WaveReadout", t.waveReadout, kDefaults.waveReadout);
    v.option("Torvex", "WaveFitVisible", t.waveFitVisible, kDefaults.waveFitVisible);
    v.option("Torvex", "Reconnect", t.reconnect, kDefaults.reconnect);
    v.option("Torvex", "Language", t.language, kDefaults.language, 0, 1);
    // No default is passed, since an empty optional already means unset. Emptying the field later
    // does not remove a key the file has; the writer just leaves it alone.
    v.option("Torvex", "WindowX", t.windowX);
    v.option("Torvex", "WindowY", t.windowY);
    v.option("Torvex", "WindowWidth", t.windowWidth);
    v.option("Torvex", "WindowHeight", t.windowHeight);
    v.option("Torvex", "WindowMaximized", t.windowMaximized, kDefaults.windowMaximized);
    v.option("Torvex", "WaveTimeBase", t.waveTimeBase, kDefaults.waveTimeBase, 0, 2);
    // A stored 0 is raised to 0.001, so a period read from the file is always above zero.
    v.option("Torvex", "WaveSamplePeriod", t.waveSamplePeriodMs, kDefaults.waveSamplePeriodMs,
             kSamplePeriodMinMs, kSamplePeriodMaxMs);
    // Curve numbers count from 1, so a stored 0 becomes 1 and 25 becomes 20.
    v.option("Torvex", "WaveTimeChannel", t.waveTimeChannel, kDefaults.waveTimeChannel, 1,
             kSeriesCount);
    v.option("Torvex", "WaveTimeChannelMicros", t.waveTimeChannelMicros,
             kDefaults.waveTimeChannelMicros);
    v.option("Torvex", "WaveTimeChannelBits", t.waveTimeChannelBits, kDefaults.waveTimeChannelBits,
             8, 32);
    v.option("Torvex", "WaveCursors", t.waveCursors, kDefaults.waveCursors);
    v.option("Torvex", "WaveCursorA", t.waveCursorA);
    v.option("Torvex", "WaveCursorB", t.waveCursorB);
    v.option("Torvex", "WaveStatistics", t.waveStatistics, kDefaults.waveStatistics);
    v.option("Torvex", "WaveSpectrum", t.waveSpectrum, kDefaults.waveSpectrum);
    v.option("Torvex", "WaveSpectrumCurve", t.waveSpectrumCurve, kDefaults.waveSpectrumCurve, 1,
             kSeriesCount);
    v.option("Torvex", "WaveSpectrumWindow", t.waveSpectrumWindow, kDefaults.waveSpectrumWindow, 0,
             3);
    v.option("Torvex", "WaveSpectrumDb", t.waveSpectrumDecibels, kDefaults.waveSpectrumDecibels);
    v.option("Torvex", "WaveStep", t.waveStep, kDefaults.waveStep);
    v.option("Torvex", "WaveStepSetpoint", t.waveStepSetpoint, kDefaults.waveStepSetpoint, 1,
             kSeriesCount);
    v.option("Torvex", "WaveStepResponse", t.waveStepResponse, kDefaults.waveStepResponse, 1,
             kSeriesCount);
    // A text emptied again equals its default, but it is still written if the key is in the file;
    // otherwise the old text would return at the next load.
    v.option("Torvex", "MqttBroker", t.mqttBroker, kDefaults.mqttBroker);
    v.option("Torvex", "MqttStation", t.mqttStation, kDefaults.mqttStation);
    v.option("Torvex", "MqttUser", t.mqttUser, kDefaults.mqttUser);
    v.option("Torvex", "MqttCaFile", t.mqttCaFile, kDefaults.mqttCaFile);
    v.option("Torvex", "MqttNoVerify", t.mqttNoVerify, kDefaults.mqttNoVerify);
    // The topic flags add up: 1 + 2 + 4 + 8 + 16 = 31. The range clamps and does not mask, so 40
    // is read as 31, every topic on.
    v.option("Torvex", "MqttTopics", t.mqttTopics, kDefaults.mqttTopics, 0, 31);
    v.option("Torvex", "TextLines", t.textLines, kDefaults.textLines);
    // Names count from 1 in the keys: element 0 is stored as ChannelName1.
    for (int n = 0; n < kChannelCount; ++n)
        v.channelName("Torvex", indexed("ChannelName", n + 1),
                      s.channelNames[static_cast<std::size_t>(n)]);
}

} // namespace torvex::settings_keys
