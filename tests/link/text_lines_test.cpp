// Printed lines read beside the frame scanner: a table of lines and the
// columns they give, checked through the whole receive pipeline.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "link/text_number.h"
#include "link_fixtures.h"

namespace torvex {
namespace {

using test::Bytes;
using test::PipelineRig;

// Takes the length from the view, so zero bytes inside a std::string survive, and bytes above 0x7F
// keep their value.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The samples as "x: series=value …; x: …", so a case reads as its columns.
std::string columns(const std::vector<test::Sample>& samples) {
    // Sorted by column, whatever order the samples came in. Within a column they keep the order of
    // arrival, so the expected text also fixes the order of the series.
    std::map<double, std::string> byColumn;
    for (const test::Sample& s : samples) {
        // As text a gap reads "nan" and can be compared, while NaN as a number is not even equal
        // to itself.
        std::ostringstream value;
        value << s.y;
        std::string& text = byColumn[s.x];
        text += (text.empty() ? "" : " ") + std::to_string(s.series) + "=" + value.str();
    }
    std::string out;
    for (const auto& [x, text] : byColumn)
        out += (out.empty() ? "" : "; ") + std::to_string(static_cast<int>(x)) + ": " + text;
    return out;
}

// Numbers the channels from 1, as columns() shows the series, and leaves out those without a name.
std::string names(const LinkState& state) {
    std::string out;
    for (int c = 0; c < kChannelCount; ++c)
        if (!state.channelNames[static_cast<std::size_t>(c)].empty())
            out += (out.empty() ? "" : " ") + std::to_string(c + 1) + ":" +
                   state.channelNames[static_cast<std::size_t>(c)];
    return out;
}

// The reader past its first line end, as after the first line a port
// delivered: every case's first line is read.
struct TextRig : PipelineRig {
    TextRig() {
        // Without the frame side, the samples in the sink come from the text lines alone.
        switches.advancedReceive = false;
        switches.textLines = true;
        switches.waveShow = true;
        // Must come after the switches: with the text mode still off this line end would not be
        // seen, and each test would lose its first line.
        feed({'\n'});
    }
};

std::string manyValues(int count) {
    std::string line;
    for (int n = 1; n <= count; ++n)
        line += std::to_string(n) + (n < count ? "," : "\n");
    return line;
}

// The defaults fit a case that names no channel and skips no line.
struct LineCase {
    const char* what;
    std::string stream;
    std::string columns;
    std::string names = "";
    std::uint64_t skipped = 0;
};

// Only a line with values takes a column. A header, a blank line and a skipped line take none, so
// the line after them still lands on column 0. An empty field between others is a gap that keeps
// its channel, while empty fields at the end are left off. At the length limit, 1 + 4095 bytes are
// still a line.
TEST(TextLines, ATableOfLinesAndTheirColumns) {
    const Bytes flight = test::flightFrame(100, -200, 300, 370);
    const std::string flightBytes(flight.begin(), flight.end());
    const std::vector<LineCase> cases = {
        {"commas", "1,2,3\n", "0: 1=1 2=2 3=3"},
        {"semicolons", "1;2;3\n", "0: 1=1 2=2 3=3"},
        {"tabs", "1\t2\t3\n", "0: 1=1 2=2 3=3"},
        {"runs of spaces are one separator", " 1  2   3 \n", "0: 1=1 2=2 3=3"},
        {"blanks around delimited fields", "1 , 2 ; 3\t 4\n", "0: 1=1 2=2 3=3 4=4"},
        {"two delimiters make an empty field", "1,;3\n", "0: 1=1 2=nan 3=3"},
        {"CR LF", "1,2\r\n3,4\r\n", "0: 1=1 2=2; 1: 1=3 2=4"},
        {"CR alone", "1,2\r3,4\r", "0: 1=1 2=2; 1: 1=3 2=4"},
        {"LF CR and blank lines give nothing", "\n\r\n\r  \n5\n", "0: 1=5"},
        {"a line not yet ended waits", "1,2\n3,4", "0: 1=1 2=2"},
        {"name:value and name=value", "roll:1.5 pitch=-0.25\n", "0: 1=1.5 2=-0.25",
         "1:roll 2:pitch"},
        {"a name keeps its channel", "roll:1,pitch:2\npitch:3,roll:4\n", "0: 1=1 2=2; 1: 1=4 2=3",
         "1:roll 2:pitch"},
        {"a new name takes the next free channel", "a:1\nb:2\na:3 c:4\n",
         "0: 1=1; 1: 2=2; 2: 1=3 3=4", "1:a 2:b 3:c"},
        {"a space after the mark", "roll: 1.2 pitch: -3\n", "0: 1=1.2 2=-3", "1:roll 2:pitch"},
        {"a header names the channels in order", "roll,pitch,yaw\n1,2,3\n", "0: 1=1 2=2 3=3",
         "1:roll 2:pitch 3:yaw"},
        {"a header then named values", "x y\ny:5\n", "0: 2=5", "1:x 2:y"},
        {"decimal and scientific", "12,-0.5,.5,+3,1e3,-2.5E-2,1e999,1e-999\n",
         "0: 1=12 2=-0.5 3=0.5 4=3 5=1000 6=-0.025 7=inf 8=0"},
        {"nan and infinities", "nan,inf,-inf,NaN,INF\n", "0: 1=nan 2=inf 3=-inf 4=nan 5=inf"},
        {"hexadecimal integers", "0x1F,0XfF,-0x10,0x,0x1G,0x10000000000000000\n",
         "0: 1=31 2=255 3=-16 4=nan 5=nan 6=nan"},
        {"a token that is no number is a gap", "1,abc,,4,1.2.3,--1\n",
         "0: 1=1 2=nan 3=nan 4=4 5=nan 6=nan"},
        {"empty fields at the end are no fields", "1,2,,\n", "0: 1=1 2=2"},
        {"more than twenty values", manyValues(25),
         "0: 1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 10=10 11=11 12=12 13=13 14=14 15=15 16=16 "
         "17=17 18=18 19=19 20=20"},
        {"a control byte makes no text line", "1,\x01 2\n3\n", "0: 1=3", "", 1},
        {"a line over 4 KiB is skipped whole", std::string(5000, '7') + "\n8\n", "0: 1=8", "", 1},
        {"4 KiB exactly is a line", "9" + std::string(4095, ' ') + "\n", "0: 1=9"},
        {"a binary frame between lines", "1,2\n" + flightBytes + "3,4\n", "0: 1=1 2=2; 1: 1=3 2=4"},
        {"a frame inside a line spoils that line", "1,2" + flightBytes + "\n3\n", "0: 1=3", "", 1},
        {"invalid code-page bytes in a name and a value", "\xFF\xFE:5,1\x81,2\n",
         "0: 1=5 2=nan 3=2", "1:\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a Chinese name in the code page", "\xB8\xA9\xD1\xF6:7\n", "0: 1=7", "1:俯仰"},
        {"a numeric name is no name", "12:30\n", "0: 1=nan"},
        {"a long name is cut", std::string(40, 'n') + ":1\n", "0: 1=1",
         "1:" + std::string(kChannelNameMax, 'n')},
    };
    for (const LineCase& c : cases) {
        // A new rig for each case, because names and the next column persist between lines.
        TextRig rig;
        rig.feed(bytesOf(c.stream));
        EXPECT_EQ(columns(rig.sink.samples), c.columns) << c.what;
        EXPECT_EQ(names(rig.state), c.names) << c.what;
        // Counts lines given up, not values: a line with unreadable fields still counts as read.
        EXPECT_EQ(rig.pipeline.textLines().counts().skipped, c.skipped) << c.what;
    }
}

// The note covers both long lines of one feed, and taking it does not arm it again: a later long
// line stays silent.
TEST(TextLines, TooManyValuesAreNotedOnce) {
    TextRig rig;
    rig.feed(bytesOf("1,2\n"));
    EXPECT_FALSE(rig.pipeline.textLines().takeDroppedNote());
    rig.feed(bytesOf(manyValues(21) + manyValues(30)));
    EXPECT_TRUE(rig.pipeline.textLines().takeDroppedNote());
    rig.feed(bytesOf(manyValues(21)));
    EXPECT_FALSE(rig.pipeline.textLines().takeDroppedNote());
}

TEST(TextLines, GoIntoTheDataPaneAndScaleAsFrameValuesDo) {
    TextRig rig;
    rig.switches.dataShow = true;
    rig.switches.advancedPageShown = true;
    // Index 1 is series 2, so the printed 8 is plotted as 4 while series 1 keeps its value.
    rig.state.channels[1].Scale = 0.5f;
    rig.state.wave.next_x = 100;
    // The header takes no column, so "1,8" lands on 100 and the named value on 101. The name in
    // the third line is new and takes channel 3, after t and v.
    rig.feed(bytesOf("t,v\r\n1,8\n\xB4\xAE:2\n"));
    // Both kinds of line end are written as CR LF, and the name stays in code-page bytes.
    EXPECT_EQ(rig.state.pending.datashow_text, "t,v\r\n1,8\r\n\xB4\xAE:2\r\n");
    EXPECT_EQ(columns(rig.sink.samples), "100: 1=1 2=4; 101: 3=2");
    EXPECT_EQ(rig.state.wave.next_x, 102);
    // The curves take the names from the first column a line named.
    EXPECT_EQ(rig.pipeline.takeNamedAt(), 100);
    // Taking the column clears it.
    EXPECT_EQ(rig.pipeline.takeNamedAt(), std::nullopt);
    // The same names again change nothing, so no new column is reported.
    rig.feed(bytesOf("t,v\n\xB4\xAE:3\n"));
    EXPECT_EQ(rig.pipeline.takeNamedAt(), std::nullopt);

    // The page is not marked as shown here, so nothing goes to the data pane even with dataShow
    // on. With waveShow off the line also leaves next_x where it was.
    TextRig hidden;
    hidden.switches.dataShow = true;
    hidden.switches.waveShow = false;
    hidden.feed(bytesOf("1,8\n"));
    EXPECT_EQ(hidden.state.pending.datashow_text, "");
    EXPECT_TRUE(hidden.sink.samples.empty());
    EXPECT_EQ(hidden.state.wave.next_x, 0);
}

// The stream every split test cuts: a header, named values, every line end,
// a binary frame that carries LF and CR bytes, a binary line and a gap.
std::string mixedStream() {
    // Read as text these bytes would be line ends and a digit 1 that would run into the line after
    // the frame.
    Bytes data = {0x0A, 0x0D, 0x0A, 0x31};
    const Bytes custom = buildFrame(0xA1, data);
    const Bytes flight = test::flightFrame(10, 20, 30, 370);
    // The leading line end lets a reader that has just joined take the header as its first line.
    // The three control bytes form the one line that is skipped.
    return "\nroll,pitch\r\n1.5,-2\r\n" + std::string(custom.begin(), custom.end()) +
           "yaw=3\n\xB8\xA9:0x10\r" + std::string(flight.begin(), flight.end()) +
           "4,x,6\n\x01\x02\x03\n7\n";
}

TEST(TextLines, ALineSplitAtEveryByteAcrossTwoTicksDecodesOnceWhole) {
    const std::string stream = mixedStream();
    TextRig whole;
    whole.feed(bytesOf(stream));
    const std::string expected = columns(whole.sink.samples);
    // The header takes no column. Then come 1.5 and -2, yaw on the third channel, 0x10 as 16 on
    // the fourth, a line with a gap, and 7 after the skipped line. Both results are fixed here
    // because every cut is compared with them.
    ASSERT_EQ(expected, "0: 1=1.5 2=-2; 1: 3=3; 2: 4=16; 3: 1=4 2=nan 3=6; 4: 1=7");
    ASSERT_EQ(names(whole.state), "1:roll 2:pitch 3:yaw 4:俯");
    // Runs from an empty first tick to an empty second one, so the cuts also separate CR from LF
    // and the two bytes of a Chinese character.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        TextRig rig;
        rig.feed(bytesOf(stream.substr(0, cut)));
        rig.feed(bytesOf(stream.substr(cut)));
        EXPECT_EQ(columns(rig.sink.samples), expected) << "cut at " << cut;
        EXPECT_EQ(names(rig.state), names(whole.state)) << "cut at " << cut;
        // A cut inside the binary line must not count it twice, nor may a cut inside a frame turn
        // it into a skipped line.
        EXPECT_EQ(rig.pipeline.textLines().counts().skipped, 1u) << "cut at " << cut;
        EXPECT_EQ(rig.pipeline.textLines().counts().frames, 2u) << "cut at " << cut;
    }
}

// What the frame side of the pipeline gives is the same with the text mode
// on as off: it reads the same bytes and takes nothing from them.
TEST(TextLines, FramesDecodeExactlyAsWithoutTheTextMode) {
    const std::string stream = mixedStream();
    const auto run = [&stream](bool textLines) {
        PipelineRig rig;
        // waveShow is left alone, so the text lines plot nothing and the samples of both runs come
        // from frames.
        rig.switches.textLines = textLines;
        rig.switches.frameTraces = true;
        rig.switches.fixedFrameTraces = true;
        rig.switches.flightWaveShow = true;
        rig.state.frames[0].Enabled = true;
        rig.state.frames[0].Shown = true;
        rig.state.frames[0].ItemType[0] = kInt16;
        // Pieces of seven bytes cut through lines and frames alike; the last piece may be shorter.
        for (std::size_t at = 0; at < stream.size(); at += 7)
            rig.feed(bytesOf(stream.substr(at, 7)));
        return rig;
    };
    const PipelineRig off = run(false);
    const PipelineRig on = run(true);
    // Two empty results would be equal and prove nothing.
    ASSERT_FALSE(off.sink.samples.empty());
    EXPECT_EQ(on.sink.samples, off.sink.samples);
    EXPECT_EQ(on.state.pending.rx2_text, off.state.pending.rx2_text);
    EXPECT_EQ(on.state.wave.next_x, off.state.wave.next_x);
    EXPECT_EQ(on.state.telemetry.roll, off.state.telemetry.roll);
    EXPECT_EQ(on.state.telemetry.voltage, off.state.telemetry.voltage);
    EXPECT_EQ(on.state.telemetry.acc_z, off.state.telemetry.acc_z);
    // Equal fill shows that the text reader removes no staged bytes.
    EXPECT_EQ(on.pipeline.staging().fill, off.pipeline.staging().fill);
    // Off, the lines name nothing and plot nothing.
    EXPECT_EQ(names(off.state), "");
    EXPECT_EQ(off.pipeline.textLines().counts().lines, 0u);
    EXPECT_EQ(names(on.state), "1:roll 2:pitch 3:yaw 4:俯");
}

// A reader joins the stream anywhere: what comes before the first line end
// may be the tail of a line ("ine:5" of "sine:5") and would name a channel
// wrongly for good, so it is passed over, at the start, after the mode was
// off, and when the port opens again.
TEST(TextLines, TheBytesBeforeTheFirstLineEndArePassedOver) {
    // A plain rig, because TextRig has already fed a line end and would hide the start being
    // tested.
    PipelineRig rig;
    rig.switches.advancedReceive = false;
    rig.switches.textLines = true;
    rig.switches.waveShow = true;
    rig.feed(bytesOf("ine:5 cos:1\r\nsine:6 cos:2\n"));
    EXPECT_EQ(columns(rig.sink.samples), "0: 1=6 2=2");
    EXPECT_EQ(names(rig.state), "1:sine 2:cos");

    rig.feed(bytesOf("sine:7"));
    rig.switches.textLines = false;
    // This line end passes while the mode is off and does not count: after switching on, "s:4" is
    // still taken for a tail and dropped.
    rig.feed(bytesOf(" cos:3\n"));
    rig.switches.textLines = true;
    rig.feed(bytesOf("s:4\nsine:8\n"));
    EXPECT_EQ(columns(rig.sink.samples), "0: 1=6 2=2; 1: 1=8");

    rig.feed(bytesOf("sine:9"));
    rig.port.open = false;
    // A tick on the closed port is what tells the pipeline of the break. Without it "sine:9" and
    // "ne:1" would join into one line.
    rig.pipeline.CommRxProcess(rig.port, rig.switches);
    rig.port.open = true;
    rig.feed(bytesOf("ne:1\ncos:5\n"));
    EXPECT_EQ(columns(rig.sink.samples), "0: 1=6 2=2; 1: 1=8; 2: 2=5");
    EXPECT_EQ(names(rig.state), "1:sine 2:cos");
    // Bytes passed over at a start are not reported as skipped lines.
    EXPECT_EQ(rig.pipeline.textLines().counts().skipped, 0u);
}

TEST(TextNumber, FormsFirmwarePrints) {
    // The whole text has to be a number: a trailing blank, a comma or an exponent without digits
    // gives no value. A sign goes in front once, never after 0x.
    const std::vector<std::pair<std::string_view, std::optional<double>>> cases = {
        {"0", 0.0},
        {"-0", -0.0},
        {"3.25", 3.25},
        {"1.", 1.0},
        {"1E+2", 100.0},
        {"0x0", 0.0},
        {"0xffffffff", 4294967295.0},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1e", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"0x-1", std::nullopt},
        {"+-1", std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity()},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseTextNumber(text), expected) << text;
    // Kept out of the table because NaN compares unequal to itself.
    EXPECT_TRUE(std::isnan(*parseTextNumber("-nan")));
}

// Line breaks and tabs each become one space, so CR and tab together leave two, and blanks at the
// ends are removed. The Unicode line separator and next-line character count as one each despite
// their several bytes. A broken UTF-8 byte becomes the replacement character.
TEST(ChannelNames, ArePlainTextOfAtMost32Characters) {
    EXPECT_EQ(cleanChannelName("  roll  "), "roll");
    EXPECT_EQ(cleanChannelName("a\nb\r\tc"), "a b  c");
    EXPECT_EQ(cleanChannelName("x\xE2\x80\xA8y\xC2\x85z"), "x y z");
    EXPECT_EQ(cleanChannelName("\xC3"), "\xEF\xBF\xBD");
    const std::string chinese =
        "俯仰角速度俯仰角速度俯仰角速度俯仰角速度俯仰角速度俯仰角速度俯仰角";
    // The limit counts characters, not bytes: of 33 characters at three bytes each, 32 remain, 96
    // bytes.
    EXPECT_EQ(cleanChannelName(chinese), chinese.substr(0, 32 * 3));
    ChannelNames names;
    names[2] = "yaw";
    EXPECT_EQ(shownChannelName(names, 2), "yaw");
    // Without a name the channel shows its number counted from 1, so index 19 is 20.
    EXPECT_EQ(shownChannelName(names, 19), "Series20");
}

} // namespace
} // namespace torvex
