#pragma once

#include <QWidget>
#include <array>

#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_round.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/side_tabs.h"

namespace torvex {

// AdvPageControl2: the control sheet "   控制" with the nine switch-buttons and
// the debug sheet "  DBUG" with six LEDs and six number read-outs.
class ControlBar : public SideTabs {
    Q_OBJECT
public:
    static constexpr std::uint32_t kSwitchColor = 11380224;  // RGB 0, 166, 173
    static constexpr std::uint32_t kOpenSwitchColor = 45041;  // RGB 241, 175, 0

    explicit ControlBar(QWidget* parent = nullptr);

    SwitchLed* iswb_clear;
    SwitchLed* swc_autosend;
    SwitchLed* swc_rxtx1;
    SwitchLed* swc_rx2;
    SwitchLed* swc_rxshow;
    SwitchLed* swc_waveshow;
    SwitchLed* swc_flywaveshow;
    SwitchLed* swc_keycontrol;
    SwitchLed* swc_commopen;

    // LED 1 … 6 (iledr1, iLedr2 … iLedr6) and number output 1 … 6 (iint_show1 …).
    [[nodiscard]] LedRound* debugLed(int index) const {
        return m_leds[static_cast<std::size_t>(index - 1)];
    }
    [[nodiscard]] IntegerOutput* debugNumber(int index) const {
        return m_numbers[static_cast<std::size_t>(index - 1)];
    }

private:
    QWidget* buildControlSheet();
    QWidget* buildDebugSheet();

    std::array<LedRound*, 6> m_leds{};
    std::array<IntegerOutput*, 6> m_numbers{};
};

} // namespace torvex
