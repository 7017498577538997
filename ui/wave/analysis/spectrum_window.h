#pragma once
// "频谱": the amplitude spectrum of one curve over the chart's analysis
// stretch (the shown x range, or between the cursors A and B), in a window
// of its own beside the chart. While it is open it follows the chart a few
// times a second, and only when something changed; closed, it is not
// connected to the chart at all and costs nothing.

#include <QTimer>
#include <QWidget>

#include <vector>

#include "analysis/spectrum.h"

class QCheckBox;
class QComboBox;
class QCPGraph;
class QCPItemText;
class QCPItemTracer;
class QCustomPlot;
class QLabel;

namespace torvex {

class WaveView;

struct SpectrumChoice {
    int series = 1;
    WindowFunction window = WindowFunction::Hann;
    bool decibels = false;

    friend bool operator==(const SpectrumChoice&, const SpectrumChoice&) = default;
};

class SpectrumWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpectrumWindow(WaveView& view, QWidget* parent = nullptr);
    ~SpectrumWindow() override;

    void setChoice(const SpectrumChoice& choice);
    [[nodiscard]] SpectrumChoice choice() const;

    // Works the spectrum out now (the timer does it while the window is open).
    void refresh();

    // What the last refresh found, for the peak list and the tests.
    [[nodiscard]] const Spectrum& spectrum() const { return m_spectrum; }
    [[nodiscard]] const std::vector<SpectrumPeak>& peaks() const { return m_peaks; }
    [[nodiscard]] SpectrumStatus status() const { return m_status; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString peaksText() const;
    // Connected to the chart and refreshing (only while open).
    [[nodiscard]] bool isFollowing() const { return m_timer.isActive() && !m_followers.empty(); }

    static constexpr int kRefreshMs = 250; // four times a second
    static constexpr int kPeakCount = 5;

signals:
    // The curve, the window function or the scale was changed by the operator.
    void choiceChanged();
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void fillCurveList();
    void renameCurves();
    void markStale() { m_stale = true; }
    void onTimer();
    void draw();

    WaveView& m_view;
    QComboBox* m_curve;
    QComboBox* m_windowKind;
    QCheckBox* m_decibels;
    QLabel* m_statusLabel;
    QLabel* m_peakList;
    QCustomPlot* m_plot;
    QCPGraph* m_graph;
    std::vector<QCPItemTracer*> m_peakMarks;
    std::vector<QCPItemText*> m_peakLabels;
    QTimer m_timer;
    std::vector<QMetaObject::Connection> m_followers;
    bool m_stale = true;

    SpectrumAnalyser m_analyser;
    Spectrum m_spectrum;
    std::vector<SpectrumPeak> m_peaks;
    SpectrumStatus m_status = SpectrumStatus::TooFewSamples;
    enum class Problem { None, NoTimeBase, TooFewSamples } m_problem = Problem::None;
    bool m_betweenCursors = false;
};

} // namespace torvex
