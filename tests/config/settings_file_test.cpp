/*
 * Checks how Settings reads and writes its INI file: the defaults, the field a key reaches, the
 * handling of odd values, and what a save keeps of the file it finds. loadText() and writeGbk()
 * put hand-written text into a temporary folder in the code page; tests then compare fields, the
 * raw bytes of a saved file, or a second Settings loaded from it. everythingChanged() supplies the
 * well-filled object the round-trip tests share, and sectionHeaders() counts sections so that a
 * second set shows up. Since save() merges into the file already there, what a test wrote before
 * it affects the result.
 */
#include "config/settings.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ini_document.h"
#include "link/ansi_codec.h"
#include "test_files.h"

namespace torvex {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// A settings file written by hand, given in UTF-8 and stored in the code page.
void writeGbk(const std::filesystem::path& file, std::string_view utf8) {
    // The source literals are UTF-8, while the Chinese section and key names have to reach the
    // loader as the code page's two-byte characters.
    writeBytes(file, AnsiCodec::fromUtf8(utf8));
}

Settings loadText(const TempFolder& folder, std::string_view utf8) {
    // The name is the same on each call, so a table test can reuse one folder and each case
    // replaces the last. A test that saves to SETSAVE.INI in that folder afterwards merges into
    // this very text.
    const auto file = folder / "SETSAVE.INI";
    writeGbk(file, utf8);
    Settings s;
    s.load(file);
    return s;
}

TEST(SettingsDefaults, FirstStartWithoutAFile) {
    const TempFolder folder;
    Settings s;
    s.activePage = 3; // a load starts from the defaults, not from what was there
    s.load(folder / "SETSAVE.INI");

    EXPECT_EQ(s.activePage, 0);
    EXPECT_EQ(s.portIndex, 0);
    EXPECT_EQ(s.portName, "");
    EXPECT_EQ(s.baudRateIndex, 8);
    EXPECT_EQ(s.dataBitsIndex, 3);
    EXPECT_EQ(s.stopBitsIndex, 0);
    EXPECT_EQ(s.parityIndex, 0);
    EXPECT_EQ(s.flowControlIndex, 2);
    EXPECT_TRUE(s.receiveHex);
    for (const SendSlotSettings& slot : s.sendSlots) {
        EXPECT_EQ(slot.text, "");
        EXPECT_TRUE(slot.hex);
        EXPECT_FALSE(slot.autoSend);
        EXPECT_EQ(slot.interval, "1000");
    }
    for (int n = 0; n < kCustomFrameCount; ++n) {
        EXPECT_FALSE(s.frames[n].Enabled);
        EXPECT_TRUE(s.frames[n].Shown);
        EXPECT_EQ(s.frames[n].HeadText, "88");
        EXPECT_EQ(s.frames[n].FunText, defaultFunText(n));
        for (const int type : s.frames[n].ItemType)
            EXPECT_EQ(type, kInt16);
    }
    EXPECT_EQ(s.frames[9].FunText, "AA");
    for (int n = 0; n < kChannelCount; ++n) {
        EXPECT_EQ(s.channels[n].SourceFrame, 0);
        EXPECT_EQ(s.channels[n].SourceItem, 0);
        EXPECT_EQ(s.channels[n].Scale, 1.0f);
        EXPECT_FALSE(s.series[static_cast<std::size_t>(n)].visible);
        EXPECT_EQ(s.series[static_cast<std::size_t>(n)].color,
                  DefaultSeriesColors[static_cast<std::size_t>(n)]);
    }
    EXPECT_TRUE(s.sumCheck);
    EXPECT_TRUE(s.legendVisible);
    EXPECT_FALSE(s.drawAllPoints);
    EXPECT_EQ(s.waveWindow, 1500);
    EXPECT_EQ(s.lineWidth, 1);
    EXPECT_FALSE(s.basicEcho);
    EXPECT_FALSE(s.advancedReceive);
    EXPECT_FALSE(s.frameTraces);
    EXPECT_FALSE(s.waveShow);
    EXPECT_DOUBLE_EQ(s.voltageMin, 2.0);
    EXPECT_DOUBLE_EQ(s.voltageMax, 4.0);
    EXPECT_EQ(s, Settings{});
}

TEST(SettingsFile, WrittenFromScratchMatchesTheReferenceFileByteForByte) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    ASSERT_TRUE(Settings{}.save(file).ok());
    const std::string reference = readBytes(TORVEX_CONFIG_TEST_DATA "/default_settings.ini");
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(readBytes(file), reference);

