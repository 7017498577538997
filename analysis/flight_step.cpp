#include "analysis/flight_step.h"

#include "analysis/real_transform.h"
#include "analysis/sample_gaps.h"
#include "analysis/window_function.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace torvex {

namespace {

std::size_t samplesOf(double seconds, double samplePeriod) {
    const double n = std::round(seconds / samplePeriod);
    return n > 0.0 && std::isfinite(n) ? static_cast<std::size_t>(n) : 0;
}

// Wiener deconvolution of the windows of a flight. The windows' spectra are
// averaged, weighted, before the one division H = Σ Y conj(X) / (Σ |X|² + λ):
// dividing window by window and averaging the results lets the leakage of
// the windows with little input at a frequency through, and biases the
// estimate by a few percent of the step.
class FlightDeconvolution {
public:
    FlightDeconvolution(std::size_t windowLength, std::size_t responseLength, double regularisation)
        : m_taper(windowCoefficients(WindowFunction::Hann, windowLength)),
          m_taperSum(std::accumulate(m_taper.begin(), m_taper.end(), 0.0)),
          // Room for the response behind the window, so that the transform's
          // wrap-around does not fold the end of one onto the other.
          m_size(RealTransform::fastSize(windowLength + responseLength)),
          m_responseLength(responseLength), m_regularisation(regularisation),
          m_cross(m_size / 2 + 1), m_power(m_size / 2 + 1) {}

    // Adds one window, and gives its own step response for the spread.
    void add(std::span<const double> setpoint, std::span<const double> response, double weight,
             std::vector<double>& ownStep) {
        const double xLevel = taper(setpoint, m_x);
        const double yLevel = taper(response, m_y);
        // The gain at 0 Hz from the levels; every other frequency from the
        // windows without them, as the level's leakage into the lowest bins
        // would hide the loop's phase there.
        m_levelCross += weight * xLevel * yLevel;
        m_levelPower += weight * xLevel * xLevel;
        m_transform.forward(m_x, m_size, m_xBins);
        m_transform.forward(m_y, m_size, m_yBins);
        double power = 0.0;
        for (std::size_t k = 0; k < m_xBins.size(); ++k) {
            const std::complex<double> cross = m_yBins[k] * std::conj(m_xBins[k]);
            const double input = std::norm(m_xBins[k]);
            m_cross[k] += weight * cross;
            m_power[k] += weight * input;
            m_yBins[k] = cross;
            m_xPower[k] = input;
            power += input;
        }
        divide(m_yBins, m_xPower, power, xLevel != 0.0 ? yLevel / xLevel : 1.0);
        integrate(ownStep);
    }

    void averagedStep(std::vector<double>& step) {
        m_yBins = m_cross;
        const double power = std::accumulate(m_power.begin(), m_power.end(), 0.0);
        divide(m_yBins, m_power, power, m_levelPower > 0.0 ? m_levelCross / m_levelPower : 1.0);
        integrate(step);
    }

private:
    // The samples under the window with their weighted level taken away;
    // returns that level times the window's sum (the raw 0 Hz bin).
    double taper(std::span<const double> in, std::vector<double>& out) const {
        out.resize(in.size());
        double level = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = in[i] * m_taper[i];
            level += out[i];
        }
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] -= m_taper[i] * level / m_taperSum;
        return level;
    }

    void divide(std::vector<std::complex<double>>& cross, const std::vector<double>& input,
                double totalPower, double gainAtZero) const {
        const double lambda = m_regularisation * totalPower / static_cast<double>(input.size());
        for (std::size_t k = 1; k < cross.size(); ++k)
            cross[k] /= input[k] + lambda;
        cross[0] = gainAtZero;
    }

    void integrate(std::vector<double>& step) {
        m_transform.inverse(m_yBins, m_size, m_impulse);
        step.resize(m_responseLength);
        double sum = 0.0;
        for (std::size_t i = 0; i < m_responseLength; ++i) {
            sum += m_impulse[i];
            step[i] = sum;
        }
    }

    std::vector<double> m_taper;
    double m_taperSum;
    std::size_t m_size;
    std::size_t m_responseLength;
    double m_regularisation;
    RealTransform m_transform;
    std::vector<std::complex<double>> m_cross;
    std::vector<double> m_power;
    std::vector<double> m_xPower = std::vector<double>(m_size / 2 + 1);
    double m_levelCross = 0.0;
    double m_levelPower = 0.0;
    std::vector<double> m_x, m_y, m_impulse;
    std::vector<std::complex<double>> m_xBins, m_yBins;
};

