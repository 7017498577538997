/*
 * Supplies the fixed port names, turns the chosen list texts into port settings by their position
 * in the entry lists, and joins them into a one-line summary.
 */
#include "serial/port_settings_text.h"

namespace torvex {

namespace {

// Compares exactly, case included; no match gives nullopt, which the caller takes as "leave the
// setting alone".
template <std::size_t N>
std::optional<std::size_t> entryIndex(const std::array<std::string_view, N>& entries,
                                      std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i] == text)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> portListNames() {
    // Twenty names on either platform: COM1 to COM20, or 0 to 9 in each of two families.
    std::vector<std::string> names;
#ifdef _WIN32
    for (int i = 1; i <= 20; ++i)
        names.push_back("COM" + std::to_string(i));
#else
    for (const char* family : {"/dev/ttyUSB", "/dev/ttyACM"}) {
        for (int i = 0; i < 10; ++i)
            names.push_back(family + std::to_string(i));
    }
#endif
    return names;
}

void applyFixedListTexts(const PortSettingsTexts& texts, PortSettings& settings) {
    // The first entry stands for 5 data bits, so index 3 gives 8.
    if (const auto i = entryIndex(kDataBitsEntries, texts.dataBits))
        settings.dataBits = 5 + static_cast<int>(*i);
    // The index is cast straight to the enum, so the entries must stay in enumerator order; the
    // same holds for parity and flow control.
    if (const auto i = entryIndex(kStopBitsEntries, texts.stopBits))
        settings.stopBits = static_cast<StopBits>(*i);
    if (const auto i = entryIndex(kParityEntries, texts.parity))
        settings.parity = static_cast<Parity>(*i);
    if (const auto i = entryIndex(kFlowControlEntries, texts.flowControl))
        settings.flowControl = static_cast<FlowControl>(*i);
}

// Uses the texts as given, even one that matched no entry and changed no setting.
std::string portSummary(const PortSettingsTexts& texts, std::int32_t baudRate) {
    return texts.portName + ":" + std::to_string(baudRate) + ":" + texts.parity + ":" +
           texts.dataBits + ":" + texts.stopBits;
}

} // namespace torvex
