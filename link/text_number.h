#pragma once

#include <optional>
#include <string_view>

namespace torvex {

// A number as firmware prints it: decimal ("12", "-0.5", ".5", "+3"),
// scientific ("1.5e-3"), "nan", "inf", "-inf" (any case), or a 0x
// hexadecimal integer ("0x1F", "-0x10", up to 16 digits). The whole token must
// be the number; nullopt otherwise. Never depends on the locale.
[[nodiscard]] std::optional<double> parseTextNumber(std::string_view token);

} // namespace torvex