    Settings loaded;
    // Reading is checked against the fixed file rather than the one just saved, so a mistake made
    // alike in save and load still shows.
    loaded.load(TORVEX_CONFIG_TEST_DATA "/default_settings.ini");
    EXPECT_EQ(loaded, Settings{});
}

// Section numbers count differently: the send sections start at 1, so [发送6] is sendSlots[5], while
// frame, data and wave sections and the item types start at 0 and use their number as the index.
// One wave section feeds two objects: Visable and color go to series, Zoom to channels.
TEST(SettingsFile, EachKeyLandsInItsField) {
    const TempFolder folder;
    const Settings s =
        loadText(folder, "[程序设置]\r\n激活窗口=2\r\n"
                         "[串口设置]\r\n端口号=4\r\n端口名=/dev/pts/7\r\n波特率=-1\r\n"
                         "波特率值=76543\r\n"
                         "数据位=1\r\n停止位=2\r\n校验位=3\r\n流控制=0\r\n"
                         "[接收设置]\r\nHEX=0\r\n"
                         "[发送6]\r\n内容=AA BB\r\nHEX格式=0\r\n自动发送=1\r\n时间间隔=250\r\n"
                         "[帧设置9]\r\n使能=1\r\n显示=0\r\n帧头=77\r\n功能字=B0\r\n数据类型29=4\r\n"
                         "[数据设置19]\r\n数据帧=9\r\n数据地址=29\r\n"
                         "[数据设置]\r\nSUM CHECK=0\r\n"
                         "[波形设置19]\r\nVisable=1\r\ncolor=$FF00\r\nZoom=2.5\r\n"
                         "[波形设置]\r\n图例显示=0\r\nDrawAllPoints=1\r\nWAVE_PAGENUM=0\r\n"
                         "LINE_WITH=3\r\n"
                         "[功能设置]\r\n基本收发=1\r\n高级收码=2\r\n收码显示=-1\r\n波形显示=1\r\n"
                         "[电压设置]\r\n低电压=310\r\n高电压=420\r\n");
    EXPECT_EQ(s.activePage, 2);
    EXPECT_EQ(s.portIndex, 4);
    EXPECT_EQ(s.portName, "/dev/pts/7");
    EXPECT_EQ(s.baudRateIndex, -1);
    EXPECT_EQ(s.baudRateText, "76543");
    EXPECT_EQ(s.dataBitsIndex, 1);
    EXPECT_EQ(s.stopBitsIndex, 2);
    EXPECT_EQ(s.parityIndex, 3);
    EXPECT_EQ(s.flowControlIndex, 0);
    EXPECT_FALSE(s.receiveHex);
    EXPECT_EQ(s.sendSlots[5].text, "AA BB");
    EXPECT_FALSE(s.sendSlots[5].hex);
    EXPECT_TRUE(s.sendSlots[5].autoSend);
    EXPECT_EQ(s.sendSlots[5].interval, "250");
    EXPECT_EQ(s.sendSlots[0].interval, "1000");
    EXPECT_TRUE(s.frames[9].Enabled);
    EXPECT_FALSE(s.frames[9].Shown);
    EXPECT_EQ(s.frames[9].HeadText, "77");
    EXPECT_EQ(s.frames[9].FunText, "B0");
    EXPECT_EQ(s.frames[9].ItemType[29], kFloat);
    EXPECT_EQ(s.frames[9].ItemType[28], kInt16);
    EXPECT_EQ(s.channels[19].SourceFrame, 9);
    EXPECT_EQ(s.channels[19].SourceItem, 29);
    EXPECT_FALSE(s.sumCheck);
    EXPECT_TRUE(s.series[19].visible);
    EXPECT_EQ(s.series[19].color, 0xFF00);
    EXPECT_EQ(s.series[18].color, DefaultSeriesColors[18]); // no key: its design colour
    EXPECT_EQ(s.channels[19].Scale, 2.5f);
    EXPECT_FALSE(s.legendVisible);
    EXPECT_TRUE(s.drawAllPoints);
    EXPECT_EQ(s.waveWindow, 1); // brought into the dialog's 1 … 100000
    EXPECT_EQ(s.lineWidth, 3);
    EXPECT_TRUE(s.basicEcho);
    // Not only 1 reads as true: the file has 2 here and -1 for the frame traces.
    EXPECT_TRUE(s.advancedReceive);
    EXPECT_TRUE(s.frameTraces);
    EXPECT_TRUE(s.waveShow);
    // The file holds whole hundredths of a volt: 310 is 3.10 V.
    EXPECT_DOUBLE_EQ(s.voltageMin, 3.10);
    EXPECT_DOUBLE_EQ(s.voltageMax, 4.20);
}

