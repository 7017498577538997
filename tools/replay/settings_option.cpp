#include "tools/replay/settings_option.h"

#include "config/file_read.h"
#include "config/ini_document.h"
#include "config/settings.h"
#include "config/settings_file.h"

namespace torvex {

// Takes what decoding depends on from the program's own settings file: keys
// the file lacks get the defaults the program would start with.
bool applySettingsFile(const std::string& path, LinkState& state, RxSwitches& switches,
                       std::string& error) {
    FileRead read = readWholeFile(path, SettingsFile::kSizeLimit);
    if (read.outcome == FileRead::Outcome::Missing)
        read.reason = "no such file";
    if (read.outcome != FileRead::Outcome::Read) {
        error = "--settings " + path + ": cannot read the file: " + read.reason;
        return false;
    }
    Settings settings;
    settings.readFrom(IniDocument::parse(std::move(read.bytes)));

    state.frames = settings.frames;
    state.channels = settings.channels;
    switches.sumCheck = settings.sumCheck;
    switches.basicEcho = settings.basicEcho;
    switches.advancedReceive = settings.advancedReceive;
    switches.frameTraces = settings.frameTraces;
    switches.waveShow = settings.waveShow;
    switches.textLines = settings.torvex.textLines;
    state.channelNames = settings.channelNames;
    return true;
}

} // namespace torvex
