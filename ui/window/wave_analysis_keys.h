#pragma once
// The wave page's analysis keys (cursors, statistics …): while the wave page
// is shown, every key press in the window is offered to the wave view first;
// a key it takes does not reach the focused control (an arrow key moving a
// cursor must not also move a focused scroll bar). The window's key preview
// still sees every key, as before.

#include <QObject>
#include <functional>

class QWidget;

namespace torvex {

class WaveView;

class WaveAnalysisKeys final : public QObject {
public:
    WaveAnalysisKeys(QWidget& window, WaveView& view, std::function<bool()> wavePageShown);
    ~WaveAnalysisKeys() override;
    WaveAnalysisKeys(const WaveAnalysisKeys&) = delete;
    WaveAnalysisKeys& operator=(const WaveAnalysisKeys&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    WaveView& m_view;
    std::function<bool()> m_wavePageShown;
};

} // namespace torvex
