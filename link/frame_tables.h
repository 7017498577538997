#pragma once
// The ten custom frame definitions and the twenty data channels. Plain data:
// the scanner and decoder read them, the editor, the wave dialog and the
// settings file write them.

#include <array>
#include <cstdint>
#include <string>

#include "link/frames.h"

namespace torvex {

struct FrameDef {
    bool Enabled = false; // frames of this definition are decoded
    bool Shown = true;    // their bytes are traced while frame traces are on
    std::string HeadText = "88";
    std::string FunText; // kept and stored only; the link always uses 0xA1 + index
    std::array<std::int32_t, kItemsPerFrame> ItemType{}; // codes 0 … 4, anything else is empty

    FrameDef() { ItemType.fill(kInt16); }
};

// Default function-code text of definition `index`: "A1" … "AA".
[[nodiscard]] inline std::string defaultFunText(int index) {
    const int code = kFunCustomFirst + index;
    return {kHexDigitsUpper[(code >> 4) & 0xF], kHexDigitsUpper[code & 0xF]};
}

struct FrameDefs {
    std::array<FrameDef, kCustomFrameCount> entries;

    FrameDefs() {
        for (int i = 0; i < kCustomFrameCount; ++i)
            entries[static_cast<std::size_t>(i)].FunText = defaultFunText(i);
    }
    FrameDef& operator[](int index) { return entries[static_cast<std::size_t>(index)]; }
    const FrameDef& operator[](int index) const { return entries[static_cast<std::size_t>(index)]; }
};

struct Channel {
    std::int32_t SourceFrame = 0; // FrameDefs index 0 … 9
    std::int32_t SourceItem = 0;  // item index 0 … 29
    float Scale = 1.0f;           // wave samples are value × Scale; always > 0
};

struct Channels {
    std::array<Channel, kChannelCount> entries;

    Channel& operator[](int index) { return entries[static_cast<std::size_t>(index)]; }
    const Channel& operator[](int index) const { return entries[static_cast<std::size_t>(index)]; }
};

} // namespace torvex
