#include "serial/link_name.h"

#include <cctype>

namespace torvex {

std::string_view linkScheme(std::string_view portName) {
    const std::size_t end = portName.find("://");
    if (end == std::string_view::npos || end == 0)
        return {};
    const std::string_view scheme = portName.substr(0, end);
    // A scheme as URLs have them: a letter, then letters, digits, "+", "-", ".".
    // Anything else before "://" is part of a path.
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())))
        return {};
    for (const char c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return scheme;
}

} // namespace torvex
