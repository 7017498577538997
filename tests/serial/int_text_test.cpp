/*
 * Checks the strict text-to-int32 parser, where the whole text must be a decimal number in range,
 * and the message for text that is not one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "serial/int_text.h"

namespace torvex {
namespace {

TEST(ParseInt32, AcceptsSignedDecimalWithinRange) {
    // The limits are tested from both sides: 2147483647 parses, while 2147483648 gives nullopt
    // rather than wrapping.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"500000", 500000},
        {"15200", 15200},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseInt32(text), expected) << "text: '" << text << "'";
}

TEST(ParseInt32, MessageQuotesTheTextAsTyped) {
    // The message puts two single quotes on each side of the text, so empty text yields four in a
    // row.
    EXPECT_EQ(notAnIntegerMessage("abc"), "''abc'' is not a valid integer value");
    EXPECT_EQ(notAnIntegerMessage(""), "'''' is not a valid integer value");
}

} // namespace
} // namespace torvex
