// torvex-replay: decodes a recorded link or a raw byte dump offline, tick by
// tick, exactly as the program's receive pipeline does, and reports what came
// out as JSON (and, when asked, as CSV rows with the capture's times).

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/receive_pipeline.h"
#include "tools/replay/csv_writer.h"
#include "tools/replay/hex_text.h"
#include "tools/replay/json_writer.h"
#include "tools/replay/replay_input.h"
#include "tools/replay/replay_options.h"
#include "tools/replay/report_spill.h"
#include "tools/replay/settings_option.h"
#ifdef TORVEX_HAS_MQTT
#include "serial/link_tap.h"
#include "tools/replay/replay_publish.h"
#endif

namespace torvex {
namespace {

struct RecordedSample {
    int series;
    double x;
    double y;
};

// The samples of one tick; they go to the report's spill and the CSV.
class RecordingSink final : public RxSink {
public:
    // Filled while the pipeline decodes a tick. run() empties it before the next one, otherwise
    // earlier samples would be written again.
    std::vector<RecordedSample> samples;
    void addSample(int series, double x, double y) override { samples.push_back({series, x, y}); }
    // LEDs and numbers are dropped here because the report and the CSV take them from the
    // telemetry in the link state.
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}
};

// A port that holds one tick's bytes.
class TickPort final : public ByteSource {
public:
    // Keeps a view and copies nothing, so the bytes must stay valid until they have been read. A
    // new call replaces whatever was left.
    void hold(std::span<const std::uint8_t> bytes) { m_bytes = bytes; }

    bool isOpen() const override { return true; }
    std::int64_t bytesWaiting() override { return static_cast<std::int64_t>(m_bytes.size()); }
    // Hands out at most `count` bytes and moves the view past them, so bytesWaiting() falls with
    // each read. With 2000 bytes held and a count of 1500, the first read returns 1500 and the
    // second the remaining 500.
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, m_bytes.size());
        std::copy_n(m_bytes.begin(), n, buffer);
        m_bytes = m_bytes.subspan(n);
        return n;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

void appendIntArray(std::string& out, const auto& values) {
    out.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        // Widened first so that one function prints any integer element type as a number.
        out += std::to_string(static_cast<long long>(values[i]));
    }
    out.push_back(']');
}

// The channel names and what the text-line reader saw; only where either is
// in use, so a report of frames alone stays as it always was.
void appendTextLines(std::string& out, const LinkState& state, const TextLineReader& reader,
                     bool textLines) {
    using namespace json;
    const bool named = std::any_of(state.channelNames.begin(), state.channelNames.end(),
                                   [](const std::string& name) { return !name.empty(); });
    if (!textLines && !named)
        return;
    appendKey(out, "names");
    out += '[';
    // Unnamed channels appear as empty strings, so a name's position in the array stays its
    // channel index.
    for (std::size_t c = 0; c < state.channelNames.size(); ++c) {
        if (c > 0)
            out += ',';
        appendString(out, state.channelNames[c]);
    }
    out += "],";
    const TextLineCounts& counts = reader.counts();
    appendKey(out, "text_lines");
    out += "{\"lines\":" + std::to_string(counts.lines) +
           ",\"skipped\":" + std::to_string(counts.skipped) +
           ",\"frames\":" + std::to_string(counts.frames) + "},";
}

