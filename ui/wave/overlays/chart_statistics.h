#pragma once
// The statistics table: for every shown curve the count, lowest, highest,
// mean, standard deviation, RMS and peak to peak of its samples in the
// analysis range (between the cursors while they are on, else the visible
// window), in the curve's colour, in the plot's top-right corner. It can be
// copied as tab-separated text. While off it draws and computes nothing.
// A curve's figures are kept until its samples in the range change, so a
// repaint without new samples in the range (a held picture, a cursor moved
// in another place, a new sample beyond B) does not walk them again.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/series_colors.h"
#include "ui/wave/overlays/chart_overlay.h"
#include "ui/wave/overlays/overlay_table.h"
#include "wave/curve_statistics.h"

namespace torvex {

class SampleStore;
class WaveGraph;
class WavePlot;

class ChartStatistics : public ChartOverlay {
    Q_OBJECT
public:
    explicit ChartStatistics(WavePlot& plot);

    void setOn(bool on);

    struct Row {
        const WaveGraph* graph;
        QString name;
        CurveStatistics stats;
    };
    // One per shown curve that holds samples in the range, in curve order.
    [[nodiscard]] std::vector<Row> rows() const;
    // The table as tab-separated lines in full precision, with a heading
    // that says the range: what "复制统计" puts on the clipboard. Without a
    // row it says that the range holds no samples.
    [[nodiscard]] QString text() const;
    void copyToClipboard() const;
    // Curves whose figures had to be worked out anew since switched on.
    [[nodiscard]] int computations() const { return m_computations; }

protected:
    void paint(QCPPainter* painter) override;

private:
    [[nodiscard]] OverlayTable table() const;
    [[nodiscard]] QString rangeText() const;
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] const CurveStatistics&
    statisticsOf(std::size_t series, const SampleStore& samples, int first, int end) const;

    // The figures of samples first … end−1 counted from the store's first
    // sample since its last clear.
    struct Kept {
        std::uint64_t clears = 0;
        std::int64_t from = 0;
        std::int64_t to = 0;
        CurveStatistics stats;
    };

    WavePlot& m_plot;
    int m_tableSlot = 0;
    mutable std::array<std::optional<Kept>, kSeriesCount> m_kept;
    mutable int m_computations = 0;
};

} // namespace torvex
