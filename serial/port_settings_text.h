#pragma once
// The texts of the port settings controls and what they mean.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serial/serial_port.h"

namespace torvex {

inline constexpr std::array<std::string_view, 10> kBaudRateEntries = {
    "1200", "2400", "4800", "9600", "15200", "25600", "115200", "250000", "256000", "500000"};
inline constexpr std::array<std::string_view, 4> kDataBitsEntries = {"5", "6", "7", "8"};
inline constexpr std::array<std::string_view, 3> kStopBitsEntries = {"1", "1.5", "2"};
inline constexpr std::array<std::string_view, 5> kParityEntries = {"None", "Odd", "Even", "Mark",
                                                                   "Space"};
inline constexpr std::array<std::string_view, 4> kFlowControlEntries = {"Hardware", "Software",
                                                                        "None", "Custom"};

// The twenty entries of the port list: /dev/ttyUSB0 … 9 and /dev/ttyACM0 … 9
// on Linux and other Unix systems, COM1 … COM20 on Windows.
[[nodiscard]] std::vector<std::string> portListNames();

// What the six settings controls show; the rate text as typed.
struct PortSettingsTexts {
    std::string portName;
    std::string baudRate;
    std::string dataBits;
    std::string stopBits;
    std::string parity;
    std::string flowControl;
};

// Applies the four fixed lists; a list without a selection (any text that is
// not one of its entries) leaves its setting as `settings` already has it.
void applyFixedListTexts(const PortSettingsTexts& texts, PortSettings& settings);

// The status panel's summary of an open session, e.g. "COM3:500000:None:8:1".
[[nodiscard]] std::string portSummary(const PortSettingsTexts& texts, std::int32_t baudRate);

} // namespace torvex
