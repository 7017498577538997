#pragma once
// The spectrum window and the step-response measurement, reached from the
// chart's context menu and keys (F10 the spectrum, F11 the step response).
// Both are off until the operator asks; their choices are kept in the
// settings file's own section.

#include <QPointer>

#include "ui/wave/page/wave_tool.h"

class QKeyEvent;
class QMenu;

namespace torvex {

class SpectrumWindow;
class StepMeasure;
struct TorvexSettings;

class SignalAnalysis : public WaveTool {
    Q_OBJECT
public:
    explicit SignalAnalysis(WaveView& view);
    ~SignalAnalysis() override;

    void apply(const TorvexSettings& settings) override;
    void store(TorvexSettings& settings) const override;
    void addMenuEntries(QMenu& menu) override;
    bool key(const QKeyEvent& event) override;

    // The window is made when first shown.
    void setSpectrumShown(bool shown);
    [[nodiscard]] bool spectrumShown() const;
    [[nodiscard]] SpectrumWindow& spectrumWindow();
    [[nodiscard]] StepMeasure& step() const { return *m_step; }

    // Puts the step's figures on the clipboard.
    void copyStepFigures() const;

private:
    QPointer<SpectrumWindow> m_spectrum;
    StepMeasure* m_step;
    // Kept for a window not yet made.
    struct SpectrumDefaults {
        int series = 1;
        int window = 1;
        bool decibels = false;
    } m_spectrumDefaults;
};

} // namespace torvex
