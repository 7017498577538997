#pragma once
// The texts the link's core (serial/, no Qt) hands to the window, in the
// window's language. The core writes them in Chinese, as every source text
// is; each fixed one is listed here for the translation, and the few with a
// number or a path in them are matched by their pattern. A text not known
// here (the platform's own error text) is shown as it came.

#include <QString>
#include <string>

namespace torvex {

[[nodiscard]] QString linkText(const std::string& utf8);

} // namespace torvex
