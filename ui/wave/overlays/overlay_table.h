#pragma once
// The boxed table every wave tool draws over the plot (cursors, statistics,
// step response, read-out): lines that span the box (a title, a range) and
// rows of cells in columns as wide as their widest text, names on the left
// and numbers on the right, each row in its own colour, on one dark box with
// one border and one padding. Measured and drawn with the same font, so the
// size the layout places is the size drawn.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>

#include <vector>

class QPainter;

namespace torvex {

class OverlayTable {
public:
    // The look all the tables share.
    static inline const QColor kBoxFill{20, 20, 20, 215};
    static inline const QColor kBoxBorder{150, 150, 150};
    static inline const QColor kHeadText{255, 128, 0};
    static constexpr int kPadding = 4;
    static constexpr int kColumnGap = 10;

    // The tables' font: the chart's, bold.
    [[nodiscard]] static QFont fontFor(const QFont& chartFont);

    // One line across the whole box.
    void addLine(const QString& text, const QColor& color);
    // One row of cells; its columns line up with the other rows'.
    void addRow(const QStringList& cells, const QColor& color);

    [[nodiscard]] bool empty() const { return m_rows.empty(); }
    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] QSize size(const QFont& font) const;
    // Draws the box with its top-left corner at `topLeft`.
    void draw(QPainter& painter, const QFont& font, const QPoint& topLeft) const;

private:
    struct Row {
        QStringList cells; // a line is one cell that spans
        QColor color;
        bool spans = false;
    };
    [[nodiscard]] std::vector<int> columnWidths(const QFontMetrics& metrics) const;

    std::vector<Row> m_rows;
};

} // namespace torvex