TEST(SettingsFile, UnreadableValuesGiveTheKeyDefault) {
    const TempFolder folder;
    const Settings s = loadText(folder, "[程序设置]\r\n激活窗口=one\r\n"
                                        "[接收设置]\r\nHEX=yes\r\n"
                                        "[发送1]\r\n时间间隔=\r\n"
                                        "[电压设置]\r\n低电压=3.3\r\n");
    EXPECT_EQ(s.activePage, 0);
    // True is the default of this key, not a reading of "yes": text that is no number falls back.
    EXPECT_TRUE(s.receiveHex);
    EXPECT_EQ(s.sendSlots[0].interval, ""); // an empty text is a value, not a missing key
    // The key holds whole hundredths, so 3.3 is not readable and gives 2.0 instead of 3.3 V.
    EXPECT_DOUBLE_EQ(s.voltageMin, 2.0);
}

TEST(SettingsZoom, ScaleIsAlwaysGreaterThanZero) {
    // The range is judged after narrowing to a single: 1e-50 becomes 0 and 1e50 has no finite
    // single, so both give 1, as do zero, negative, non-finite and unreadable values.
    const std::vector<std::pair<const char*, float>> cases = {
        {"0", 1.0f},    {"-2", 1.0f},  {"abc", 1.0f},   {"", 1.0f},
        {"0.1", 0.1f},  {"2.5", 2.5f}, {"1e-50", 1.0f}, // below the smallest single
        {"1e50", 1.0f}, {"INF", 1.0f}, {"NAN", 1.0f},   {"\"0.5\"", 0.5f},
    };
    const TempFolder folder;
    for (const auto& [text, expected] : cases) {
        const Settings s = loadText(folder, std::string("[波形设置4]\r\nZoom=") + text + "\r\n");
        EXPECT_EQ(s.channels[4].Scale, expected) << text;
    }
}

TEST(SettingsZoom, SingleScaleIsWrittenWidenedToDouble) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    Settings s = loadText(folder, "[波形设置0]\r\nZoom=0.1\r\n");
    ASSERT_TRUE(s.save(file).ok());
    const IniDocument doc = IniDocument::parse(readBytes(file));
    // The single nearest 0.1 is about 0.1000000014901161, and 15 significant digits of its double
    // value are written. That is enough to get the same single back.
    EXPECT_EQ(doc.value("波形设置0", "Zoom"), "0.100000001490116");
    // A load starts from the defaults, so the 0.1 found next comes from the file and not from the
    // value s held.
    s.load(file);
    EXPECT_EQ(s.channels[0].Scale, 0.1f);
}

TEST(SettingsVoltage, HundredthsRoundTripAndTypedVoltsRound) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    Settings s = loadText(folder, "[电压设置]\r\n低电压=330\r\n");
    EXPECT_DOUBLE_EQ(s.voltageMin, 3.30);
    EXPECT_DOUBLE_EQ(s.voltageMax, 4.00);
    s.voltageMax = 3.3; // as typed into the read-out
    ASSERT_TRUE(s.save(file).ok());
    const IniDocument doc = IniDocument::parse(readBytes(file));
    EXPECT_EQ(doc.value("电压设置", "低电压"), "330");
    EXPECT_EQ(doc.value("电压设置", "高电压"), "330");

    // 4.355 V gives 435.5 and goes up to 436, -1.4 goes to -1, and 1e14 is past the range of an
    // int and stops at its largest value.
    const std::vector<std::pair<double, const char*>> rounding = {
        {4.355, "436"}, {-0.014, "-1"}, {0.0, "0"}, {1e12, "2147483647"}};
    for (const auto& [volts, written] : rounding) {
        s.voltageMin = volts;
        ASSERT_TRUE(s.save(file).ok());
        EXPECT_EQ(IniDocument::parse(readBytes(file)).value("电压设置", "低电压"), written);
    }
}

TEST(SettingsFile, ItemTypeOutsideTheListIsKept) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    // Unlike the wave window, an item type is not brought into a range: 7 and -1 come back as they
    // were and are saved unchanged.
    Settings s = loadText(folder, "[帧设置2]\r\n数据类型5=7\r\n数据类型6=-1\r\n");
    EXPECT_EQ(s.frames[2].ItemType[5], 7);
    EXPECT_EQ(s.frames[2].ItemType[6], -1);
    ASSERT_TRUE(s.save(file).ok());
    const IniDocument doc = IniDocument::parse(readBytes(file));
    EXPECT_EQ(doc.value("帧设置2", "数据类型5"), "7");
    EXPECT_EQ(doc.value("帧设置2", "数据类型6"), "-1");
}

