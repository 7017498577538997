// Broker addresses and station names, as typed: a table of what is taken and
// what is refused; and numbers and strings as JSON writes them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mqtt/broker_url.h"
#include "mqtt/json_text.h"

namespace torvex {
namespace {

// The defaults let a refused address be listed as its text and false alone; the fields after `ok`
// are compared for accepted rows only.
struct UrlCase {
    const char* text;
    bool ok;
    bool tls = false;
    const char* host = "";
    int port = 0;
    const char* station = "";
};

TEST(BrokerUrl, ParsesWhatOperatorsTypeAndRefusesTheRest) {
    // Without a port, mqtt gives 1883 and mqtts gives 8883. An IPv6 host needs brackets, which are
    // gone from the parsed host: "[::1]" becomes "::1", while a bare "::1" is refused. Ports 0 and
    // 65536 lie just outside the accepted range.
    const UrlCase cases[] = {
        {"mqtt://127.0.0.1", true, false, "127.0.0.1", 1883, ""},
        {"mqtt://localhost:1884", true, false, "localhost", 1884, ""},
        {"mqtts://broker.lab", true, true, "broker.lab", 8883, ""},
        {"mqtts://broker.lab:9000/", true, true, "broker.lab", 9000, ""},
        {"mqtt://[::1]:1883/torvex/bench-2", true, false, "::1", 1883, "bench-2"},
        {"mqtt://h/torvex/站台", true, false, "h", 1883, "站台"},
        {"tcp://h:1883", false},
        {"mqtt://", false},
        {"mqtt://h:0", false},
        {"mqtt://h:65536", false},
        {"mqtt://h:12ab", false},
        {"mqtt://h:", false},
        {"mqtt://::1", false},
        {"mqtt://h/other/st", false},
        {"mqtt://h/torvex/", false},
        {"mqtt://h/torvex/a/b", false},
        {"mqtt://h/torvex/..", false},
        {"mqtt://h/torvex/a+b", false},
        {"mqtt://h/torvex/#", false},
        {"mqtt://h/torvex/a b", false},
        {"mqtt://h;rm -rf/torvex/a", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto url = parseBrokerUrl(c.text, &error);
        // A fatal check, since the lines below dereference `url`; on a mismatch it prints the
        // parser's reason.
        ASSERT_EQ(url.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(url->tls, c.tls);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->station, c.station);
    }
    // The brackets that `host` lost must come back here, or the port could not be told from the
    // address.
    EXPECT_EQ(parseBrokerUrl("mqtt://[::1]:1")->brokerText(), "mqtt://[::1]:1");
    EXPECT_TRUE(isMqttName("mqtts://x"));
    EXPECT_FALSE(isMqttName("/dev/ttyUSB0"));
}

TEST(BrokerUrl, StationNamesAreOneTopicLevelOfText) {
    EXPECT_TRUE(validStationName("bench"));
    // 64 characters is the longest name taken; one more is refused.
    EXPECT_TRUE(validStationName(std::string(64, 'a')));
    EXPECT_FALSE(validStationName(std::string(65, 'a')));
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a\tb", "+", "#", "a\x7f"})
        EXPECT_FALSE(validStationName(bad)) << bad;
    EXPECT_EQ(stationTopic("bench", "raw"), "torvex/bench/raw");
}

TEST(JsonText, NumbersTakeTheFewestDigitsThatReadBack) {
    // A generic lambda, so each value keeps its own type: 3.7f arrives as a float, not widened to
    // a double.
    const auto text = [](auto value) {
        std::string out;
        appendJsonNumber(out, value);
        return out;
    };
    EXPECT_EQ(text(3.7f), "3.7");        // the single's own shortest form, not 3.70000004768372
    EXPECT_EQ(text(0.1), "0.1");
    EXPECT_EQ(text(1e-7), "1e-07");
    EXPECT_EQ(text(-2.0), "-2");
    EXPECT_EQ(text(std::int64_t{-100000}), "-100000");
    // JSON has no way to write NaN or infinity, so both become null.
    EXPECT_EQ(text(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(text(-std::numeric_limits<float>::infinity()), "null");
    // Reading the text back must give the same double, down to the smallest subnormal, 5e-324. As
    // -0.0 equals 0.0, the sign of zero is not checked.
    for (const double v : {1.0 / 3, 655.35, 1e300, 5e-324, -0.0})
        EXPECT_EQ(std::strtod(text(v).c_str(), nullptr), v) << text(v);
}

TEST(JsonText, StringsAreEscapedWhateverTheirBytes) {
    std::string out;
    // The length counts bytes: nine up to and including the space, then three for each of the two
    // Chinese characters, 15 in all. The byte 0xff cannot occur in UTF-8, so it turns into the
    // replacement character, while the valid characters pass unchanged.
    appendJsonString(out, std::string("a\"b\\c\n\x01\xff 通道", 15));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000a\\u0001\\ufffd 通道\"");
}

} // namespace
} // namespace torvex