StepResponse figuresOf(const std::vector<double>& step, double samplePeriod) {
    // A unit step at 0 with the estimate after it, and a tenth of its length
    // of rest before, so the meter sees a level before the step.
    const std::size_t before = std::max<std::size_t>(2, step.size() / 10);
    std::vector<double> x;
    std::vector<double> sp;
    std::vector<double> y;
    for (std::size_t i = 0; i < before; ++i) {
        x.push_back((static_cast<double>(i) - static_cast<double>(before)) * samplePeriod);
        sp.push_back(0.0);
        y.push_back(0.0);
    }
    for (std::size_t i = 0; i < step.size(); ++i) {
        x.push_back(static_cast<double>(i) * samplePeriod);
        sp.push_back(1.0);
        y.push_back(step[i]);
    }
    return measureStepResponse({x, sp}, {x, y});
}

} // namespace

StepResponse unitStepFigures(std::span<const double> step, double samplePeriod) {
    return figuresOf(std::vector<double>(step.begin(), step.end()), samplePeriod);
}

FlightStepEstimate estimateFlightStep(std::span<const double> setpointSamples,
                                      std::span<const double> responseSamples, double samplePeriod,
                                      const FlightStepOptions& options) {
    FlightStepEstimate result;
    if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod)) {
        result.status = FlightStepStatus::NoSamplePeriod;
        return result;
    }
    result.samplePeriod = samplePeriod;
    std::size_t window = samplesOf(options.windowS, samplePeriod);
    window -= window % 2;
    const std::size_t length = std::min(samplesOf(options.responseS, samplePeriod), window / 2);
    const std::size_t shift = std::max<std::size_t>(1, samplesOf(options.shiftS, samplePeriod));
    const std::size_t n = std::min(setpointSamples.size(), responseSamples.size());
    std::vector<double> setpoint;
    std::vector<double> response;
    if (window < 16 || length < 4 || n < window ||
        !fillGaps(setpointSamples.first(n), setpoint, window / 2) ||
        !fillGaps(responseSamples.first(n), response, window / 2))
        return result;

    // Both curves in one unit of their largest magnitude: the estimate does
    // not change, and no power of a window's transform overflows.
    double unit = 0.0;
    for (const std::vector<double>* curve : {&setpoint, &response})
        for (double v : *curve)
            unit = std::max(unit, std::abs(v));
    if (unit > 0.0)
        for (std::vector<double>* curve : {&setpoint, &response})
            for (double& v : *curve)
                v /= unit;
    const double minInput = unit > 0.0 ? options.minInput / unit : options.minInput;

    // How much the setpoint moved in each window decides whether it counts
    // and how much.
    struct Window {
        std::size_t start;
        double strength;
    };
    std::vector<Window> windows;
    double liveliest = 0.0;
    for (std::size_t start = 0; start + window <= n; start += shift) {
        const double strength = standardDeviationOf(std::span(setpoint).subspan(start, window));
        windows.push_back({start, strength});
        liveliest = std::max(liveliest, strength);
    }
    result.windowsTotal = windows.size();
    const double threshold = std::max(minInput, options.minInputShare * liveliest);
    std::erase_if(windows, [&](const Window& w) { return !(w.strength >= threshold); });
    if (windows.empty()) {
        result.status = FlightStepStatus::NotEnoughInput;
        return result;
    }
    // Weights of at most 1, so that their sum stays finite whatever the unit.
    for (Window& w : windows)
        w.strength /= liveliest;

    FlightDeconvolution deconvolution(window, length, options.regularisation);
    std::vector<std::vector<double>> own(windows.size());
    double totalWeight = 0.0;
    for (std::size_t w = 0; w < windows.size(); ++w) {
        deconvolution.add(std::span(setpoint).subspan(windows[w].start, window),
                          std::span(response).subspan(windows[w].start, window),
                          windows[w].strength, own[w]);
        totalWeight += windows[w].strength;
    }
    deconvolution.averagedStep(result.mean);
    result.spread.assign(length, 0.0);
    for (std::size_t w = 0; w < windows.size(); ++w)
        for (std::size_t i = 0; i < length; ++i) {
            const double d = own[w][i] - result.mean[i];
            result.spread[i] += windows[w].strength * d * d;
        }
    for (double& v : result.spread)
        v = std::sqrt(v / totalWeight);

    result.windowsUsed = windows.size();
    result.figures = figuresOf(result.mean, samplePeriod);
    result.status = FlightStepStatus::Ok;
    return result;
}

} // namespace torvex