// The report after its long parts: telemetry, counters, the wave's column,
// the text lines (when read) and the staging buffer's fill.
std::string reportTail(const LinkState& state, const ReceivePipeline& pipeline, bool textLines) {
    const int fill = pipeline.staging().fill;
    using namespace json;
    // The tail opens with a bare key, since run() prints it straight after the spill's part of the
    // same object. Each member up to "fill" ends with its own comma; "fill" comes last and closes
    // the object, so a new member belongs before it.
    std::string out;
    const Telemetry& t = state.telemetry;
    appendKey(out, "telemetry");
    out += '{';
    const std::pair<const char*, std::int32_t> integers[] = {
        {"acc_x", t.acc_x},       {"acc_y", t.acc_y},     {"acc_z", t.acc_z},
        {"gyro_x", t.gyro_x},     {"gyro_y", t.gyro_y},   {"gyro_z", t.gyro_z},
        {"mag_x", t.mag_x},       {"mag_y", t.mag_y},     {"mag_z", t.mag_z},
        {"rc_throt", t.rc_throt}, {"rc_yaw", t.rc_yaw},   {"rc_roll", t.rc_roll},
        {"rc_pitch", t.rc_pitch}, {"rc_aux1", t.rc_aux1}, {"rc_aux2", t.rc_aux2},
        {"rc_aux3", t.rc_aux3},   {"rc_aux4", t.rc_aux4}, {"rc_aux5", t.rc_aux5}};
    for (const auto& [name, value] : integers) {
        appendKey(out, name);
        out += std::to_string(value) + ',';
    }
    // Widening a float to double is exact, and appendNumber prints 17 digits: 0.1f appears as
    // 0.10000000149011612 here but as 0.1 in the CSV.
    const std::pair<const char*, float> singles[] = {
        {"roll", t.roll}, {"pitch", t.pitch}, {"yaw", t.yaw}, {"voltage", t.voltage}};
    for (const auto& [name, value] : singles) {
        appendKey(out, name);
        appendNumber(out, static_cast<double>(value));
        out += ',';
    }
    appendKey(out, "debug_led");
    out.push_back('[');
    for (std::size_t i = 0; i < t.debug_led.size(); ++i)
        out += std::string(i > 0 ? "," : "") + (t.debug_led[i] ? "true" : "false");
    out.push_back(']');
    out += ',';
    appendKey(out, "debug_num");
    appendIntArray(out, t.debug_num);
    out += ',';
    appendKey(out, "updated");
    out += t.updated ? "true" : "false";
    out += "},";

    const LinkCounters& c = state.counters;
    appendKey(out, "counters");
    out += "{\"rx\":" + std::to_string(c.rx) + ",\"tx\":" + std::to_string(c.tx) +
           ",\"re\":" + std::to_string(c.re) + ",\"temp\":" + std::to_string(c.temp) + "},";
    appendKey(out, "next_x");
    out += std::to_string(state.wave.next_x) + ',';
    appendTextLines(out, state, pipeline.textLines(), textLines);
    appendKey(out, "fill");
    out += std::to_string(fill) + "}\n";
    return out;
}

// Returns the exit code, so a caller can report the reason and leave in one statement.
int fail(const std::string& reason) {
    std::cerr << "torvex-replay: " << reason << '\n';
    return 2;
}

