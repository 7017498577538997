#pragma once
// What the port session shows and reads in the window: the open switch
// swc_commopen, status panel 5, the six settings controls and the port list.

#include <cstdint>
#include <string>

#include "serial/error_display.h"
#include "serial/port_settings_text.h"

namespace torvex {

// Colours as 0x00BBGGRR values.
inline constexpr std::uint32_t kOpenSwitchColor = 0x00AFF1; // 45041, RGB 241, 175, 0
inline constexpr std::uint32_t kBlinkColor = 0x0000FF;      // red

inline constexpr char kCaptionOpen[] = "打开串口";
inline constexpr char kCaptionClose[] = "关闭串口";
inline constexpr char kStatusClosed[] = "串口未打开!";
inline constexpr char kNoPortFound[] = "无可用串口!";
inline constexpr char kNoAdapterFound[] = "未找到串口适配器";

class SessionView : public ErrorDisplay {
public:
    [[nodiscard]] virtual PortSettingsTexts settingsTexts() const = 0;

    virtual void setOpenSwitchCaption(const std::string& caption) = 0;
    virtual void setOpenSwitchColor(std::uint32_t color) = 0;
    // Shows the switch on or off without counting as the operator's toggle.
    virtual void showOpenSwitchState(bool on) = 0;
    virtual void setPortStatusText(const std::string& text) = 0;
    // Why the port would not open: a short reason in the panel, the system's
    // own text (UTF-8) where the operator can read it on demand.
    virtual void showPortFailure(const std::string& reason, const std::string& systemText) = 0;
    // cbb_comname, cbb_baudrate, tcomcbb_databits, tcomcbb_stopbits,
    // tcomcbb_parity, tcomcbb_folowcontrol
    virtual void setSettingsEnabled(bool enabled) = 0;

    // The port list: select entry `index` (its text becomes the list's text),
    // or show a text that is no entry.
    virtual void selectPortEntry(int index) = 0;
    virtual void setPortNameText(const std::string& text) = 0;
};

} // namespace torvex
