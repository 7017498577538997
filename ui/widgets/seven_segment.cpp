/*
 * Paints a number as slanted seven-segment digits. displayText decides what fits and yields plain
 * text; paintEvent splits that text into a sign, digits and a point position, then drawCell turns
 * each cell's mask into polygons. The painting relies on displayText giving no more than kDigits
 * digits, since the cells are indexed from the right by that count.
 */
#include "ui/widgets/seven_segment.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace torvex {

namespace {

constexpr QColor kLit{0, 255, 0};
constexpr QColor kBackground{128, 128, 0};
constexpr QColor kUnlit{112, 118, 0};

// Segment bits a … g: top, upper right, lower right, bottom, lower left, upper left, middle.
constexpr unsigned char kDigitMasks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                           0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr unsigned char kDashMask = 0x40;

// A character other than a digit or a dash gives an empty mask, which leaves all seven segments
// unlit.
unsigned char maskFor(QChar c) {
    if (c.isDigit())
        return kDigitMasks[c.digitValue()];
    return c == u'-' ? kDashMask : 0;
}

// One segment as a hexagon along the line from `a` to `b`, `thickness` wide.
QPolygonF segmentShape(QPointF a, QPointF b, double thickness) {
    // The direction is divided by its length, so the two end points must differ.
    const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF across(-along.y(), along.x());
    const double h = thickness / 2;
    return QPolygonF({a, a + along * h + across * h, b - along * h + across * h, b,
                      b - along * h - across * h, a + along * h - across * h});
}

void drawCell(QPainter& painter, const QRectF& cell, unsigned char mask, bool point) {
    const double t = qMax(2.0, cell.width() * 0.16);
    const double slant = cell.height() * 0.08; // a slight italic lean
    auto at = [&](double fx, double fy) {
        // The top edge shifts right by the full slant, the middle by half and the bottom not at
        // all, so the upright segments lean while the baseline stays put.
        return QPointF(cell.left() + fx * cell.width() + (1 - fy) * slant,
                       cell.top() + fy * cell.height());
    };
    const double gap = 0.02;
    const QPointF tl = at(0, 0), tr = at(1, 0), ml = at(0, 0.5), mr = at(1, 0.5), bl = at(0, 1),
                  br = at(1, 1);
    // Each end is pulled in by 0.02 * 4, or 8% of the line's length, so that neighbouring segments
    // don't run into each other at the corners.
    auto shrink = [gap](QPointF p, QPointF q) {
        return std::pair(p + (q - p) * gap * 4, q - (q - p) * gap * 4);
    };
    // The order must match the mask bits, because the loop lights line s from bit s.
    const std::pair<QPointF, QPointF> lines[7] = {shrink(tl, tr), shrink(tr, mr), shrink(mr, br),
                                                  shrink(bl, br), shrink(ml, bl), shrink(tl, ml),
                                                  shrink(ml, mr)};
    for (int s = 0; s < 7; ++s) {
        painter.setBrush((mask >> s) & 1 ? kLit : kUnlit);
        painter.drawPolygon(segmentShape(lines[s].first, lines[s].second, t));
    }
    painter.setBrush(point ? kLit : kUnlit);
    const double dotRadius = qMax(1.8, t * 0.7);
    // The dot lies outside the cell, to the right of its lower corner and resting on the baseline;
    // paintEvent leaves space for it between cells.
    const QPointF dot = at(1, 1) + QPointF(t * 0.6 + dotRadius, -dotRadius);
    painter.drawEllipse(dot, dotRadius, dotRadius);
}

} // namespace

SevenSegment::SevenSegment(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills every pixel
}

void SevenSegment::setValue(double value) {
    if (m_value == value)
        return;
    m_value = value;
    update();
}

QString SevenSegment::displayText(double value) {
    if (!std::isfinite(value))
        return QString(kDigits, u'-');
    // Tries two decimals, then one, then none, and takes the first text that fits. The digits are
    // counted after rounding: 999.996 becomes "1000.00", which is six digits, so it is shown as
    // "1000.0". 99999.6 rounds to "100000" and ends as dashes.
    for (int decimals = kDecimals; decimals >= 0; --decimals) {
        const QString digits = QString::number(std::fabs(value), 'f', decimals);
        if (digits.size() - (decimals > 0 ? 1 : 0) > kDigits)
            continue;
        // A small negative value that rounds to zero loses its minus: -0.001 shows "0.00".
        const bool zero = digits == QString::number(0.0, 'f', decimals);
        return value < 0 && !zero ? u'-' + digits : digits;
    }
    return QString(kDigits, u'-');
}

void SevenSegment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    painter.setPen(QPen(kBackground.darker(160), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::NoPen);

    // Split the text into a sign and right-aligned digit cells, each digit
    // remembering whether the decimal point follows it.
    QString shown = text();
    // The five-dash text also starts with a minus but is no negative number; without the second
    // test its first dash would move to the sign cell.
    const bool negative = shown.startsWith(u'-') && shown != QString(kDigits, u'-');
    if (negative)
        shown.remove(0, 1);
    QString digits;
    int pointAfter = -1;
    for (QChar c : shown) {
        if (c == u'.')
            pointAfter = int(digits.size()) - 1;
        else
            digits += c;
    }
    // For "-2.00" the digits are "200" and the point follows index 0. Two cells stay blank, so the
    // 2 lands in cell 3, where 3 - 1 - 2 = 0, and the point lights there.
    const int blank = kDigits - int(digits.size());

    const int cells = kDigits + 1;
    const double margin = height() * 0.14;
    const double pitch = (width() - 2 * margin) / cells;
    // The digit takes 62% of its pitch; the rest is room for the lean and the decimal point.
    const double cellWidth = pitch * 0.62;
    const double cellHeight = height() - 2 * margin;
    for (int cell = 0; cell < cells; ++cell) {
        const QRectF box(margin + cell * pitch + pitch * 0.12, margin, cellWidth, cellHeight);
        if (cell == 0) {
            drawCell(painter, box, negative ? kDashMask : 0, false);
            continue;
        }
        const int digit = cell - 1 - blank;
        const unsigned char mask = digit >= 0 ? maskFor(digits[digit]) : 0;
        drawCell(painter, box, mask, digit >= 0 && digit == pointAfter);
    }
}

} // namespace torvex
