/*
 * Pins down how single ini values are turned into text and back. The integer and float checks
 * compare parse results with tables in which an empty optional means the text is refused. The text
 * checks send a string through encodeIniTextValue, a document, its bytes and a second parse before
 * decodeIniTextValue, so a loss at a stage in between shows up. The encoder needs the document as
 * well as the text, because the file's encoding decides which characters can be written plainly.
 */
#include "config/ini_value.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ini_document.h"

namespace torvex {
namespace {

using namespace std::string_literals;

TEST(IniValueInteger, DecimalAndThreeHexForms) {
    // Hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1, while 0x100000000 needs 33
    // bits and is refused. Decimal text must fit the signed range: 2147483648 is one too many.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"0", 0},
        {"123", 123},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"-0x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"0x100000000", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"0x1G", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseIniInteger(text), expected) << text;
}

TEST(IniValueFloat, DecimalTextsWithPointOnly) {
    // The whole text has to be a number, so 1.5x is refused. So is 1e999, which is too large for a
    // double, instead of becoming infinity.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"0.1", 0.1},
        {"1", 1.0},
        {"-2", -2.0},
        {"+1.5", 1.5},
        {"1e3", 1000.0},
        {"1.5E-3", 0.0015},
        {".5", 0.5},
        {"0.100000001490116", 0.100000001490116},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5x", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseIniFloat(text), expected) << text;
    // NaN is unequal to itself and could not be compared in the table. value_or(0) makes a refused
    // text fail the check.
    EXPECT_TRUE(std::isinf(parseIniFloat("INF").value_or(0)));
    EXPECT_TRUE(std::isnan(parseIniFloat("NAN").value_or(0)));
}

// Writes `text` as the value of one key, reads the file back, and returns
// what a load would give.
std::string throughFile(const std::string& text, const std::string& start, std::string* written) {
    IniDocument doc = IniDocument::parse(start);
    const std::string value = encodeIniTextValue(text, doc);
    doc.setValue("发送1", "内容", value);
    if (written)
        *written = value;
    // Parsing the bytes afresh, instead of asking doc again, brings the encoding and the splitting
    // into lines into the test.
    const IniDocument reread = IniDocument::parse(doc.bytes());
    return decodeIniTextValue(reread.rawValue("发送1", "内容").value_or("<missing>"));
}

TEST(IniValueText, EveryTextReadsBackWholeInEveryEncoding) {
    // The s suffix on the NUL text keeps its full length; a plain literal would end at the NUL.
    const std::vector<std::string> texts = {
        "",
        "01 02 0A FF",
        "a=b=c",
        "[发送2]",
        "  leading blanks",
        "trailing blanks \t",
        "\"quoted\"",
        "'single'",
        "\"half",
        "line 1\r\nline 2\r\n",
        "\r\n",
        "lone\rCR and lone\nLF",
        "back\\slash\r\nand \\r literally",
        "\\:looks like the escape mark",
        "\\x41 \\u{41} stay as typed",
        "tab\tinside",
        "\tleading tab\t",
        "ends with a space after a break\r\n ",
        "\"quoted\"\r\nwith a break",
        "中文 and € and \xF0\x9F\x98\x80 emoji",
        "\xFF\xFE bytes that are no UTF-8 \xC3",
        "nul \0 inside"s,
        "del \x7F and bell \a",
        std::string(5000, 'x') + "\r\n" + std::string(5000, 'y'),
    };
    const std::vector<std::pair<const char*, std::string>> files = {
        {"GBK", ""}, {"UTF-16LE", "\xFF\xFE"}, {"UTF-8 BOM", "\xEF\xBB\xBF"}};
    for (const auto& [encoding, start] : files)
        for (const std::string& text : texts)
            EXPECT_EQ(throughFile(text, start, nullptr), text) << encoding << ": " << text;
}

TEST(IniValueText, PlainTextsAreWrittenAsTheyAre) {
    // A quote without its partner and an escape mark further in than the start mean nothing to the
    // decoder, so they need no protection.
    for (const std::string text : {"1000", "01 02 0A FF", "a=b", "[x]", "中文", "say \"hi\" now",
                                   "\"half", "tab\tinside", "x\\:y"}) {
        std::string written;
        EXPECT_EQ(throughFile(text, "", &written), text);
        EXPECT_EQ(written, text);
    }
}

TEST(IniValueText, OtherTextsAreQuotedOrEscaped) {
    // Quotes suffice for outer blanks, a quoted text or a leading mark; line breaks, control
    // characters and bytes that can't be encoded need the escaped form. There a backslash is
    // doubled, and a final blank becomes \x20 so that it isn't trimmed: "end", a line feed and a
    // blank give \:end\n\x20.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" x", "\" x\""},
        {"x ", "\"x \""},
        {"'a'", "\"'a'\""},
        {"\\:x", "\"\\:x\""},
        {"a\r\nb", "\\:a\\r\\nb"},
        {"\\ and\n", "\\:\\\\ and\\n"},
        {"end\n ", "\\:end\\n\\x20"},
        {"\x01", "\\:\\x01"},
        {"\xF0\x9F\x98\x80", "\\:\\u{1f600}"}, // not in the code page
        {"\xC3", "\\:\\xC3"},
    };
    for (const auto& [text, expected] : cases) {
        std::string written;
        EXPECT_EQ(throughFile(text, "", &written), text);
        EXPECT_EQ(written, expected) << text;
    }
}

TEST(IniValueText, UnknownEscapesReadLiterally) {
    // \x wants two hex digits, and 110000 lies beyond the last Unicode code point, 10FFFF. Such
    // pieces stay as typed, so nothing written by hand is lost.
    EXPECT_EQ(decodeIniTextValue("\\:a\\qb\\x4\\u{110000}\\u{}\\"), "a\\qb\\x4\\u{110000}\\u{}\\");
    EXPECT_EQ(decodeIniTextValue("\\:\\x41\\u{4E2D}"), "A中");
    // The mark counts at the very start of the raw value; inside quotes it is ordinary text.
    EXPECT_EQ(decodeIniTextValue("\"\\:a\\nb\""), "\\:a\\nb");
}

} // namespace
} // namespace torvex
