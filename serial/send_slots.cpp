/*
 * Sends slot texts by two routes that meet in CommSend: a click converts the text the view shows
 * now, while a timer tick sends the copy TxTextCapture stored earlier. Both read the hex choice at
 * the moment of sending. swc_autosendChange decides which timers run, with the slot number
 * doubling as the timer number.
 */
#include "serial/send_slots.h"

#include "link/ansi_codec.h"
#include "serial/counted_write.h"
#include "serial/hex_codec.h"
#include "serial/int_text.h"

namespace torvex {

std::string slotBytes(std::string_view utf8Text) {
    const std::string ansi = AnsiCodec::fromUtf8(utf8Text);
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 16);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const char c = ansi[i];
        // Only a line feed without a carriage return before it gains one, so the 6 bytes of
        // "a\nb\r\nc" become 7; the test for i == 0 keeps the look back inside the string.
        if (c == '\n' && (i == 0 || ansi[i - 1] != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}

void SendSlots::CommSend(std::string_view text, bool hex) {
    if (!m_port.isOpen())
        return;
    if (hex) {
        const std::vector<std::uint8_t> bytes = HexStrToBytes(text);
        sendCounted(m_port, bytes, m_state.counters, m_alerts);
    } else {
        const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
        sendCounted(m_port, {data, text.size()}, m_state.counters, m_alerts);
    }
}

void SendSlots::btn_commtxClick(int slot) {
    if (slot < 1 || slot > kSendSlotCount)
        return;
    CommSend(slotBytes(m_view.slotText(slot)), m_view.slotHex(slot));
}

void SendSlots::iThreadTimers1Timer(int slot) {
    if (slot < 1 || slot > kSendSlotCount)
        return;
    // Slots count from 1 and the array from 0, so slot 6 reads index 5.
    CommSend(m_sendTexts[static_cast<std::size_t>(slot - 1)], m_view.slotHex(slot));
}

void SendSlots::TxTextCapture() {
    for (int slot = 1; slot <= kSendSlotCount; ++slot)
        m_sendTexts[static_cast<std::size_t>(slot - 1)] = slotBytes(m_view.slotText(slot));
}

void SendSlots::swc_autosendChange() {
    if (!m_view.autoSendOn()) {
        for (int slot = 1; slot <= kSendSlotCount; ++slot)
            m_timers.setTimerEnabled(slot, false);
        return;
    }
    for (int slot = 1; slot <= kSendSlotCount; ++slot) {
        if (!m_view.slotAutoSend(slot)) {
            m_timers.setTimerEnabled(slot, false);
            continue;
        }
        const std::string intervalText = m_view.slotIntervalText(slot);
        const auto interval = parseInt32(intervalText);
        if (!interval) {
            // This slot and the ones after it keep their timers as they were.
            m_alerts.inputRejected(notAnIntegerMessage(intervalText));
            return;
        }
        // The interval goes in first, so the timer is not enabled with its old one.
        m_timers.setTimerInterval(slot, *interval);
        m_timers.setTimerEnabled(slot, true);
    }
}

} // namespace torvex
