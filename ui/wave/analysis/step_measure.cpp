/*
 * Measures how one curve answers a step of another over the chart's analysis range and hands marks
 * and table lines to an overlay. Switching on connects to the chart and starts a timer; chart
 * signals only set a stale flag, and the timer turns that into one refresh(). refresh() stores the
 * result with its time unit and sample period, then place() converts times back to columns for the
 * marks. The text methods read the same stored values, so they match the last refresh.
 */
#include "ui/wave/analysis/step_measure.h"

#include <cmath>

#include "ui/wave/analysis/curve_stretch.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/step_overlay.h"
#include "ui/wave/page/wave_view.h"
#include "wave/time_base.h"

namespace torvex {

namespace {

QString valueText(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

StepMeasure::StepMeasure(WaveView& view)
    : QObject(&view), m_view(view), m_overlay(new StepOverlay(view.chart())) {
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &StepMeasure::onTimer);
}

StepMeasure::~StepMeasure() = default;

void StepMeasure::setOn(bool on) {
    if (on == m_on)
        return;
    // Set before refresh() runs, and the early return above keeps a repeated call from connecting
    // and measuring again.
    m_on = on;
    m_overlay->setOn(on);
    follow(on);
    if (on)
        refresh();
}

void StepMeasure::setCurves(int setpoint, int response) {
    m_setpoint = setpoint;
    m_response = response;
    if (m_on)
        refresh();
}

// Connected to the chart only while on.
void StepMeasure::follow(bool on) {
    // Old connections go first in either direction, so following twice never leaves a signal
    // connected twice.
    for (const QMetaObject::Connection& c : m_followers)
        disconnect(c);
    m_followers.clear();
    m_timer.stop();
    if (!on)
        return;
    auto stale = [this] { m_stale = true; };
    m_followers = {connect(&m_view, &WaveView::samplesArrived, this, stale),
                   connect(&m_view, &WaveView::analysisRangeChanged, this, stale),
                   connect(&m_view, &WaveView::timeBaseChanged, this, stale)};
    m_timer.start();
}

void StepMeasure::onTimer() {
    if (m_stale)
        refresh();
}

void StepMeasure::refresh() {
    m_stale = false;
    const QCPRange range = m_view.analysisRange();
    const CurveStretch setpoint = curveStretch(m_view, m_setpoint, range);
    const CurveStretch response = curveStretch(m_view, m_response, range);
    // Unit and sample period are taken from the response curve and stored before place(), whose
    // columnOf() and durationText() calls depend on them.
    m_seconds = response.seconds;
    m_samplePeriod = meanSamplePeriod(response);
    m_result = measureStepResponse({setpoint.x, setpoint.y}, {response.x, response.y});
    place();
}

double StepMeasure::columnOf(double x) const {
    // Without a time base the measured x is already a column. With one, a time that has no column
    // becomes NaN, so no false position is passed on.
    if (!m_seconds)
        return x;
    return m_view.timeBase().columnAt(x).value_or(std::nan(""));
}

void StepMeasure::place() {
    // Without a usable result no marks are passed, but the table lines still are, since they say
    // why.
    if (m_result.status != StepStatus::Ok) {
        m_overlay->setMarks(std::nullopt, tableLines());
        return;
    }
    const StepResponse& r = m_result;
    StepMarks marks;
    marks.stepColumn = columnOf(r.stepTime);
    if (r.riseFrom)
        marks.riseFromColumn = columnOf(*r.riseFrom);
    if (r.riseTo)
        marks.riseToColumn = columnOf(*r.riseTo);
    // The settling time counts from the step, not from the start of the range: a step at 2.0 that
    // settles after 0.5 is marked at 2.5.
    if (r.settlingTime)
        marks.settledColumn = columnOf(r.stepTime + *r.settlingTime);
    marks.peakColumn = columnOf(r.peakTime);
    marks.peakValue = r.peakValue;
    marks.initialValue = r.initialValue;
    marks.finalValue = r.finalValue;
    marks.setpointAfter = r.setpointAfter;
    // The band scales with the height of the response, not with its final value. With a fraction
    // of 0.05, a move from 2 to 10 gives 0.4 either side; the absolute value keeps it positive for
    // a falling response.
    marks.band = kSettlingBand * std::abs(r.finalValue - r.initialValue);
    if (const WaveGraph* graph = m_view.chart().series(m_response))
        marks.responseColor = graph->qColor();
    m_overlay->setMarks(marks, tableLines());
}

QString StepMeasure::durationText(const std::optional<double>& duration) const {
    if (!duration)
        return QStringLiteral("-");
    if (!m_seconds)
        return QString::fromUtf8("%1 列").arg(*duration, 0, 'f', 1);
    // A tenth of the sample period sets how fine the text is: samples 0.01 s apart give a
    // resolution of 0.001 s. Zero stands for an unknown period.
    const double resolution = m_samplePeriod > 0 ? m_samplePeriod / 10 : 0;
    return QString::fromStdString(timeText(*duration, *duration, resolution));
}

QStringList StepMeasure::tableLines() const {
    QStringList lines{QString::fromUtf8("阶跃响应\t%1 → %2")
                          .arg(channelName(m_setpoint), channelName(m_response))};
    const QString where = m_view.analysisBetweenCursors() ? QString::fromUtf8("A、B 光标之间")
                                                          : QString::fromUtf8("可见范围内");
    // Each failing status adds one line with the reason under the heading and returns, so the
    // figures below are read only from a valid result.
    switch (m_result.status) {
    case StepStatus::TooFewSamples:
        return lines << where + QString::fromUtf8("的点数太少");
    case StepStatus::NoStep:
        return lines << QString::fromUtf8("设定值在") + where + QString::fromUtf8("没有阶跃");
    case StepStatus::NoResponse:
        return lines << QString::fromUtf8("响应在") + where + QString::fromUtf8("没有变化");
    case StepStatus::Ok:
        break;
    }
    const StepResponse& r = m_result;
    // The step keeps its sign, so the percentage is relative to its direction: for 0 to 10 an
    // error of 0.2 reads 2.0 %, and for 10 to 0 an error of -0.2 does too. A zero step drops the
    // percentage to avoid dividing by it.
    const double step = r.setpointAfter - r.setpointBefore;
    const QString error =
        valueText(r.steadyStateError) +
        (step != 0 ? QStringLiteral(" (%1 %)").arg(100 * r.steadyStateError / step, 0, 'f', 1)
                   : QString());
    // Still moving at the end: what depends on the final value is not known.
    const bool steady = r.finalValueSteady;
    // The tab parts label from figure. Overshoot and steady-state error need a steady final value
    // and show "-" without one, while a missing settling time is spelled out as not settled.
    lines << QString::fromUtf8("延迟 (50 %)\t") + durationText(r.delay)
          << QString::fromUtf8("上升 (10–90 %)\t") + durationText(r.riseTime)
          << QString::fromUtf8("超调\t") +
                 (steady ? QStringLiteral("%1 %").arg(r.overshootPercent, 0, 'f', 1)
                         : QStringLiteral("-"))
          << QString::fromUtf8("调节 (±5 %)\t") +
                 (r.settlingTime ? durationText(r.settlingTime) : QString::fromUtf8("未稳定"))
          << QString::fromUtf8("稳态误差\t") + (steady ? error : QStringLiteral("-"))
          << QString::fromUtf8("阶跃\t%1 → %2")
                 .arg(valueText(r.setpointBefore), valueText(r.setpointAfter));
    if (!steady)
        lines << tr("响应到范围末尾仍在变化：未稳定，或范围太短");
    return lines;
}

} // namespace torvex
