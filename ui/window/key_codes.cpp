#include "ui/window/key_codes.h"

#include <QKeyEvent>
#include <array>

namespace torvex {

namespace {

constexpr quint32 kXkbKeycodeOffset = 8;
// Kernel key codes of the digit row, 1 … 9 then 0.
constexpr quint32 kEvdevKey1 = 2;
constexpr quint32 kEvdevKey0 = 11;

// The letter at each kernel key code on a US keyboard, from KEY_Q (16) to KEY_M (50).
constexpr quint32 kEvdevFirstLetterRow = 16;
constexpr std::array<char, 35> kUsLetterAt = {
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0,   0,   0,   0,   'A', 'S', 'D', 'F',
    'G', 'H', 'J', 'K', 'L', 0,   0,   0,   0,   0,   'Z', 'X', 'C', 'V', 'B', 'N', 'M'};

char usLetterAt(quint32 evdev) {
    if (evdev < kEvdevFirstLetterRow || evdev - kEvdevFirstLetterRow >= kUsLetterAt.size())
        return 0;
    return kUsLetterAt[evdev - kEvdevFirstLetterRow];
}

int latinLetter(quint32 keysym) {
    if (keysym >= 'A' && keysym <= 'Z')
        return static_cast<int>(keysym);
    if (keysym >= 'a' && keysym <= 'z')
        return static_cast<int>(keysym - 'a' + 'A');
    return 0;
}

int shiftedUsDigit(int key) {
    switch (key) {
    case Qt::Key_Exclam:
        return 0x31;
    case Qt::Key_At:
        return 0x32;
    case Qt::Key_NumberSign:
        return 0x33;
    case Qt::Key_Dollar:
        return 0x34;
    case Qt::Key_Percent:
        return 0x35;
    case Qt::Key_AsciiCircum:
        return 0x36;
    case Qt::Key_Ampersand:
        return 0x37;
    case Qt::Key_Asterisk:
        return 0x38;
    case Qt::Key_ParenLeft:
        return 0x39;
    case Qt::Key_ParenRight:
        return 0x30;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyFromXkb(quint32 keycode, quint32 keysym) {
    if (keycode < kXkbKeycodeOffset)
        return 0;
    const quint32 evdev = keycode - kXkbKeycodeOffset;
    // The digit row by its place: Shift, or a layout that needs Shift for
    // digits (AZERTY), still gives the digit.
    if (evdev >= kEvdevKey1 && evdev <= kEvdevKey0)
        return evdev == kEvdevKey0 ? 0x30 : 0x31 + static_cast<int>(evdev - kEvdevKey1);
    if (const int letter = latinLetter(keysym))
        return letter;
    // A letter of another script (Cyrillic, Greek …): the key's US letter.
    // Punctuation the layout puts on a letter key stays what it is.
    if (keysym > 0xFF)
        return usLetterAt(evdev);
    return 0;
}

int virtualKeyFromQtKey(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 0x60 + (key - Qt::Key_0) : 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kVkF1 + (key - Qt::Key_F1);
    if (!keypad) {
        if (const int digit = shiftedUsDigit(key))
            return digit;
    }
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return kVkUnknown;
    }
}

int virtualKeyCode(const QKeyEvent& event) {
#if defined(Q_OS_WIN)
    if (event.nativeVirtualKey() != 0)
        return static_cast<int>(event.nativeVirtualKey());
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // X11 and Wayland: the X keycode of the key and the layout's keysym.
    if (event.nativeScanCode() != 0) {
        if (const int vk = virtualKeyFromXkb(event.nativeScanCode(), event.nativeVirtualKey()))
            return vk;
    }
#endif
    return virtualKeyFromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

} // namespace torvex
