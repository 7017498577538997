#pragma once
// What a first connection needs to be told: frames arrive but the frame
// decoder (高级收码) is off, so the flight page stays still; or the wave is
// drawn but no curve is ticked, so the chart stays empty. Each is said in a
// banner over the bottom of the pages while it holds, and goes as soon as
// the operator has put it right; set up, nothing is ever shown.

#include <QLabel>
#include <QString>

#include "ui/window/frame_spotter.h"

namespace torvex {

class FirstConnectionNotices : public QLabel {
    Q_OBJECT
public:
    // What the window is doing this tick.
    struct State {
        bool portOpen = false;
        bool advancedReceive = false;
        bool waveOn = false;        // 波形显示 or 飞控波形
        bool wavePageShown = false; // the chart is what the operator looks at
        bool anyCurveTicked = false;
    };

    explicit FirstConnectionNotices(QWidget* parent);

    // Looks at the tick's bytes while the decoder is off and nothing was spotted yet.
    [[nodiscard]] bool looking() const { return m_looking; }
    [[nodiscard]] FrameSpotter& spotter() { return m_spotter; }

    // After each tick: shows, changes or hides the banner.
    void update(const State& state);
    // Above the rectangle of the pages' bottom edge, as wide as the window.
    void place(const QRect& pagesArea);

    [[nodiscard]] static QString framesText();
    [[nodiscard]] static QString curvesText();

private:
    FrameSpotter m_spotter;
    bool m_looking = false;
    QRect m_area;
};

} // namespace torvex
