#pragma once

#include <cmath>
#include <string>
#include <string_view>

namespace torvex::sim {

// A whole text that is one finite number.
inline bool parseFiniteNumber(std::string_view text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(std::string(text), &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

} // namespace torvex::sim
