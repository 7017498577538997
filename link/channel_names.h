#pragma once
// Names for the twenty data channels, from text lines or from the operator.
// A name is plain UTF-8 text of at most kChannelNameMax characters without
// line breaks or other control characters; an empty name means "Series<N>".
// A name is only ever shown or written as a value: it never becomes a file
// name, a path or part of a command.

#include <array>
#include <string>
#include <string_view>

#include "link/frames.h"

namespace torvex {

inline constexpr std::size_t kChannelNameMax = 32; // characters (code points)

using ChannelNames = std::array<std::string, kChannelCount>;

// `utf8` made a channel name: control characters become spaces, blanks at
// both ends go, and it is cut after kChannelNameMax characters (never inside
// one). A byte that starts no UTF-8 character becomes U+FFFD.
[[nodiscard]] std::string cleanChannelName(std::string_view utf8);

// The name a channel shows: its own, or "Series<N>" for channel index 0 … 19.
[[nodiscard]] std::string shownChannelName(const ChannelNames& names, int channel);

} // namespace torvex
