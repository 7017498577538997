#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace torvex {

// The machine's steady clock in microseconds; recording and replay take it as
// a function so that tests can drive time themselves.
using MicrosClock = std::function<std::int64_t()>;

inline std::int64_t steadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace torvex
