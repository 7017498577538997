/*
 * Makes the bytes a simulated flight controller sends: sensor and attitude frames, stick channels,
 * debug outputs, the custom demo frame, and stray bytes and wrong-sum frames that a receiver has
 * to skip. Motion is computed afresh from t in seconds, so no position is carried between calls.
 * What the methods share is m_random, which noise, noiseBytes and badSumFrame advance, so the
 * order of calls shapes the random values.
 */
#include "tools/sim/flight_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "link/frames.h"
#include "tools/sim/demo_layout.h"
#include "tools/sim/frame_bytes.h"

namespace torvex::sim {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Signed and unsigned fields share this path: -1 becomes 0xFFFF and 40000 stays 0x9C40. The step
// through int32 matters, as casting a negative double straight to an unsigned type is undefined.
std::uint16_t toField(double value) {
    const double clamped = std::clamp(std::round(value), -32768.0, 65535.0);
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(clamped));
}

void put16(Frame& data, double value) {
    appendBigEndian16(data, toField(value));
}

double triangle(double t, double period) {
    // With period 4, t = 1 gives phase 0.25 and result 0, t = 2 gives 1. t must not be negative,
    // or the phase is too and the result falls below -1.
    const double phase = std::fmod(t, period) / period; // 0 … 1
    return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; // -1 … 1 … -1
}

} // namespace

int FlightModel::noise(int amplitude) {
    return std::uniform_int_distribution<int>(-amplitude, amplitude)(m_random);
}

Frame FlightModel::flightFrame(double t) {
    // The gyroscope fields below are the derivatives of these three curves, so a new amplitude,
    // frequency or phase has to be repeated there. At t = 0 the roll rate is 30 · 2π · 0.2 = 37.7
    // °/s, sent as 377 before noise.
    const double roll = 30 * std::sin(kTwoPi * 0.2 * t);           // degrees
    const double pitch = 20 * std::sin(kTwoPi * 0.13 * t + 1.0);   // degrees
    const double yaw = 180 * std::sin(kTwoPi * 0.02 * t);          // degrees
    const double voltage = 12.0 + 0.6 * std::cos(kTwoPi * t / 60); // volts
    const double rollRad = roll * std::numbers::pi / 180;
    const double pitchRad = pitch * std::numbers::pi / 180;
    const double yawRad = yaw * std::numbers::pi / 180;

    Frame data;
    // Accelerometer: gravity seen through the attitude, 4096 counts per g.
    put16(data, -4096 * std::sin(pitchRad) + noise(40));
    put16(data, 4096 * std::sin(rollRad) + noise(40));
    put16(data, 4096 * std::cos(rollRad) * std::cos(pitchRad) + noise(40));
    // Gyroscope: the rates of the attitude's motion, in 0.1 °/s.
    put16(data, 10 * 30 * kTwoPi * 0.2 * std::cos(kTwoPi * 0.2 * t) + noise(15));
    put16(data, 10 * 20 * kTwoPi * 0.13 * std::cos(kTwoPi * 0.13 * t + 1.0) + noise(15));
    put16(data, 10 * 180 * kTwoPi * 0.02 * std::cos(kTwoPi * 0.02 * t) + noise(15));
    // Magnetometer: north turning with the heading.
    put16(data, 300 * std::cos(yawRad) + noise(10));
    put16(data, -300 * std::sin(yawRad) + noise(10));
    put16(data, -400 + noise(10));
    put16(data, roll * 100);
    put16(data, pitch * 100);
    put16(data, yaw * 10);
    put16(data, voltage * 100);
    data.push_back(0x00); // reserved
    data.push_back(0x00);
    return buildFrame(kFunFlight, data);
}

Frame FlightModel::rcFrame(double t) const {
    Frame data;
    put16(data, 1500 + 400 * std::sin(kTwoPi * 0.1 * t));  // throttle
    put16(data, 1500 + 300 * std::sin(kTwoPi * 0.07 * t)); // yaw
    put16(data, 1500 + 250 * std::sin(kTwoPi * 0.15 * t)); // roll
    put16(data, 1500 + 250 * std::cos(kTwoPi * 0.15 * t)); // pitch
    for (int aux = 0; aux < 5; ++aux) {
        // Each AUX switch moves to its next position every 2 s, staggered.
        const int position = (static_cast<int>(t / 2) + aux) % 3;
        // At t = 5 the first AUX is at position 2 and sends 2000, while the second has wrapped to
        // 0 and sends 1000.
        put16(data, 1000 + 500 * position);
    }
    return buildFrame(kFunRc, data);
}

std::vector<Frame> FlightModel::debugStep(int step) {
    const auto led = [](int num, bool on) {
        const std::uint8_t data[] = {static_cast<std::uint8_t>(num),
                                     on ? std::uint8_t{1} : std::uint8_t{0}};
        return buildFrame(kFunDebug, data);
    };
    // Step 7 switches 1 off and 2 on and sends the value 7 to output 8. Adding 5 instead of taking
    // 1 away keeps the remainder from going negative at step 0.
    const int lit = step % 6 + 1;
    const int previous = (step + 5) % 6 + 1;
    const int output = step % 6 + 7;
    const auto value = static_cast<std::uint16_t>(step);
    const std::uint8_t number[] = {static_cast<std::uint8_t>(output),
                                   static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value & 0xFF)};
    return {led(previous, false), led(lit, true), buildFrame(kFunDebug, number)};
}

Frame FlightModel::customFrame(double t, std::uint16_t number) {
    Frame data;
    // Order and widths follow kDemoItemTypes: 2 + 2 + 2 + 4 + 4 bytes make the 14 of kDemoDataLen.
    put16(data, kDemoSineAmplitude * std::sin(kTwoPi * kDemoSineHz * t));
    put16(data, 1000 * triangle(t, kDemoTrianglePeriodS));
    appendBigEndian16(data, number);
    putFloat(data, kDemoFloatAmplitude * std::sin(kTwoPi * kDemoFloatHz * t));
    put32(data, static_cast<std::uint32_t>(std::llround(t * 1000)));
    return buildFrame(kDemoFun, data);
}

Frame FlightModel::noiseBytes() {
    const int count = std::uniform_int_distribution<int>(1, 8)(m_random);
    Frame bytes;
    for (int i = 0; i < count; ++i) {
        // Draws from 255 values and moves those from the head byte up by one, so the allowed bytes
        // stay equally likely: with a head of 0x88, 0x87 stays and 0x88 becomes 0x89.
        int b = std::uniform_int_distribution<int>(0, 254)(m_random);
        if (b >= kFrameHead)
            ++b; // every value but the head byte
        bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return bytes;
}

Frame FlightModel::badSumFrame() {
    // No byte after its head is a head byte: the receiver, which steps past
    // the head of a frame with a wrong sum, skips the rest byte by byte.
    Frame data;
    for (int i = 0; i < 9; ++i) {
        int value = 0;
        // The high byte runs only from 3 to 7 for these values, so the low byte is the one to
        // test.
        do
            value = std::uniform_int_distribution<int>(1000, 2000)(m_random);
        while ((value & 0xFF) == kFrameHead);
        appendBigEndian16(data, static_cast<std::uint16_t>(value));
    }
    Frame frame = buildFrame(kFunRc, data);
    // One above the right sum is wrong, and two above serves when one above would be the head
    // byte; 0xFF wraps to 0.
    frame.back() =
        static_cast<std::uint8_t>(frame.back() + (frame.back() + 1 == kFrameHead ? 2 : 1));
    return frame;
}

} // namespace torvex::sim
