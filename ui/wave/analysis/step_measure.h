#pragma once
// "阶跃响应": measures the response curve's answer to a step of the setpoint
// curve over the chart's analysis stretch (between the cursors A and B, or
// the shown x range) and draws it on the chart. While on it follows the
// chart a few times a second, and only when something changed; off, it is
// not connected to the chart at all and costs nothing.

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

#include "analysis/step_response.h"

namespace torvex {

class StepOverlay;
class WaveView;

class StepMeasure : public QObject {
    Q_OBJECT
public:
    explicit StepMeasure(WaveView& view);
    ~StepMeasure() override;

    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }
    // Curves 1 … 20.
    void setCurves(int setpoint, int response);
    [[nodiscard]] int setpointCurve() const { return m_setpoint; }
    [[nodiscard]] int responseCurve() const { return m_response; }

    // Measures now (the timer does it while on).
    void refresh();
    [[nodiscard]] const StepResponse& result() const { return m_result; }
    // Whether the result's times are seconds (a time base), else columns.
    [[nodiscard]] bool inSeconds() const { return m_seconds; }
    // The figures as the chart shows them, one per line, tab-separated.
    [[nodiscard]] QStringList tableLines() const;
    [[nodiscard]] StepOverlay& overlay() const { return *m_overlay; }
    // Connected to the chart and refreshing (only while on).
    [[nodiscard]] bool isFollowing() const { return m_timer.isActive() && !m_followers.empty(); }

    static constexpr int kRefreshMs = 250;

private:
    void follow(bool on);
    void onTimer();
    [[nodiscard]] QString durationText(const std::optional<double>& duration) const;
    [[nodiscard]] double columnOf(double x) const;
    void place();

    WaveView& m_view;
    StepOverlay* m_overlay;
    bool m_on = false;
    int m_setpoint = 1;
    int m_response = 2;
    QTimer m_timer;
    std::vector<QMetaObject::Connection> m_followers;
    bool m_stale = true;
    StepResponse m_result;
    bool m_seconds = false;
    double m_samplePeriod = 0; // for the decimals of the times
};

} // namespace torvex