TEST(SettingsFile, NamesMatchWithoutCaseAndKeepTheirSpellingOnSave) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    Settings s = loadText(folder, "[波形设置]\r\nwave_pagenum=200\r\ndrawallpoints=1\r\n"
                                  "[数据设置]\r\nsum check=0\r\n"
                                  "[波形设置3]\r\nVISABLE=1\r\nZOOM=3\r\n");
    EXPECT_EQ(s.waveWindow, 200);
    EXPECT_TRUE(s.drawAllPoints);
    EXPECT_FALSE(s.sumCheck);
    EXPECT_TRUE(s.series[3].visible);
    EXPECT_EQ(s.channels[3].Scale, 3.0f);

    s.waveWindow = 300;
    ASSERT_TRUE(s.save(file).ok());
    const std::string saved = AnsiCodec::toUtf8(readBytes(file));
    EXPECT_NE(saved.find("wave_pagenum=300\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("WAVE_PAGENUM"), std::string::npos); // not written twice
    EXPECT_NE(saved.find("ZOOM=3\r\n"), std::string::npos);
}

TEST(SettingsFile, QuotedValuesReadWithoutTheirQuotes) {
    const TempFolder folder;
    // Quotes come off around numbers as well as text, in either style, and blanks around the = or
    // after the value do not count. Blanks inside the quotes do, which is how the content keeps
    // its outer ones.
    const Settings s = loadText(folder, "[串口设置]\r\n端口号='3'\r\n"
                                        "[发送1]\r\n时间间隔=\"500\"\r\n内容=\" 01 02 \"\r\n"
                                        "[波形设置]\r\nLINE_WITH = \"2\" \r\n");
    EXPECT_EQ(s.portIndex, 3);
    EXPECT_EQ(s.sendSlots[0].interval, "500");
    EXPECT_EQ(s.sendSlots[0].text, " 01 02 ");
    EXPECT_EQ(s.lineWidth, 2);
}

TEST(SettingsFile, UnknownContentSurvivesASaveAndKnownKeysAreRewritten) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    const std::string original = "; written by hand\r\n"
                                 "[程序设置]\r\n"
                                 "激活窗口=0x2\r\n"
                                 "自定义=保留 this\r\n"
                                 "\r\n"
                                 "[我的节]\r\n"
                                 "foo = bar\r\n"
                                 "; note\r\n"
                                 "\r\n";
    writeGbk(file, original);
    Settings s;
    s.load(file);
    EXPECT_EQ(s.activePage, 2);
    s.activePage = 1;
    ASSERT_TRUE(s.save(file).ok());

    const std::string saved = AnsiCodec::toUtf8(readBytes(file));
    // Known keys change where they stand, the unknown key, section and comments stay, and sections
    // the file lacked follow after them, starting with [串口设置]. The 0x2 that was read as
    // hexadecimal is written back as a plain decimal.
    const std::string expectedStart = "; written by hand\r\n"
                                      "[程序设置]\r\n"
                                      "激活窗口=1\r\n"
                                      "自定义=保留 this\r\n"
                                      "\r\n"
                                      "[我的节]\r\n"
                                      "foo = bar\r\n"
                                      "; note\r\n"
                                      "\r\n"
                                      "[串口设置]\r\n端口号=0\r\n";
    EXPECT_EQ(saved.substr(0, expectedStart.size()), expectedStart);
    EXPECT_TRUE(saved.ends_with("[电压设置]\r\n低电压=200\r\n高电压=400\r\n"));

    Settings again;
    again.load(file);
    EXPECT_EQ(again, s);
}

