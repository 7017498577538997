/*
 * Pins down how FloatText writes numbers: at most 15 significant digits, trailing zeros dropped,
 * and exponent form below 0.0001 and from 1E15 upwards, with no plus sign or padding in the
 * exponent.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "link/float_text.h"

namespace torvex {
namespace {

// Starts from the exact bits of a single and widens it, so the rounding error of the single stays
// visible: 0x3DCCCCCD prints as 0.100000001490116, not 0.1.
double single(std::uint32_t bits) { return static_cast<double>(std::bit_cast<float>(bits)); }

struct FloatCase {
    double value;
    const char* text;
};

TEST(FloatText, MatchesTheProgramsNumberForm) {
    const FloatCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {1.5, "1.5"},
        {-2.0, "-2"},
        {0.5, "0.5"},
        {single(0x3DCCCCCD), "0.100000001490116"},
        {single(0x40490FD0), "3.1415901184082"},
        {single(0x47F12065), "123456.7890625"},
        {single(0x38D1B717), "9.99999974737875E-5"},
        {single(0x58800000), "1.12589990684262E15"},
        {static_cast<double>(3.7f), "3.70000004768372"},
        {0.0001, "0.0001"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E17"},
        {-1.5e-7, "-1.5E-7"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

} // namespace
} // namespace torvex
