#pragma once
// On the wave page Space holds the wave picture (the key preview hands the
// press to the window's key handler). This filter keeps the focused switch
// or button of the window from taking the same Space as a click.

#include <QObject>
#include <functional>

class QWidget;

namespace torvex {

class WaveSpaceKey final : public QObject {
public:
    // `wavePageShown` tells whether Space belongs to the wave page now.
    WaveSpaceKey(QWidget& window, std::function<bool()> wavePageShown);
    ~WaveSpaceKey() override;
    WaveSpaceKey(const WaveSpaceKey&) = delete;
    WaveSpaceKey& operator=(const WaveSpaceKey&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<bool()> m_wavePageShown;
};

} // namespace torvex