Settings everythingChanged() {
    // torvex and channelNames keep their defaults, so no [Torvex] section is written and the
    // counts of 63 sections and 485 keys hold for a file saved from this object. Values in the
    // loops vary with the index, so one that lands in a neighbour's place can show.
    Settings s;
    s.activePage = 3;
    s.portIndex = 19;
    s.portName = "/dev/serial/by-id/usb-FTDI_串口-if00";
    s.baudRateIndex = -1;
    s.baudRateText = "1000000";
    s.dataBitsIndex = 0;
    s.stopBitsIndex = 2;
    s.parityIndex = 4;
    s.flowControlIndex = 3;
    s.receiveHex = false;
    // Each text carries something that could break an INI line: line breaks, an = or a section
    // header inside, outer blanks, quotes, or sheer length. The loop below takes one per slot, so
    // there must be at least kSendSlotCount of them.
    const std::vector<std::string> texts = {
        "88 AF 1C\r\n88 AE 12",
        "key=value [section] ; not a comment",
        "   leading blanks and trailing   ",
        "\"in quotes\"",
        "'single'\r\n\"double\"\r\n",
        std::string(5000, 'z'),
    };
    for (int n = 0; n < kSendSlotCount; ++n) {
        auto& slot = s.sendSlots[static_cast<std::size_t>(n)];
        slot.text = texts[static_cast<std::size_t>(n)];
        slot.hex = n % 2 == 0;
        slot.autoSend = n % 3 == 0;
        slot.interval = n == 4 ? " 50 ms" : std::to_string(100 * (n + 1));
    }
    for (int n = 0; n < kCustomFrameCount; ++n) {
        s.frames[n].Enabled = n % 2 == 1;
        s.frames[n].Shown = n % 3 != 0;
        // Empty is a value of its own here: were it dropped on save, the default 88 would come
        // back.
        s.frames[n].HeadText = n == 5 ? "" : "88";
        s.frames[n].FunText = "F" + std::to_string(n);
        for (int k = 0; k < kItemsPerFrame; ++k)
            s.frames[n].ItemType[static_cast<std::size_t>(k)] = (n + k) % 8 - 1;
    }
    for (int n = 0; n < kChannelCount; ++n) {
        s.channels[n].SourceFrame = n % 10;
        s.channels[n].SourceItem = 29 - n;
        // Tenths are mostly inexact as singles, so equality after a round trip needs enough digits
        // in the file.
        s.channels[n].Scale = 0.1f * static_cast<float>(n + 1);
        s.series[static_cast<std::size_t>(n)].visible = n % 2 == 0;
        s.series[static_cast<std::size_t>(n)].color = 0x010203 * n;
    }
    s.sumCheck = false;
    s.legendVisible = false;
    s.drawAllPoints = true;
    s.waveWindow = 100000;
    s.lineWidth = 4;
    s.basicEcho = true;
    s.advancedReceive = true;
    s.frameTraces = true;
    s.waveShow = true;
    s.voltageMin = 3.3;
    // Voltages here have at most two decimals, since the file holds hundredths; 4.355 would come
    // back as 4.36.
    s.voltageMax = 4.35;
    return s;
}

TEST(SettingsFile, EverySettingComesBackInEveryEncoding) {
    const Settings changed = everythingChanged();
    // Each start is the file's content before the save, and fixes the encoding the save must keep.
    // UTF-8 without a mark has to be recognised by its bytes, hence the Chinese comment; "none"
    // leaves the file absent.
    const std::vector<std::pair<const char*, std::string>> starts = {
        {"none", ""},
        {"UTF-16LE", "\xFF\xFE"},
        {"UTF-8 BOM", "\xEF\xBB\xBF"},
        {"UTF-8 without BOM", "; 串口上位机\r\n"}};
    for (const auto& [encoding, start] : starts) {
        const TempFolder folder;
        const auto file = folder / "SETSAVE.INI";
        if (!start.empty())
            writeBytes(file, start);
        ASSERT_TRUE(changed.save(file).ok()) << encoding;
        const std::string bytes = readBytes(file);
        EXPECT_TRUE(bytes.starts_with(start)) << encoding;
        EXPECT_EQ(detectIniEncoding(bytes), detectIniEncoding(start + "[a]")) << encoding;

        Settings loaded;
        loaded.load(file);
        EXPECT_EQ(loaded, changed) << encoding;
        EXPECT_EQ(loaded.sendSlots[0].text, "88 AF 1C\r\n88 AE 12");
        EXPECT_EQ(loaded.sendSlots[5].text.size(), 5000u);
        EXPECT_EQ(loaded.portName, changed.portName);

        // No value broke the line structure: one line per section and per key.
        const std::size_t unit = start == "\xFF\xFE" ? 2 : 1;
        std::size_t lineEnds = 0;
        // Counting starts after what was there before. In UTF-16LE the high byte has to be 0 as
        // well, or a character such as 上, U+4E0A, whose low byte is 0A, would count as a line end.
        for (std::size_t at = start.size(); at + unit <= bytes.size(); at += unit)
            if (bytes[at] == '\n' && (unit == 1 || bytes[at + 1] == '\0'))
                ++lineEnds;
        // 63 sections: 7 single ones, 6 send slots, 10 frames, 20 data and 20 wave channels. 485
        // keys: 24 for the slots, 10 * 34 for the frames, 20 * 2 and 20 * 3 for the channels, and
        // 21 in the single sections.
        EXPECT_EQ(lineEnds, 63u + 485u) << encoding;
    }
}

