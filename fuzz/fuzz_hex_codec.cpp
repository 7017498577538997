// Any bytes read as a hexadecimal send text without a crash, and the result
// follows the rule stated plainly: the text splits into maximal runs of hex
// digits, each run is cut into pairs from the left, and a run of odd length
// ends in a one-digit byte. Every digit lands in exactly one byte and a byte
// holds one or two, so the length lies between ceil(digits / 2) and digits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "serial/hex_codec.h"

namespace {

constexpr std::string_view kDigits = "0123456789abcdef";

// The digit's value, or -1; case-folded by hand so no locale takes part.
int digitOf(char c) {
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = kDigits.find(lower);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::vector<std::uint8_t> referenceBytes(std::string_view text, std::size_t& digits) {
    std::vector<std::uint8_t> out;
    digits = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (digitOf(text[i]) < 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && digitOf(text[end]) >= 0)
            ++end;
        digits += end - i;
        for (std::size_t k = i; k < end; k += 2) {
            const int high = digitOf(text[k]);
            out.push_back(static_cast<std::uint8_t>(
                k + 1 < end ? high * 16 + digitOf(text[k + 1]) : high));
        }
        i = end;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::uint8_t> bytes = torvex::HexStrToBytes(text);

    std::size_t digits = 0;
    const std::vector<std::uint8_t> expected = referenceBytes(text, digits);
    if (bytes.size() > digits || bytes.size() < (digits + 1) / 2)
        std::abort();
    if (bytes != expected)
        std::abort();
    return 0;
}
