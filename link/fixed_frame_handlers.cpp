/*
 * Decodes the three fixed frames by reading big-endian words at set offsets and storing them in
 * the shared telemetry. Debug values also go to the sink at once, whereas RC and flight frames set
 * the updated flag. The trace text is shared by the RC and flight handlers and has its own switch.
 */
#include "link/fixed_frame_handlers.h"

#include <string>

#include "link/frames.h"
#include "link/hex_text.h"

namespace torvex {

namespace {

constexpr int kDebugLedCount = 6;
constexpr int kFixedTraceLength = 32;
constexpr int kFlightSeriesCount = 12;

// The single nearest to word / divisor, the division done in double.
float scaled(int word, double divisor) { return static_cast<float>(word / divisor); }

} // namespace

// The length is fixed and not taken from LEN, so 32 bytes must be readable from the head byte on.
void appendFixedFrameTrace(std::string& out, const std::uint8_t* frame) {
    appendHexBytes(out, frame, 3);
    out.push_back(' ');
    // Fourteen pairs cover bytes 3 … 30, which leaves byte 31 to stand alone at the end.
    for (int at = 3; at < kFixedTraceLength - 1; at += 2) {
        appendHexBytes(out, frame + at, 2);
        out.push_back(' ');
    }
    appendHexByte(out, frame[kFixedTraceLength - 1]);
    out += "\r\n";
}

void handleDebugFrame(const std::uint8_t* staging, int p, DecodeContext& ctx) {
    const int num = staging[p + 3];
    Telemetry& t = ctx.state.telemetry;
    // Any num outside 1 … 12 changes nothing.
    if (num >= 1 && num <= kDebugLedCount) {
        const bool on = staging[p + 4] != 0;
        t.debug_led[static_cast<std::size_t>(num - 1)] = on;
        ctx.sink.setDebugLed(num, on);
    } else if (num >= kDebugNumberFirst && num <= kDebugNumberLast) {
        const int value = readU16(staging + p + 4);
        // Num 7 gives index 1, stored at debug_num[0]; the sink counts from 1 as well.
        const int index = num - kDebugNumberFirst + 1;
        t.debug_num[static_cast<std::size_t>(index - 1)] = value;
        ctx.sink.setDebugNumber(index, value);
    }
}

void handleRcFrame(const std::uint8_t* staging, int p, DecodeContext& ctx) {
    Telemetry& t = ctx.state.telemetry;
    const std::uint8_t* f = staging + p;
    t.rc_throt = readU16(f + 3);
    t.rc_yaw = readU16(f + 5);
    t.rc_roll = readU16(f + 7);
    t.rc_pitch = readU16(f + 9);
    t.rc_aux1 = readU16(f + 11);
    t.rc_aux2 = readU16(f + 13);
    t.rc_aux3 = readU16(f + 15);
    t.rc_aux4 = readU16(f + 17);
    t.rc_aux5 = readU16(f + 19);
    t.updated = true;
    if (ctx.switches.fixedFrameTraces)
        appendFixedFrameTrace(ctx.state.pending.rx2_text, f);
}

void handleFlightFrame(const std::uint8_t* staging, int p, DecodeContext& ctx) {
    Telemetry& t = ctx.state.telemetry;
    const std::uint8_t* f = staging + p;
    t.acc_x = readI16(f + 3);
    t.acc_y = readI16(f + 5);
    t.acc_z = readI16(f + 7);
    t.gyro_x = readI16(f + 9);
    t.gyro_y = readI16(f + 11);
    t.gyro_z = readI16(f + 13);
    t.mag_x = readI16(f + 15);
    t.mag_y = readI16(f + 17);
    t.mag_z = readI16(f + 19);
    // The angles are signed: a raw -1234 becomes -12.34 for roll and pitch, but -123.4 for yaw,
    // which has one decimal. Voltage is unsigned with two decimals.
    t.roll = scaled(readI16(f + 21), 100.0);
    t.pitch = scaled(readI16(f + 23), 100.0);
    t.yaw = scaled(readI16(f + 25), 10.0);
    t.voltage = scaled(readU16(f + 27), 100.0);

    if (ctx.switches.flightWaveShow) {
        // The twelve series share one x, taken from the same cursor that custom frames advance.
        // Voltage is not plotted.
        const double x = ctx.state.wave.next_x;
        const double values[kFlightSeriesCount] = {
            double(t.acc_x),  double(t.acc_y),  double(t.acc_z),  double(t.gyro_x),
            double(t.gyro_y), double(t.gyro_z), double(t.mag_x),  double(t.mag_y),
            double(t.mag_z),  double(t.roll),   double(t.pitch),  double(t.yaw)};
        for (int s = 0; s < kFlightSeriesCount; ++s)
            ctx.sink.addSample(s + 1, x, values[s]);
        ++ctx.state.wave.next_x;
    }
    if (ctx.switches.fixedFrameTraces)
        appendFixedFrameTrace(ctx.state.pending.rx2_text, f);
    t.updated = true;
}

} // namespace torvex
