// torvex-demo-settings FILE PORT: writes a settings file for a demo against
// torvex-sim — the port is the simulator's link, the simulator's custom frame
// layout is set up as frame 1, its items feed channels 1 … 5, and the
// receive displays and the wave are on.

#include <iostream>
#include <string>

#include "tools/demo/demo_settings.h"

using namespace torvex;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: torvex-demo-settings FILE PORT\n";
        return 2;
    }
    const SaveResult result = demoSettings(argv[2]).save(argv[1]);
    if (!result) {
        std::cerr << "torvex-demo-settings: " << result.error << '\n';
        return 1;
    }
    return 0;
}
