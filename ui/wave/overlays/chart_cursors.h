#pragma once
// Two measuring cursors, A and B: vertical lines at whole columns and a
// small table in the plot's top-left corner with Δx (and, with a time base,
// Δt and 1/Δt as a frequency) and, for every shown curve, its value at A and
// at B and the difference, in the curve's colour. Placed by a click (A) or
// Shift+click (B), dragged by their lines, moved by keys. While on they
// draw on a buffered layer of their own; while off they draw nothing and
// cost nothing.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/wave/overlays/chart_overlay.h"
#include "ui/wave/overlays/overlay_table.h"

namespace torvex {

class WaveGraph;
class WavePlot;

class ChartCursors : public ChartOverlay {
    Q_OBJECT
public:
    enum class Which { A, B };

    explicit ChartCursors(WavePlot& plot);

    // Switching on places cursors not yet set at a third and two thirds of the shown range.
    void setOn(bool on);

    [[nodiscard]] std::optional<double> a() const { return m_a; }
    [[nodiscard]] std::optional<double> b() const { return m_b; }
    [[nodiscard]] std::optional<double> position(Which which) const {
        return which == Which::A ? m_a : m_b;
    }
    // Rounded to the nearest whole column.
    void place(Which which, double column);
    // Moves a cursor by whole columns (a cursor not yet set starts at the shown range's middle).
    void step(Which which, int columns);

    // The cursor whose line is within a few pixels of `pos` (the nearer one).
    [[nodiscard]] std::optional<Which> lineAt(const QPointF& pos) const;

    // Columns from A to B, and the time between them when a time base is chosen.
    [[nodiscard]] std::optional<double> deltaColumns() const;
    [[nodiscard]] std::optional<double> deltaSeconds() const;

    struct Reading {
        const WaveGraph* graph;
        QString name;
        // The value of the sample nearest A, and that sample's column; nothing
        // where A lies outside the curve's samples (before its first or after
        // its last: a limit dropped them, a clear, a replay started afresh).
        std::optional<double> atA;
        std::optional<std::int32_t> columnA;
        std::optional<double> atB;
        std::optional<std::int32_t> columnB;
    };
    // One per shown curve that holds samples, in curve order. The table says
    // "无样本" where a cursor has no sample, and marks a value read at another
    // column with "@column", as the read-out does.
    [[nodiscard]] std::vector<Reading> readings() const;
    // The table as tab-separated text lines: the A and B lines, the Δ line,
    // the headings and one line per curve; values in full precision, or in
    // six digits as the picture shows them.
    [[nodiscard]] QStringList tableLines(bool full = true) const;
    // Where the table is drawn; empty while off.
    [[nodiscard]] QRect tableRect() const;
    [[nodiscard]] std::vector<QRect> labelRects() const;

    static constexpr int kGrabPixels = 5;

signals:
    // A cursor moved, or the cursors were switched on or off.
    void changed();

protected:
    void paint(QCPPainter* painter) override;

private:
    [[nodiscard]] QString headLine(Which which) const;
    [[nodiscard]] QString cursorValueText(Which which, const std::optional<double>& value,
                                          const std::optional<std::int32_t>& sampleColumn,
                                          bool full) const;
    [[nodiscard]] QString deltaLine() const;
    static constexpr int kHeadRows = 3;
    [[nodiscard]] OverlayTable table() const;
    [[nodiscard]] QFont tableFont() const;
    // The A and B labels at the foot of their lines, clear of `taken`.
    [[nodiscard]] std::vector<QRect> labelBoxes(const QRect& area,
                                                const std::vector<QRect>& taken) const;

    WavePlot& m_plot;
    std::optional<double> m_a;
    std::optional<double> m_b;
    int m_tableSlot = 0;
    int m_labelSlot = 0;
};

} // namespace torvex
