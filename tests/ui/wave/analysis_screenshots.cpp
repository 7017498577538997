// Renders the spectrum window and a measured step response to PNG files:
// analysis_screenshots <folder>

#include <QApplication>
#include <QDir>

#include <cmath>
#include <numbers>
#include <random>

#include "config/settings.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/page/wave_view.h"

using namespace torvex;

namespace {

constexpr double kPeriodS = 0.002;

// A rate loop answering a square-wave setpoint: a second-order system,
// damping 0.3 at 8 Hz, as torvex-sim --step second:8:0.3 sends it.
double unitStep(double t) {
    if (t <= 0)
        return 0;
    const double zeta = 0.3;
    const double omega = 2 * std::numbers::pi * 8;
    const double root = std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) / root * std::sin(omega * root * t + std::acos(zeta));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    WaveCursor cursor;
    WaveView view(cursor);
    view.resize(WaveView::kChartWidth, WaveView::kChartHeight + WaveView::kScrollBarHeight);
    view.initWindow();
    view.setSeriesVisible(1, true);
    view.setSeriesVisible(2, true);
    view.show();
    SignalAnalysis analysis(view);
    TimeBaseSettings period;
    period.kind = TimeBaseKind::Period;
    period.periodMs = kPeriodS * 1000;
    view.setTimeBase(period);

    // Setpoint 0 / 200 every second; the response; a gyro-like curve with a
    // motor vibration on Series4 for the spectrum.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    while (cursor.next_x < 2000) {
        const int x = cursor.next_x++;
        const double t = x * kPeriodS;
        const double half = std::floor(t);
        const double level = static_cast<long long>(half) % 2 == 1 ? 200.0 : 0.0;
        const double since = t - half;
        const double from = level == 200.0 ? 0.0 : 200.0;
        const double response = half < 1 ? 0.0 : from + (level - from) * unitStep(since);
        view.addSample(1, x, level);
        view.addSample(2, x, response + noise(random));
        view.addSample(4, x,
                       120 * std::sin(2 * std::numbers::pi * 1.5 * t) +
                           25 * std::sin(2 * std::numbers::pi * 87 * t) +
                           8 * std::sin(2 * std::numbers::pi * 161 * t) + 3 * noise(random));
        if (x % 40 == 0)
            view.followStep(cursor.next_x);
    }
    view.followStep(cursor.next_x);

    // The step up at 3 s: A 60 ms before it, B 0.8 s after.
    view.setCursorsOn(true);
    const double stepColumn = 3.0 / kPeriodS;
    view.cursors().place(ChartCursors::Which::A, stepColumn - 30);
    view.cursors().place(ChartCursors::Which::B, stepColumn + 400);
    analysis.step().setCurves(1, 2);
    analysis.step().setOn(true);
    analysis.step().refresh();
    view.chart().replot();
    view.grab().save(folder.filePath(QStringLiteral("step_response.png")));

    // The spectrum of the gyro-like curve over the whole window, in dB.
    view.setCursorsOn(false);
    analysis.step().setOn(false);
    TorvexSettings spectrum;
    spectrum.waveSpectrum = true;
    spectrum.waveSpectrumCurve = 4;
    spectrum.waveSpectrumWindow = static_cast<int>(WindowFunction::Hann);
    spectrum.waveSpectrumDecibels = true;
    analysis.apply(spectrum);
    SpectrumWindow& window = analysis.spectrumWindow();
    window.refresh();
    QApplication::processEvents();
    window.grab().save(folder.filePath(QStringLiteral("spectrum.png")));
    return 0;
}
