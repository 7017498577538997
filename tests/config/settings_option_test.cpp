/*
 * Checks how applySettingsFile carries a settings file into the link state and the receive
 * switches. One test loads a file with a few keys and looks at both outputs, including entries the
 * file doesn't mention. The other goes through files that can't be used and compares the full
 * message handed back in the error string.
 */
#include "tools/replay/settings_option.h"

#include <string>

#include <gtest/gtest.h>

#include "link/ansi_codec.h"
#include "test_files.h"

namespace torvex {
namespace {

// The zoom comes from a wave section but lands in the channel's Scale, next to the frame and item
// taken from the data section. The sum check and the four function keys go to the switches, not to
// the state.
TEST(ReplaySettingsOption, TakesFramesChannelsSumCheckAndFunctionSwitches) {
    const test::TempFolder folder;
    const auto file = folder / "SETSAVE.INI";
    test::writeBytes(file, AnsiCodec::fromUtf8("[帧设置2]\r\n使能=1\r\n显示=0\r\n数据类型0=4\r\n"
                                               "[数据设置4]\r\n数据帧=2\r\n数据地址=1\r\n"
                                               "[数据设置]\r\nSUM CHECK=0\r\n"
                                               "[波形设置4]\r\nZoom=2\r\n"
                                               "[功能设置]\r\n基本收发=1\r\n高级收码=1\r\n"
                                               "收码显示=1\r\n波形显示=1\r\n"));
    LinkState state;
    state.channels[7].Scale = 9.0f; // replaced: keys the file lacks take their defaults
    RxSwitches switches;
    std::string error;
    // Stops here on failure and prints the reason, since the checks below would say little about a
    // file that was not applied.
    ASSERT_TRUE(applySettingsFile(file.string(), state, switches, error)) << error;

    EXPECT_TRUE(state.frames[2].Enabled);
    EXPECT_FALSE(state.frames[2].Shown);
    EXPECT_EQ(state.frames[2].ItemType[0], kFloat);
    // Frame 0 has no section in the file, so it has the default, which is off.
    EXPECT_FALSE(state.frames[0].Enabled);
    EXPECT_EQ(state.channels[4].SourceFrame, 2);
    EXPECT_EQ(state.channels[4].SourceItem, 1);
    EXPECT_EQ(state.channels[4].Scale, 2.0f);
    EXPECT_EQ(state.channels[7].Scale, 1.0f);
    EXPECT_FALSE(switches.sumCheck);
    EXPECT_TRUE(switches.basicEcho);
    EXPECT_TRUE(switches.advancedReceive);
    EXPECT_TRUE(switches.frameTraces);
    EXPECT_TRUE(switches.waveShow);
}

TEST(ReplaySettingsOption, FileThatCannotBeReadIsAnError) {
    const test::TempFolder folder;
    LinkState state;
    RxSwitches switches;
    std::string error;
    EXPECT_FALSE(applySettingsFile((folder / "missing.ini").string(), state, switches, error));
    // The message names the option and the path as given, so a user can see which argument it is
    // about.
    EXPECT_EQ(error, "--settings " + (folder / "missing.ini").string() +
                         ": cannot read the file: no such file");
    // A folder exists but can't be read as a file, so its message differs from the one for a
    // missing path.
    EXPECT_FALSE(applySettingsFile(folder.path().string(), state, switches, error));
    EXPECT_EQ(error,
              "--settings " + folder.path().string() + ": cannot read the file: Is a directory");
    // Too large to be a settings file: refused before it is read.
    const auto huge = folder / "huge.ini";
    // 17u << 20 is 17 times 1048576 bytes, one megabyte over the limit of 16. Line feeds alone
    // would make a valid, empty ini file, so size is the one reason left to refuse it.
    test::writeBytes(huge, std::string(17u << 20, '\n'));
    EXPECT_FALSE(applySettingsFile(huge.string(), state, switches, error));
    EXPECT_EQ(error, "--settings " + huge.string() +
                         ": cannot read the file: the file is 17 MB, more than the 16 MB a "
                         "settings file may have");
}

} // namespace
} // namespace torvex
