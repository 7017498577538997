#pragma once

class QKeyEvent;

namespace torvex {

// Windows virtual-key codes, which the keyboard control and its frames speak.
inline constexpr int kVkF1 = 0x70;
inline constexpr int kVkF9 = 0x78;
inline constexpr int kVkF12 = 0x7B;

// The virtual-key code of a key event: letters 0x41 … 0x5A, main-row digits
// 0x30 … 0x39 (keypad digits have their own codes 0x60 … 0x69), F1 … F24
// 0x70 …; a key without an equivalent gives 0xFF, which the control treats
// like any key that moves nothing.
[[nodiscard]] int virtualKeyCode(const QKeyEvent& event);

} // namespace torvex
