/*
 * Collects coloured text rows, measures them and paints them as one box. Size and drawing both
 * derive the column widths from the rows on each call, so rows can be added until the table is
 * measured, but the same font and rows must serve both or the text will not fit the reserved
 * place.
 */
#include "ui/wave/overlays/overlay_table.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace torvex {

QFont OverlayTable::fontFor(const QFont& chartFont) {
    QFont font = chartFont;
    font.setBold(true);
    return font;
}

void OverlayTable::addLine(const QString& text, const QColor& color) {
    // Stored as a single cell; size() and draw() rely on a spanning row having one.
    m_rows.push_back({{text}, color, true});
}

void OverlayTable::addRow(const QStringList& cells, const QColor& color) {
    m_rows.push_back({cells, color, false});
}

std::vector<int> OverlayTable::columnWidths(const QFontMetrics& metrics) const {
    std::vector<int> widths;
    for (const Row& row : m_rows) {
        // A long title must not widen the first column.
        if (row.spans)
            continue;
        // Rows may differ in length: the list grows to the longest one, and new columns start at
        // 0.
        widths.resize(std::max(widths.size(), static_cast<std::size_t>(row.cells.size())), 0);
        for (int i = 0; i < row.cells.size(); ++i)
            widths[std::size_t(i)] =
                std::max(widths[std::size_t(i)], metrics.horizontalAdvance(row.cells[i]));
    }
    return widths;
}

QSize OverlayTable::size(const QFont& font) const {
    // The default QSize counts as empty, so stackTables gives such a table no place.
    if (m_rows.empty())
        return {};
    const QFontMetrics metrics(font);
    int width = 0;
    for (const int w : columnWidths(metrics))
        width += w + kColumnGap;
    // The loop added a gap after the last column too. Columns of 40 and 30 give 90 - 10 = 80, or
    // 88 with the padding; with no columns the result would be negative, hence the 0.
    width = std::max(width - kColumnGap, 0);
    for (const Row& row : m_rows) {
        if (row.spans)
            width = std::max(width, metrics.horizontalAdvance(row.cells.front()));
    }
    return {width + 2 * kPadding, metrics.height() * rowCount() + 2 * kPadding};
}

void OverlayTable::draw(QPainter& painter, const QFont& font, const QPoint& topLeft) const {
    if (m_rows.empty())
        return;
    const QFontMetrics metrics(font);
    const QRect box(topLeft, size(font));
    painter.setFont(font);
    painter.setPen(QPen(kBoxBorder));
    painter.setBrush(kBoxFill);
    painter.drawRect(box);

    const std::vector<int> widths = columnWidths(metrics);
    const int lineHeight = metrics.height();
    int y = box.top() + kPadding;
    for (const Row& row : m_rows) {
        painter.setPen(row.color);
        int x = box.left() + kPadding;
        if (row.spans) {
            painter.drawText(QRect(x, y, box.width() - 2 * kPadding, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, row.cells.front());
        } else {
            for (int i = 0; i < row.cells.size(); ++i) {
                // Widths are shared by all rows, so a short cell still moves x on by the full
                // column.
                const int w = widths[std::size_t(i)];
                painter.drawText(QRect(x, y, w, lineHeight),
                                 (i > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                 row.cells[i]);
                x += w + kColumnGap;
            }
        }
        y += lineHeight;
    }
}

} // namespace torvex
