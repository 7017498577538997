#include "tools/replay/settings_option.h"

namespace torvex {

bool applySettingsFile(const std::string& path, LinkState&, RxSwitches&, std::string& error) {
    error = "--settings " + path + ": reading settings files is not supported yet";
    return false;
}

} // namespace torvex
