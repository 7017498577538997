#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace torvex {

// Windows virtual-key codes, which the keyboard control and its frames speak.
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF9 = 0x78;
inline constexpr int kVkF12 = 0x7B;
inline constexpr int kVkUnknown = 0xFF; // moves nothing in the control

// The virtual-key code of the physical key, whatever the layout and the
// modifiers: the digit row gives 0x30 … 0x39 with or without Shift, a letter
// key the code of the Latin letter it carries (on a non-Latin layout, the
// letter of its place on a US keyboard), keypad digits 0x60 … 0x69, F1 … F24
// 0x70 …. On Windows the system's own code is used as it stands.
[[nodiscard]] int virtualKeyCode(const QKeyEvent& event);

// From what X11 and Wayland report: the X keycode of the physical key (the
// kernel's code + 8) and the keysym the layout gives it. 0 when the key is
// none of the digits or letters.
[[nodiscard]] int virtualKeyFromXkb(quint32 keycode, quint32 keysym);

// From Qt's key alone, where the platform reports no native codes; the
// shifted digits of a US keyboard count as their digits.
[[nodiscard]] int virtualKeyFromQtKey(int key, bool keypad);

} // namespace torvex
