#pragma once
// The capture file: a short header, then one record per received batch or
// sent write, appended as they happen. Integers are little-endian.
//
//   header   magic (8) · version u16 · settings text length u16 ·
//            start time u64 (µs since 1970-01-01 UTC) · [version 2: recording end u16] ·
//            settings text (UTF-8)
//   record   time u64 (µs since the start) · direction u8 · length u32 · bytes
//
// A record is only ever appended whole, so a file cut anywhere (power loss,
// full disk) still holds every record before the cut.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace torvex {

inline constexpr std::array<std::uint8_t, 8> kCaptureMagic = {0x89, 'T', 'V',  'C',
                                                              'A',  'P', '\r', '\n'};
// Version 1 files were all recorded by the ground station; version 2 says
// which end of the link recorded it.
inline constexpr std::uint16_t kCaptureVersion = 2;
inline constexpr std::uint16_t kCaptureFirstVersion = 1;
inline constexpr std::size_t kCaptureHeaderFixedSizeV1 = 8 + 2 + 2 + 8;
inline constexpr std::size_t kCaptureHeaderFixedSize = kCaptureHeaderFixedSizeV1 + 2;
inline constexpr std::size_t kCaptureRecordHeadSize = 8 + 1 + 4;
inline constexpr const char* kCaptureExtension = ".tvcap";

// Writers split longer writes into several records, so a longer length is
// damage, never a record (a receive tick takes at most 65535 bytes).
inline constexpr std::uint32_t kCaptureMaxRecordLength = 1024 * 1024;
// A record this long after the one before it is damage: no recording sits a
// day without a byte, and a flipped high bit in a time would otherwise hold a
// replay at 0 % for ever.
inline constexpr std::uint64_t kCaptureMaxGapUs = 24ULL * 3600 * 1'000'000;

// Zero is no direction, so a zero-filled tail is never taken for records.
// In the file a direction is seen from the end that recorded it; readers
// turn it round, so that Received always means from the controller.
enum class Direction : std::uint8_t { Received = 1, Sent = 2 };

// The end of the link that wrote a capture.
enum class CaptureEnd : std::uint16_t { GroundStation = 1, Controller = 2 };

struct CaptureHeader {
    std::uint64_t startUnixUs = 0;
    std::string settingsText; // the port's settings as the user saw them, UTF-8
    CaptureEnd recordedBy = CaptureEnd::GroundStation;
};

namespace capture_bytes {

inline void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::uint64_t getLe(const std::uint8_t* p, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace capture_bytes

} // namespace torvex
