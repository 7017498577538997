#pragma once
// What the simulated controller says: each frame kind as a pure function of
// the time since start (and a random source for sensor noise).

#include <cstdint>
#include <random>
#include <vector>

namespace torvex::sim {

using Frame = std::vector<std::uint8_t>;

class FlightModel {
public:
    explicit FlightModel(std::uint32_t seed) : m_random(seed) {}

    // Attitude and voltage moving smoothly, sensors with noise.
    [[nodiscard]] Frame flightFrame(double t);
    // Sticks moving slowly, AUX channels stepping through their positions.
    [[nodiscard]] Frame rcFrame(double t) const;
    // Step `step` (from 0) of the debug sheet: the lit LED walks on (two LED
    // frames: the old one off, the new one on) and one number output shows
    // the step.
    [[nodiscard]] static std::vector<Frame> debugStep(int step);
    // The demo custom frame (demo_layout.h) with its frame counter.
    [[nodiscard]] static Frame customFrame(double t, std::uint16_t number);

    // Noise: bytes that never start a frame (no 0x88), and an RC frame whose
    // sum is off by one (by two where one would make it 0x88), with no 0x88
    // after its head.
    [[nodiscard]] Frame noiseBytes();
    [[nodiscard]] Frame badSumFrame();

    [[nodiscard]] bool coinFlip() { return std::bernoulli_distribution(0.5)(m_random); }

private:
    [[nodiscard]] int noise(int amplitude);

    std::mt19937 m_random;
};

} // namespace torvex::sim
