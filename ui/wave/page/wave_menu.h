#pragma once
// The chart's menu, opened by a right click without a drag: hold, cursor
// read-out, export, the value axis's range, the history limit and the memory
// the history holds. It only calls the view's and the export's functions;
// each opening builds it anew, so it always shows the current state. What
// it changes is saved at close with the rest, read back from the view.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QMenu;
class QPoint;

namespace torvex {

class TimeBaseDialog;
class WaveExport;
class WaveView;

class WaveMenu : public QObject {
    Q_OBJECT
public:
    WaveMenu(WaveView& view, WaveExport& exporter);

    // Opens the menu at `pos` in the chart's pixels; returns at once.
    void popup(const QPoint& pos);
    // The menu while it is open.
    [[nodiscard]] QMenu* menu() const { return m_menu; }

    // More entries: each opening calls `addEntries` with the menu, after the
    // analysis entries (time axis, cursors, statistics).
    void addSection(std::function<void(QMenu&)> addEntries);
    // "时间轴", created when first asked for.
    [[nodiscard]] TimeBaseDialog& timeBaseDialog();

    // The limits offered (samples per curve), 0 = all.
    static constexpr int kLimits[] = {0, 100'000, 1'000'000, 10'000'000};

private:
    void build();
    void addAnalysisEntries(QMenu& menu);

    WaveView& m_view;
    WaveExport& m_export;
    QPointer<QMenu> m_menu;
    QPointer<TimeBaseDialog> m_timeBaseDialog;
    std::vector<std::function<void(QMenu&)>> m_sections;
};

// "12.3 MB", "640 KB"
[[nodiscard]] QString memoryText(std::size_t bytes);

} // namespace torvex
