#pragma once
// Colours arrive as 32-bit values 0x00BBGGRR (red in the low byte), the form
// the settings file and the instrument defaults use.

#include <QColor>
#include <QtGlobal>

namespace torvex {

[[nodiscard]] inline QColor fromTColor(quint32 value) {
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

[[nodiscard]] inline quint32 toTColor(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace torvex
