#pragma once
// Holding the wave picture: the chart stops following and stops drawing new
// samples while the decoders go on storing them and next_x goes on counting.
// Zoom, pan, axis drags and scroll-back stay as the operator leaves them. A
// mark on the chart says the picture is held and how many columns arrived
// since; it is a small widget of its own, so updating it costs no replot.

#include <QObject>

#include <optional>

class QLabel;

namespace torvex {

class WavePlot;

class WaveHold : public QObject {
    Q_OBJECT
public:
    explicit WaveHold(WavePlot& plot);

    [[nodiscard]] bool held() const { return m_held; }
    // The picture keeps the samples below column `nextX`.
    void hold(int nextX);
    // Draws everything again; moving the window to the newest column is the view's job.
    void release();
    // Called at each refresh tick while held: the mark counts the columns
    // since the hold and, once the held history is full, says from which
    // column new samples were not stored.
    void showArrived(int nextX, std::optional<int> notStoredFrom = std::nullopt);
    [[nodiscard]] QLabel& mark() const { return *m_mark; }

signals:
    void heldChanged(bool held);

private:
    void placeMark();

    WavePlot& m_plot;
    QLabel* m_mark;
    bool m_held = false;
    int m_heldAt = 0;
    int m_shownArrived = -1;
    std::optional<int> m_shownNotStoredFrom;
    int m_slot = 0;
};

} // namespace torvex