// Section header lines of a file whose code units are `unit` bytes wide.
int sectionHeaders(std::string_view bytes, std::size_t unit) {
    int headers = 0;
    bool lineStart = true;
    // The mark is no text: left in, it would sit before the first [ and hide a header at the very
    // start.
    bytes.remove_prefix(byteOrderMark(detectIniEncoding(bytes)).size());
    for (std::size_t at = 0; at + unit <= bytes.size(); at += unit) {
        // In UTF-16LE, a unit whose low byte looks like [ or a line feed but whose high byte is
        // not 0 is some other character. With one-byte units there is nothing more to check.
        const bool wide = unit == 1 || bytes[at + 1] == '\0';
        headers += lineStart && wide && bytes[at] == '[' ? 1 : 0;
        lineStart = wide && bytes[at] == '\n';
    }
    return headers;
}

// A file an editor saved in UTF-8 without a mark, the program's own GBK file,
// and the other encodings: every value is read, and saving again (twice)
// rewrites the sections the file holds instead of adding a second set.
TEST(SettingsFile, NoSaveDuplicatesASectionTheFileHolds) {
    const Settings changed = everythingChanged();
    const TempFolder folder;
    const auto gbkFile = folder / "gbk.ini";
    ASSERT_TRUE(changed.save(gbkFile).ok());
    const std::string gbk = readBytes(gbkFile);
    ASSERT_EQ(detectIniEncoding(gbk), IniEncoding::CodePage);
    const std::string utf8 = AnsiCodec::toUtf8(gbk);

    // sections is what each file holds after a save: the 63 the program writes, plus one where the
    // file has its own [Torvex] section. unit is the width of a code unit for sectionHeaders().
    const struct {
        const char* name;
        std::string bytes;
        std::size_t unit;
        int sections;
    } files[] = {
        {"GBK", gbk, 1, 63},
        {"UTF-8 without BOM", utf8, 1, 63},
        {"UTF-8 BOM", "\xEF\xBB\xBF" + utf8, 1, 63},
        {"UTF-16LE", "\xFF\xFE" + encodeIniText(IniEncoding::Utf16Le, utf8), 2, 63},
        {"UTF-8 without BOM, a few sections by hand",
         "[串口设置]\r\n波特率=9\r\n[功能设置]\r\n波形显示=1\r\n", 1, 63},
        {"ASCII only, a section of its own", "[Torvex]\r\nkey=1\r\n", 1, 64},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const auto file = folder / "SETSAVE.INI";
        writeBytes(file, f.bytes);
        const IniEncoding encoding = detectIniEncoding(f.bytes);
        Settings loaded;
        loaded.load(file);
        // Size tells the four full files from the two short ones written by hand. Of those, the
        // one with a baud rate has to deliver it; the other gives nothing to compare.
        if (f.bytes.size() > 100) {
            EXPECT_EQ(loaded, changed);
        } else if (f.sections == 63) {
            EXPECT_EQ(loaded.baudRateIndex, 9);
        }
        // The first save meets the file as listed above, the second one that the program itself
        // has written. A new line width each time makes both saves change something.
        for (int save = 0; save < 2; ++save) {
            loaded.lineWidth = 7 + save;
            ASSERT_TRUE(loaded.save(file).ok());
            const std::string saved = readBytes(file);
            EXPECT_EQ(sectionHeaders(saved, f.unit), f.sections);
            EXPECT_EQ(detectIniEncoding(saved), encoding);
            Settings again;
            again.load(file);
            EXPECT_EQ(again, loaded);
        }
    }
}

TEST(SettingsTorvex, KeysStayOutOfTheFileUntilSomethingDiffersFromItsDefault) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    ASSERT_TRUE(Settings{}.save(file).ok());
    EXPECT_EQ(readBytes(file).find("Torvex"), std::string::npos);

    Settings changed;
    changed.torvex.waveHistoryLimit = 250000;
    changed.torvex.waveReadout = true;
    ASSERT_TRUE(changed.save(file).ok());
    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find("\r\n[Torvex]\r\nWaveHistoryLimit=250000\r\nWaveReadout=1\r\n"),
              std::string::npos);
    // A [Torvex] key is written when its value differs from the default or when the file already
    // has it; for WaveFitVisible neither holds.
    EXPECT_EQ(bytes.find("WaveFitVisible"), std::string::npos);
    Settings loaded;
    loaded.load(file);
    EXPECT_EQ(loaded, changed);

    // Once in the file, a key follows its value back to the default.
    ASSERT_TRUE(Settings{}.save(file).ok());
    EXPECT_NE(readBytes(file).find("[Torvex]\r\nWaveHistoryLimit=0\r\nWaveReadout=0\r\n"),
              std::string::npos);
    loaded.load(file);
    EXPECT_EQ(loaded, Settings{});
}

