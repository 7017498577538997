/*
 * Turns the command line into a SimOptions, or into an error text at the first mistake.
 * parseOptions() walks the arguments once, passing each value through parseNumber() or one of the
 * model parsers and then through a range check. The settings of the step and loop models gather in
 * locals and reach the result only after the walk, so their options may come in any order. Last of
 * all it checks that at most one place to talk was named. The usage text is a separate literal, so
 * a new option has to be added in both places.
 */
#include "tools/sim/sim_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace torvex::sim {

namespace {

// Takes the text only if all of it is a number, so "12x" is refused. For integers `out` may
// already hold the 12 by then; parseOptions() drops everything on a failure, so that does no harm.
template <typename T> bool parseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // stod throws when there is no number or it is out of range, and both become a plain false
        // here. `used` catches what follows the number: "8.5hz" uses 3 of 5 characters. It also
        // reads "nan" and "inf". A NaN fails every >= 0 or > 0 test of the callers, and options
        // that may have either sign test isfinite instead.
        try {
            std::size_t used = 0;
            const double value = std::stod(std::string(text), &used);
            if (used != text.size())
                return false;
            out = static_cast<T>(value);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // from_chars takes neither leading spaces nor a plus sign, and no minus for an unsigned
        // type, so a seed of -1 is refused. So is 4294967296, one more than 32 bits hold.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

} // namespace

// Returns a string literal, which lives as long as the program and must not be freed.
const char* usageText() {
    return "usage: torvex-sim [--link PATH] [--device PATH] [--tcp-listen [ADDRESS:]PORT]\n"
           "                  [--tcp HOST:PORT] [--udp HOST:PORT] [--udp-listen [ADDRESS:]PORT]\n"
           "                  [--baud N] [--flight-hz F]\n"
           "                  [--rc-hz F] [--debug-hz F] [--custom-hz F] [--noise R]\n"
           "                  [--seed N] [--duration SECONDS] [--stats] [--send-late]\n"
           "                  [--start-held] [--record FILE]\n"
           "                  [--step first:TAU_MS | --step second:FREQ_HZ:DAMPING]\n"
           "                  [--step-period S] [--step-size V] [--step-delay MS]\n"
           "                  [--step-gain G] [--step-noise SD] [--step-hz F]\n"
           "                  [--loop second:FREQ_HZ:DAMPING[:DELAY_MS] | --loop "
           "first:TAU_MS[:DELAY_MS]]\n"
           "                  [--loop-hz F] [--loop-noise SD] [--loop-stick DEG_S]\n"
           "                  [--loop-resonance HZ:SD] [--loop-motor SD]\n"
           "                  [--text names|csv|mixed]\n"
           "A simulated flight controller. Without --device it opens a pseudo-terminal\n"
           "and prints the path of its port side on the first line. On a network link\n"
           "(--tcp-listen, --tcp, --udp, --udp-listen; listening on 127.0.0.1 unless an\n"
           "address is given) the first line is the port name to type in the program,\n"
           "and a peer that goes is waited for again. SIGUSR1 holds it\n"
           "at the end of the frame on the line and prints its counts; SIGUSR2 lets\n"
           "it go on. --record writes what it sends and receives to a capture file, as\n"
           "the program records a link. --step adds custom frame 2 (FUN 0xA2): a\n"
           "setpoint stepping between 0 and the step size, the response of a first-\n"
           "or second-order system to it, and the milliseconds since start. --loop\n"
           "adds custom frame 3 (FUN 0xA3): three rate loops of that response flown by\n"
           "stick-like setpoints, their measured rates, the throttle and the time.\n"
           "--text prints the custom frame's values as text lines at its rate instead:\n"
           "names (sine:707 triangle:-500 ...) or csv (a header line once a second,\n"
           "then 707,-500,...) alone, or mixed: named lines between the binary\n"
           "flight, RC and debug frames.\n"
           "  -h, --help     print this text and end\n"
           "  -v, --version  print the version and end\n";
}

// An option given twice keeps its last value. The result is all or nothing: any mistake discards
// what was read before it.
std::optional<SimOptions> parseOptions(int argc, char** argv, std::string& error) {
    SimOptions options;
    StepParams step;
    // Tells whether --step itself was seen. Without it, --step-size and its kin are still checked
    // for bad values, but then dropped, and options.step stays empty.
    bool stepGiven = false;
    LoopModelParams loop;
    bool loopGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options without a value come before the test for a missing one; otherwise --stats as the
        // last argument would be an error.
        if (arg == "--stats" || arg == "--send-late" || arg == "--start-held") {
            bool& flag = arg == "--stats"       ? options.stats
                         : arg == "--send-late" ? options.sendLate
                                                : options.startHeld;
            flag = true;
            continue;
        }
        // Ends the walk at once, so whatever follows is not looked at and the check for a single
        // place is skipped. A mistake before it has already returned.
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v") {
            (arg == "--help" || arg == "-h" ? options.help : options.version) = true;
            return options;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg);
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, so "--step-size -100" works.
        // Advancing i keeps the loop from reading it as an option.
        const std::string_view value = argv[++i];
        bool ok = true;
        // An empty path for --link or --device passes and counts as not given. The network and
        // record options refuse an empty value.
        if (arg == "--link")
            options.linkPath = value;
        else if (arg == "--device")
            options.devicePath = value;
        else if (arg == "--tcp-listen")
            ok = !(options.tcpListen = value).empty();
        else if (arg == "--tcp")
            ok = !(options.tcpConnect = value).empty();
        else if (arg == "--udp")
            ok = !(options.udpPeer = value).empty();
        else if (arg == "--udp-listen")
            ok = !(options.udpListen = value).empty();
        else if (arg == "--record")
            ok = !(options.recordPath = value).empty();
        else if (arg == "--baud")
            ok = parseNumber(value, options.baud) && options.baud >= 0;
        else if (arg == "--flight-hz")
            ok = parseNumber(value, options.flightHz) && options.flightHz >= 0;
        else if (arg == "--rc-hz")
            ok = parseNumber(value, options.rcHz) && options.rcHz >= 0;
        else if (arg == "--debug-hz")
            ok = parseNumber(value, options.debugHz) && options.debugHz >= 0;
        else if (arg == "--custom-hz")
            ok = parseNumber(value, options.customHz) && options.customHz >= 0;
        else if (arg == "--noise")
            ok = parseNumber(value, options.noiseRate) && options.noiseRate >= 0;
        else if (arg == "--seed")
            ok = parseNumber(value, options.seed);
        else if (arg == "--duration")
            ok = parseNumber(value, options.durationS) && options.durationS >= 0;
        else if (arg == "--step") {
            // Only the fields that describe the system are copied. Assigning the whole model would
            // reset a --step-period or --step-gain given earlier to its default.
            const std::optional<StepParams> model = parseStepModel(value);
            ok = model.has_value();
            if (ok) {
                step.order = model->order;
                step.timeConstantS = model->timeConstantS;
                step.naturalHz = model->naturalHz;
                step.damping = model->damping;
                stepGiven = true;
            }
        } else if (arg == "--step-period")
            ok = parseNumber(value, step.periodS) && step.periodS > 0;
        else if (arg == "--step-size")
            ok = parseNumber(value, step.size) && std::isfinite(step.size);
        else if (arg == "--step-delay") {
            // Given in milliseconds and kept in seconds: 4 becomes 0.004.
            double delayMs = 0;
            ok = parseNumber(value, delayMs) && delayMs >= 0;
            step.delayS = delayMs / 1000;
        } else if (arg == "--step-gain")
            ok = parseNumber(value, step.gain) && std::isfinite(step.gain);
        else if (arg == "--step-noise")
            ok = parseNumber(value, step.noise) && step.noise >= 0;
        else if (arg == "--text") {
            const std::optional<TextMode> mode = parseTextMode(value);
            ok = mode.has_value();
            if (ok)
                options.text = *mode;
        } else if (arg == "--step-hz")
            ok = parseNumber(value, options.stepHz) && options.stepHz >= 0;
        else if (arg == "--loop") {
            // Here the whole model is taken, as its text can carry the dead time too. The noise
            // and the resonance have options of their own and are put back afterwards, so
            // "--loop-noise 2 --loop second:8:0.6" keeps the noise of 2.
            const std::optional<RateLoopParams> model = parseRateLoop(value);
            ok = model.has_value();
            if (ok) {
                const double noise = loop.loop.noise;
                // Has to be copied before the assignment below overwrites it.
                const RateLoopParams resonance = loop.loop;
                loop.loop = *model;
                loop.loop.noise = noise;
                loop.loop.resonanceHz = resonance.resonanceHz;
                loop.loop.resonanceLevel = resonance.resonanceLevel;
                loopGiven = true;
            }
        } else if (arg == "--loop-hz")
            ok = parseNumber(value, options.loopHz) && options.loopHz >= 0;
        else if (arg == "--loop-noise")
            ok = parseNumber(value, loop.loop.noise) && loop.loop.noise >= 0;
        else if (arg == "--loop-stick")
            ok = parseNumber(value, loop.stickDegS) && loop.stickDegS > 0 &&
                 std::isfinite(loop.stickDegS);
        else if (arg == "--loop-motor")
            ok = parseNumber(value, loop.motorNoise) && loop.motorNoise >= 0;
        else if (arg == "--loop-resonance") {
            // "120:5" splits at index 3 into 120 Hz and a standard deviation of 5. A second colon
            // would stay in the second part, where parseNumber() refuses it.
            const auto colon = value.find(':');
            ok = colon != std::string_view::npos &&
                 parseNumber(value.substr(0, colon), loop.loop.resonanceHz) &&
                 parseNumber(value.substr(colon + 1), loop.loop.resonanceLevel) &&
                 loop.loop.resonanceHz > 0 && loop.loop.resonanceLevel >= 0;
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        // The branches above only set `ok`, so a value that can't be read and one out of range end
        // in the same message.
        if (!ok) {
            error = "bad value '" + std::string(value) + "' for " + std::string(arg);
            return std::nullopt;
        }
    }
    if (stepGiven)
        options.step = step;
    if (loopGiven)
        options.loop = loop;
    // Each test adds 0 or 1. "--link a --tcp b:1" gives 2 and is refused, while the same option
    // twice still counts once. None at all is allowed and means a pseudo-terminal without a link.
    const int places = !options.linkPath.empty() + !options.devicePath.empty() +
                       !options.tcpListen.empty() + !options.tcpConnect.empty() +
                       !options.udpPeer.empty() + !options.udpListen.empty();
    if (places > 1) {
        error = "--link, --device, --tcp-listen, --tcp, --udp and --udp-listen exclude each other";
        return std::nullopt;
    }
    return options;
}

} // namespace torvex::sim
