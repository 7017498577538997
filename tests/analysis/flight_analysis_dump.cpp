// Writes a flight of a known rate loop and what the analysis library makes
// of it to a folder, for the comparison with scipy (scipy_comparison.py).

#include "analysis/flight_step.h"
#include "analysis/welch.h"
#include "tests/analysis/flight_loop.h"

#include <cstdio>
#include <string>

// Returns 2 on a wrong call, 1 as soon as a file does not open or an analysis gives no result, and
// 0 once the three files are written. The folder has to exist, since fopen creates files but no
// folders.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: flight_analysis_dump FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    torvex::sim::RateLoopParams loop;
    loop.naturalHz = 9;
    loop.damping = 0.45;
    loop.delayS = 0.005;
    loop.noise = 3;
    // 60 s at 1000 Hz make 60000 samples. The seed fixes the stick input and seed + 1 the loop's
    // noise, so a rerun flies the same flight.
    const torvex::test::Flight flight = torvex::test::fly(loop, 60, 1000, 21);

    std::FILE* f = std::fopen((folder + "/flight.csv").c_str(), "w");
    if (!f)
        return 1;
    // 17 significant digits bring a double back unchanged when the text is read, so the comparison
    // works on the very numbers the analysis was given.
    for (std::size_t i = 0; i < flight.setpoint.size(); ++i)
        std::fprintf(f, "%.17g,%.17g\n", flight.setpoint[i], flight.measured[i]);
    std::fclose(f);

    torvex::CrossSpectra spectra;
    if (torvex::welchCrossSpectra(flight.setpoint, flight.measured, flight.samplePeriod,
                                  {.segment = 2048}, spectra) != torvex::WelchStatus::Ok)
        return 1;
    const torvex::FrequencyResponse r = torvex::frequencyResponse(spectra);
    f = std::fopen((folder + "/response.csv").c_str(), "w");
    if (!f)
        return 1;
    // Row k is bin k, at k times the bin width: frequency, input power, gain, phase, coherence.
    for (std::size_t k = 0; k < r.gainDb.size(); ++k)
        std::fprintf(f, "%.17g,%.17g,%.17g,%.17g,%.17g\n", static_cast<double>(k) * r.binWidth,
                     spectra.inputPower[k], r.gainDb[k], r.phaseDegrees[k], r.coherence[k]);
    std::fclose(f);

    const torvex::FlightStepEstimate e =
        torvex::estimateFlightStep(flight.setpoint, flight.measured, flight.samplePeriod);
    f = std::fopen((folder + "/step.csv").c_str(), "w");
    if (!f || e.status != torvex::FlightStepStatus::Ok)
        return 1;
    for (std::size_t i = 0; i < e.mean.size(); ++i)
        std::fprintf(f, "%.17g,%.17g\n", static_cast<double>(i) * e.samplePeriod, e.mean[i]);
    std::fclose(f);
    std::printf("%s: %zu samples, %zu bins, step of %zu samples\n", folder.c_str(),
                flight.setpoint.size(), r.gainDb.size(), e.mean.size());
    return 0;
}
