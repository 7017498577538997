// torvex-demo-settings FILE PORT [--text]: writes a settings file for a demo
// against torvex-sim — the port is the simulator's link, the simulator's
// custom frame layout is set up as frame 1, its items feed channels 1 … 5,
// and the receive displays and the wave are on. --text also switches on the
// text-line mode, for a simulator run with --text.

#include <iostream>
#include <string>

#include "tools/demo/demo_settings.h"

using namespace torvex;

int main(int argc, char** argv) {
    const bool text = argc == 4 && std::string(argv[3]) == "--text";
    if (argc != 3 && !text) {
        std::cerr << "usage: torvex-demo-settings FILE PORT [--text]\n";
        return 2;
    }
    Settings settings = demoSettings(argv[2]);
    settings.torvex.textLines = text;
    const SaveResult result = settings.save(argv[1]);
    if (!result) {
        std::cerr << "torvex-demo-settings: " << result.error << '\n';
        return 1;
    }
    return 0;
}