// Exit codes: 0 for a full report, 1 when standard output fails, 2 for anything reported through
// fail(), 3 for a report that stops at damage in the capture.
int run(int argc, char** argv) {
    ReplayOptions options;
    if (auto problem = parseReplayOptions(argc, argv, options))
        return fail(*problem);
    if (options.help) {
        std::printf("%s\n%s", kReplayUsage, kReplayHelp);
        return 0;
    }
    if (options.version) {
        std::printf("torvex-replay %s\n", TORVEX_VERSION);
        return 0;
    }

    LinkState state;
    RxSwitches switches;
    switches.advancedPageShown = true;
    if (options.settings) {
        std::string error;
        if (!applySettingsFile(*options.settings, state, switches, error))
            return fail(error);
    }
    // Applied in order after the settings file, so where both set the same value the assignment
    // stands.
    for (const std::string& assignment : options.assignments)
        if (auto problem = applyAssignment(assignment, state, switches))
            return fail(*problem);

    ReplayInput input;
    if (auto problem = input.open(options.capture, options.batch, options.recordedBatches))
        return fail(*problem);
    // Can be tested only after open(), which tells a capture from a raw dump by its header.
    if (options.recordedBatches && !input.isCapture())
        return fail("--batch recorded: " + options.capture + " is a raw dump, not a capture");
    std::ofstream csvFile;
    std::optional<CsvWriter> csv;
    if (options.csv) {
        csvFile.open(*options.csv, std::ios::binary | std::ios::trunc);
        if (!csvFile)
            return fail("--csv " + *options.csv + ": cannot create the file");
        // The writer keeps a pointer to the names in `state`, so a name that arrives during the
        // replay shows in the samples written after it. `state` and csvFile are declared earlier
        // and therefore outlive it.
        csv.emplace(csvFile, &state.channelNames);
    }

    RecordingSink sink;
#ifdef TORVEX_HAS_MQTT
    std::optional<ReplayPublisher> publisher;
    if (options.mqtt) {
        publisher.emplace();
        if (auto problem = publisher->connect(options, state))
            return fail(*problem);
    }
    // With a publisher the pipeline decodes into the sink the publisher supplies, otherwise
    // straight into the recording sink.
    RxSink& decoded = publisher ? publisher->sink(sink) : static_cast<RxSink&>(sink);
    ReceivePipeline pipeline(state, decoded);
    TickPort tickPort;
    std::optional<TappedSource> tapped;
    if (publisher)
        tapped.emplace(tickPort, publisher->tap());
    // Both branches are lvalues of ByteSource, so `read` binds to the existing object and its
    // virtual calls reach the tap or the port.
    ByteSource& read = tapped ? static_cast<ByteSource&>(*tapped) : tickPort;
#else
    // The option is still parsed in a build without MQTT, so it is refused here instead of being
    // silently ignored.
    if (options.mqtt)
        return fail("--mqtt: this build has no MQTT");
    ReceivePipeline pipeline(state, sink);
    TickPort tickPort;
    ByteSource& read = tickPort;
#endif
    // The texts a run of refreshes would have moved into the panes, the
    // samples and the writes, in temporary files until the report is written.
    ReportSpill spill;
    if (!spill.ok())
        return fail(std::string("cannot make a temporary file: ") + std::strerror(errno));
    ReplayTick tick;
    // The tick's bytes are valid until the next call of next(), so everything that reads them
    // happens within one pass. Writes come first because they were recorded before these bytes.
    while (input.next(tick)) {
        // The recorded writes count as the port counted them when they went out.
        for (RecordedWrite& write : tick.writes) {
            // Added as unsigned so that the counter wraps instead of overflowing a signed integer:
            // 2147483647 plus 1 becomes -2147483648.
            state.counters.tx =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(state.counters.tx) +
                                          static_cast<std::uint32_t>(write.bytes.size()));
            if (csv)
                csv->write(write.timeUs, hexText(write.bytes));
            spill.addWrite(write.timeUs, write.bytes);
        }
        sink.samples.clear();
        tickPort.hold(tick.bytes);
        // One call may leave bytes in the port, so the pipeline runs until the tick is used up. A
        // tick that brings writes but no bytes skips it.
        while (tickPort.bytesWaiting() > 0)
            pipeline.CommRxProcess(read, switches);
#ifdef TORVEX_HAS_MQTT
        // Called after decoding, so the publisher gets the state as this tick left it.
        if (publisher)
            publisher->tick(tick.timeUs, state);
#endif
        PendingText& pending = state.pending;
        // Moved out and cleared on every tick, which keeps the texts from piling up in memory and
        // from being added to the spill twice.
        spill.addText(ReportSpill::Text::Rx1, pending.rx1_text);
        spill.addText(ReportSpill::Text::Rx2, pending.rx2_text);
        spill.addText(ReportSpill::Text::Datashow, pending.datashow_text);
        pending.rx1_text.clear();
        pending.rx2_text.clear();
        pending.datashow_text.clear();
        for (const RecordedSample& sample : sink.samples)
            spill.addSample(sample.series, sample.x, sample.y);
        // The first telemetry call writes every value. Without the test for bytes, a leading tick
        // of writes alone would put out rows for telemetry that nothing had yet decoded.
        if (csv && !tick.bytes.empty()) {
            for (const RecordedSample& sample : sink.samples)
                csv->sample(tick.timeUs, sample.series, sample.x, sample.y);
            csv->telemetry(tick.timeUs, state.telemetry);
        }
    }
    // next() returns false both at the end and on a read error, so the two are told apart here,
    // before any of the report is printed.
    if (input.failure())
        return fail(*input.failure());
    if (!input.notice().empty())
        std::cerr << "torvex-replay: " << input.notice() << '\n';
    // With at least one record before the damage the run goes on and reports that part.
    if (input.damaged() && input.records() == 0)
        return fail(options.capture + ": a damaged capture: nothing before the damage to replay");
    if (csv) {
        // Flushed before the test, because a full disk may show only when the buffered rows are
        // written out.
        csvFile.flush();
        if (!csvFile)
            return fail("--csv " + *options.csv + ": the file could not be written whole");
    }
#ifdef TORVEX_HAS_MQTT
    if (publisher)
        std::cerr << "torvex-replay: " << publisher->finish() << '\n';
#endif
    std::cout << '{';
    // The opening brace has already been sent, so a failure here can leave an incomplete object on
    // standard output; the exit code tells it from a whole report.
    if (!spill.writeTo(std::cout))
        return fail(std::string("a temporary file could not be written or read back: ") +
                    std::strerror(errno));
    std::cout << reportTail(state, pipeline, switches.textLines);
    if (!std::cout.good())
        return 1;
    // The report covers the capture up to its damage only.
    return input.damaged() ? 3 : 0;
}

} // namespace
} // namespace torvex

int main(int argc, char** argv) {
    return torvex::run(argc, argv);
}
