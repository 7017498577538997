#include "tools/replay/settings_option.h"

#include "config/file_replace.h"
#include "config/ini_document.h"
#include "config/settings.h"

namespace torvex {

// Takes what decoding depends on from the program's own settings file: keys
// the file lacks get the defaults the program would start with.
bool applySettingsFile(const std::string& path, LinkState& state, RxSwitches& switches,
                       std::string& error) {
    const auto bytes = readFileBytes(path);
    if (!bytes) {
        error = "--settings " + path + ": cannot read the file";
        return false;
    }
    Settings settings;
    settings.readFrom(IniDocument::parse(*bytes));

    state.frames = settings.frames;
    state.channels = settings.channels;
    switches.sumCheck = settings.sumCheck;
    switches.basicEcho = settings.basicEcho;
    switches.advancedReceive = settings.advancedReceive;
    switches.frameTraces = settings.frameTraces;
    switches.waveShow = settings.waveShow;
    return true;
}

} // namespace torvex