TEST(SettingsTorvex, HandWrittenValuesAreRead) {
    const TempFolder folder;
    const Settings s = loadText(
        folder, "[torvex]\r\nwavehistorylimit=0x100\r\nWaveReadout=1\r\nWaveFitVisible=7\r\n");
    EXPECT_EQ(s.torvex.waveHistoryLimit, 256);
    EXPECT_TRUE(s.torvex.waveReadout);
    EXPECT_TRUE(s.torvex.waveFitVisible);
}

// The chart's time axis: a sample period is a decimal number of
// milliseconds, brought into what the dialog offers; the rest are whole numbers.
TEST(SettingsTorvex, TimeAxisValuesAreReadWithinTheirRanges) {
    struct Case {
        const char* text;
        double period;
        int base;
        int channel;
        int bits;
    };
    // Numbers outside a range go to its nearest end: period 0 to 0.001 and 1e9 to 100000, base 9
    // to 2, channel 0 to 1 and 25 to 20, bits 64 to 32 and 4 to 8. A period of nan or plain text
    // gives the default instead, which is 1.
    const Case cases[] = {
        {"WaveSamplePeriod=2.5\r\nWaveTimeBase=1\r\n", 2.5, 1, 1, 32},
        {"WaveSamplePeriod=0\r\nWaveTimeBase=9\r\nWaveTimeChannel=0\r\n", 0.001, 2, 1, 32},
        {"WaveSamplePeriod=1e9\r\nWaveTimeChannel=25\r\nWaveTimeChannelBits=64\r\n", 100000, 0,
         20, 32},
        {"WaveSamplePeriod=nan\r\nWaveTimeChannelBits=16\r\n", 1, 0, 1, 16},
        {"WaveSamplePeriod=two\r\nWaveTimeChannelBits=4\r\n", 1, 0, 1, 8},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Settings s = loadText(folder, std::string("[Torvex]\r\n") + c.text);
        EXPECT_EQ(s.torvex.waveSamplePeriodMs, c.period);
        EXPECT_EQ(s.torvex.waveTimeBase, c.base);
        EXPECT_EQ(s.torvex.waveTimeChannel, c.channel);
        EXPECT_EQ(s.torvex.waveTimeChannelBits, c.bits);
    }
    // Written in the program's float form and read back the same.
    Settings changed;
    changed.torvex.waveSamplePeriodMs = 0.125;
    const auto file = folder / "SETSAVE.INI";
    ASSERT_TRUE(changed.save(file).ok());
    EXPECT_NE(readBytes(file).find("WaveSamplePeriod=0.125\r\n"), std::string::npos);
    Settings loaded;
    loaded.load(file);
    EXPECT_EQ(loaded, changed);
}

// A cursor's column is kept once it was placed: no key before, the column
// after, and a key that does not hold a whole number leaves the cursor unplaced.
TEST(SettingsTorvex, CursorColumnsAreKeptOncePlaced) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    ASSERT_TRUE(Settings{}.save(file).ok());
    EXPECT_EQ(readBytes(file).find("WaveCursor"), std::string::npos);

    Settings placed;
    // An unplaced cursor is an empty optional, so -3 is free to be a real column and no number has
    // to stand for unplaced.
    placed.torvex.waveCursorA = -3;
    placed.torvex.waveCursorB = 2'000'000'000;
    ASSERT_TRUE(placed.save(file).ok());
    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find("WaveCursorA=-3\r\nWaveCursorB=2000000000\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("WaveCursors="), std::string::npos); // still at its default
    Settings loaded;
    loaded.load(file);
    EXPECT_EQ(loaded, placed);
    EXPECT_NE(loaded, Settings{});

    const Settings hand = loadText(folder, "[Torvex]\r\nWaveCursorA=0x10\r\nWaveCursorB=left\r\n");
    EXPECT_EQ(hand.torvex.waveCursorA, 16);
    EXPECT_EQ(hand.torvex.waveCursorB, std::nullopt);
}

