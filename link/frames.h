#pragma once
// The link's frame format: envelope, sum, function codes and item encodings.
// Every frame in either direction is  0x88, FUN, LEN, LEN data bytes, SUM
// where SUM is the low byte of the sum of everything before it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace torvex {

inline constexpr std::uint8_t kFrameHead = 0x88;
inline constexpr std::uint8_t kFunFirst = 0xA1;  // lowest function code a receiver accepts
inline constexpr std::uint8_t kFunLast = 0xAF;   // highest
inline constexpr std::uint8_t kMaxDataLen = 0x33;
inline constexpr int kFrameOverhead = 4;  // head, FUN, LEN and SUM

inline constexpr std::uint8_t kFunCustomFirst = 0xA1;  // custom frames 1 … 10: 0xA1 … 0xAA
inline constexpr std::uint8_t kFunDebug = 0xAD;
inline constexpr std::uint8_t kFunRc = 0xAE;
inline constexpr std::uint8_t kFunFlight = 0xAF;
inline constexpr std::uint8_t kFunControl = 0xA1;  // the one downlink frame

inline constexpr int kCustomFrameCount = 10;
inline constexpr int kItemsPerFrame = 30;
inline constexpr int kChannelCount = 20;

inline constexpr char kHexDigitsUpper[] = "0123456789ABCDEF";

inline constexpr std::uint8_t kRcDataLen = 0x12;
inline constexpr std::uint8_t kFlightDataLen = 0x1C;
// The debug frame: num 1 … 6 with one LED byte, num 7 … 12 with a 16-bit number.
inline constexpr std::uint8_t kDebugLedDataLen = 2;
inline constexpr std::uint8_t kDebugNumberDataLen = 3;
inline constexpr int kDebugNumberFirst = 7;
inline constexpr int kDebugNumberLast = 12;

// Item type codes; any other code is an empty slot that takes no bytes.
enum ItemTypeCode : int { kUint8 = 0, kInt16 = 1, kUint16 = 2, kInt32 = 3, kFloat = 4 };
inline constexpr int kItemTypeCount = 5;
inline constexpr std::array<std::string_view, kItemTypeCount> kItemTypeNames = {
    "Uint8", "Int16", "Uint16", "Int32", "Float"};

[[nodiscard]] constexpr bool isItemType(int type) { return type >= 0 && type < kItemTypeCount; }

// Bytes an item of this type takes; 0 for an empty slot.
[[nodiscard]] constexpr int itemWidth(int type) {
    switch (type) {
    case kUint8:
        return 1;
    case kInt16:
    case kUint16:
        return 2;
    case kInt32:
    case kFloat:
        return 4;
    default:
        return 0;
    }
}

[[nodiscard]] inline std::uint8_t frameSum(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

// Big-endian readers: the first byte is the most significant.
[[nodiscard]] inline std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
[[nodiscard]] inline std::int16_t readI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(readU16(p));
}
[[nodiscard]] inline std::uint32_t readU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}
[[nodiscard]] inline std::int32_t readI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(readU32(p));
}
[[nodiscard]] inline float readF32(const std::uint8_t* p) {
    const std::uint32_t bits = readU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The value of an item as the wave plots it: signed for Int16/Int32, unsigned
// for Uint8/Uint16, the single widened exactly for Float. 0 for an empty slot.
[[nodiscard]] double itemValue(int type, const std::uint8_t* p);

// A whole frame with its sum; data longer than 255 bytes is cut to 255.
[[nodiscard]] std::vector<std::uint8_t> buildFrame(std::uint8_t fun,
                                                   std::span<const std::uint8_t> data);

inline void appendBigEndian16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace torvex
