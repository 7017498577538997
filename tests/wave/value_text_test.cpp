// Stored values written with the fewest digits that read back as them.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "wave/sample_store.h"
#include "wave/value_text.h"

namespace torvex::test {
namespace {

// The text read as the store kept the value: a float as a float.
double readBack(const std::string& text, bool asFloat) {
    if (asFloat) {
        float value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isFloat(double value) {
    return std::abs(value) <= std::numeric_limits<float>::max() &&
           double(static_cast<float>(value)) == value;
}

TEST(ShortestValueText, KnownTexts) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {double(487.8f), "487.8"}, // a float's double: the float's digits
        {double(-49.7418746352196f), "-49.741875"},
        {double(0.1f), "0.1"},
        {0.1, "0.1"},                       // a double that no float is
        {0.1 + 0.2, "0.30000000000000004"}, // every digit it needs
        {-300, "-300"},
        {16000, "16000"},
        {1'000'003'000, "1000003000"},
        {0, "0"},
        {0.0001, "0.0001"},
        {1.5e-7, "1.5E-7"},
        {2e20, "2E20"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortestValueText(c.value), c.text) << c.text;
}

// Whatever the store keeps comes back exactly from its text.
TEST(ShortestValueText, EveryStoredValueReadsBackExactly) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12, 18);
    SampleStore store;
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        const double value = (i % 2 ? -1 : 1) * magnitude;
        store.append(i, i % 3 ? value : double(static_cast<float>(value)));
    }
    for (int i = 0; i < store.size(); ++i) {
        const double stored = store.valueAt(i);
        const std::string text = shortestValueText(stored);
        const bool asFloat = isFloat(stored);
        ASSERT_EQ(readBack(text, asFloat), stored) << text;
        // No shorter text in the same notation gives the value back.
        if (text.find('e') == std::string::npos && text.find('.') != std::string::npos &&
            text.size() > 2) {
            const std::string shorter = text.substr(0, text.size() - 1);
            EXPECT_NE(readBack(shorter, asFloat), stored) << text;
        }
    }
}

} // namespace
} // namespace torvex::test