// The text-line mode and the channel names: no key until used, names come
// back whole (Chinese, a comma, a blank inside), and a hand-written name is
// made a plain name (no line break, at most 32 characters).
TEST(SettingsTorvex, TextLinesAndChannelNamesRoundTrip) {
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    Settings named;
    named.torvex.textLines = true;
    // Keys count from 1 and the array from 0: ChannelName1 is channelNames[0], ChannelName20 is
    // channelNames[19].
    named.channelNames[0] = "俯仰角";
    named.channelNames[19] = "gyro x, raw";
    ASSERT_TRUE(named.save(file).ok());
    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find("TextLines=1\r\nChannelName1=" + AnsiCodec::fromUtf8("俯仰角") +
                         "\r\nChannelName20=gyro x, raw\r\n"),
              std::string::npos);
    // The = matters: without it the search would hit ChannelName20.
    EXPECT_EQ(bytes.find("ChannelName2="), std::string::npos);
    Settings loaded;
    loaded.load(file);
    EXPECT_EQ(loaded, named);

    const Settings hand = loadText(folder, "[Torvex]\r\nChannelName3=\\:a\\nb\r\n"
                                           "ChannelName4=" + std::string(40, 'x') + "\r\n");
    // The file has \:a\nb. The \: at the start does not become part of the name, and the \n is
    // read as a line break, which a plain name may not hold, so it turns into a blank.
    EXPECT_EQ(hand.channelNames[2], "a b");
    EXPECT_EQ(hand.channelNames[3], std::string(32, 'x'));
    EXPECT_FALSE(hand.torvex.textLines);
}

TEST(SettingsFile, LongValueWrittenByHandIsReadWhole) {
    const TempFolder folder;
    const std::string text = std::string(4000, 'a') + "中" + std::string(996, 'b');
    const Settings s = loadText(folder, "[发送3]\r\n内容=" + text + "\r\n");
    EXPECT_EQ(s.sendSlots[2].text, text);
}

// Bytes that form no character in the code page (a file another program
// wrote, a slot text typed in another code page) are kept byte for byte:
// loaded, through the window's Unicode text, and saved again.
TEST(SettingsFile, CodePageBytesThatFormNoCharacterAreKeptByteForByte) {
    // line has its key part in UTF-8 and its value as raw code page bytes. field returns a
    // reference, since the test both reads the text and appends to it.
    struct Case {
        std::string line;
        std::function<std::string&(Settings&)> field;
    };
    // Each value has bytes that pair up to no character in the code page, some beside text that is
    // valid. \xFF and 115200 are separate literals because a hex escape would otherwise swallow
    // the digits.
    const std::vector<Case> cases = {
        {"[发送1]\r\n内容=\x81\x20\xFF\xFE\x80\x81", [](Settings& s) -> std::string& {
             return s.sendSlots[0].text;
         }},
        {"[串口设置]\r\n端口名=/dev/tty\xFF\x81", [](Settings& s) -> std::string& {
             return s.portName;
         }},
        {"[串口设置]\r\n波特率值=\xFF" "115200", [](Settings& s) -> std::string& {
             return s.baudRateText;
         }},
        {"[帧设置0]\r\n帧头=88 \x80\x81\x30", [](Settings& s) -> std::string& {
             return s.frames[0].HeadText;
         }},
        {"[帧设置0]\r\n功能字=\xA1\x30\xC4\xE3", [](Settings& s) -> std::string& {
             return s.frames[0].FunText;
         }},
    };
    const TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    for (const Case& c : cases) {
        // Only the key part is converted. The value goes in as it stands, for a conversion from
        // UTF-8 would not keep these bytes.
        const std::string bytes = AnsiCodec::fromUtf8(c.line.substr(0, c.line.find('=') + 1)) +
                                  c.line.substr(c.line.find('=') + 1) + "\r\n";
        SCOPED_TRACE(c.line);
        writeBytes(file, bytes);
        Settings s;
        s.load(file);
        std::string& text = c.field(s);
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "no U+FFFD";
        // Valid UTF-8, so the window's Unicode text holds it and gives it back.
        for (std::string_view rest = text; !rest.empty();) {
            const int length = utf8CharLength(rest);
            // Also ends the loop: a length of 0 would take nothing off rest and go round for ever.
            ASSERT_GT(length, 0) << "at " << text.size() - rest.size();
            rest.remove_prefix(static_cast<std::size_t>(length));
        }
        ASSERT_TRUE(s.save(file).ok());
        // bytes covers the section header, key and value together, so the save has neither moved
        // nor escaped the line.
        EXPECT_NE(readBytes(file).find(bytes), std::string::npos);

        // A byte that would join the text after it into a character is escaped,
        // and still read back as the same byte.
        text += "A";
        // A text ending in 0x81 is such a case: 0x81 followed by A, 0x41, is a valid pair in the
        // code page.
        ASSERT_TRUE(s.save(file).ok());
        Settings again;
        again.load(file);
        EXPECT_EQ(c.field(again), text);
    }
}

} // namespace
} // namespace torvex
