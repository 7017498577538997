#pragma once
// Whether received bytes hold the controller's frames (head 0x88, a function
// code the receiver knows, a length it accepts and a matching sum), looked
// for while the frame decoder is off, so that the window can say why the
// flight page stays still. Two whole frames are needed: noise makes one now
// and then, two in a row almost never.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/byte_source.h"

namespace torvex {

class FrameSpotter {
public:
    static constexpr int kFramesNeeded = 2;

    void look(std::span<const std::uint8_t> bytes);
    [[nodiscard]] bool spotted() const { return m_frames >= kFramesNeeded; }
    void reset();

private:
    // The longest frame, so one split between two reads is still seen whole.
    static constexpr std::size_t kWindow = 55;
    std::array<std::uint8_t, kWindow> m_kept{};
    std::size_t m_keptCount = 0;
    int m_frames = 0;
};

// The tick's byte source, with the spotter looking at what is read while
// `looking` holds.
class SpottingSource final : public ByteSource {
public:
    SpottingSource(ByteSource& source, FrameSpotter& spotter, bool looking)
        : m_source(source), m_spotter(spotter), m_looking(looking) {}
    bool isOpen() const override { return m_source.isOpen(); }
    std::int64_t bytesWaiting() override { return m_source.bytesWaiting(); }
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t got = m_source.read(buffer, count);
        if (m_looking && got > 0)
            m_spotter.look({buffer, std::min(got, count)});
        return got;
    }

private:
    ByteSource& m_source;
    FrameSpotter& m_spotter;
    bool m_looking;
};

} // namespace torvex
