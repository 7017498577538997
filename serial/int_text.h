#pragma once
// Numbers typed by the operator (baud rate, intervals): signed 32-bit decimal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvex {

// An optional sign and at least one decimal digit, nothing else, within the
// 32-bit range; anything else (the empty text included) has no value.
[[nodiscard]] std::optional<std::int32_t> parseInt32(std::string_view text);

// The message shown when a typed text is not such a number.
[[nodiscard]] std::string notAnIntegerMessage(std::string_view text);

} // namespace torvex
