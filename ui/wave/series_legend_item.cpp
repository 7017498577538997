/*
 * Measures and paints one legend entry: a box, ticked while the curve is visible, and the name in
 * the curve's colour. The size hint reserves the room that drawEntry lays out, both using the same
 * box and gap constants. draw either paints directly or goes through a cached picture that is
 * rebuilt when anything affecting its pixels changes.
 */
#include "ui/wave/series_legend_item.h"

#include "ui/wave/wave_graph.h"

namespace torvex {

namespace {

constexpr int kBoxSize = 10;
constexpr int kBoxTextGap = 4;
constexpr int kPictureMargin = 4;
const QColor kBoxBorder(170, 170, 170);
const QColor kCheckMark(230, 230, 230);

} // namespace

SeriesLegendItem::SeriesLegendItem(QCPLegend* legend, WaveGraph* graph)
    : QCPAbstractLegendItem(legend), m_graph(graph) {
    setSelectable(false);
    setMargins(QMargins(2, 0, 2, 0));
}

QSize SeriesLegendItem::minimumOuterSizeHint() const {
    // An empty size means nothing has been measured yet, so the first call always measures.
    if (m_textSize.isEmpty() || m_measuredFont != mFont || m_measuredName != m_graph->name()) {
        m_measuredFont = mFont;
        m_measuredName = m_graph->name();
        m_textSize = QFontMetrics(mFont).size(0, m_measuredName);
    }
    const QSize text = m_textSize;
    return {kBoxSize + kBoxTextGap + text.width() + mMargins.left() + mMargins.right(),
            qMax(kBoxSize, text.height()) + mMargins.top() + mMargins.bottom()};
}

void SeriesLegendItem::draw(QCPPainter* painter) {
    if (!m_keepPicture) {
        drawEntry(painter, mRect);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The key of the cached picture. Whatever else drawEntry comes to depend on must be added
    // here, or a stale picture stays on screen.
    const Look look{mRect.size(),       ratio, m_graph->name(),        m_graph->qColor().rgba(),
                    m_graph->visible(), mFont, painter->antialiasing()};
    if (m_picture.isNull() || !(look == m_pictureLook)) {
        // Drawn where the chart's buffer is still clear, so drawing onto a
        // clear picture and copying it gives the same pixels. The text and
        // the box may reach a little past the entry's cell.
        const QSize margins(2 * kPictureMargin, 2 * kPictureMargin);
        // The pixmap is sized in device pixels: a 100 × 14 entry at ratio 1.5 becomes 108 × 22
        // with its margins, then 162 × 33.
        m_picture = QPixmap((mRect.size() + margins) * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QCPPainter picture(&m_picture);
        picture.setAntialiasing(look.antialiased);
        drawEntry(&picture, QRect(QPoint(kPictureMargin, kPictureMargin), mRect.size()));
        m_pictureLook = look;
    }
    // Whole pixels: the half-pixel shift of antialiased drawing is in the picture.
    painter->save();
    painter->setAntialiasing(false);
    // Moving back by the margin puts the entry, drawn at (4, 4) inside the picture, exactly on its
    // cell.
    painter->drawPixmap(mRect.topLeft() - QPoint(kPictureMargin, kPictureMargin), m_picture);
    painter->restore();
}

void SeriesLegendItem::drawEntry(QCPPainter* painter, const QRect& area) const {
    const QRect box(area.left(), area.center().y() - kBoxSize / 2, kBoxSize, kBoxSize);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(kBoxBorder));
    painter->drawRect(box);
    if (m_graph->visible()) {
        painter->setPen(QPen(kCheckMark, 2));
        const QPointF tick[] = {{box.left() + 2.0, box.center().y() + 0.0},
                                {box.left() + 4.5, box.bottom() - 2.0},
                                {box.right() - 1.5, box.top() + 2.0}};
        painter->drawPolyline(tick, 3);
    }
    painter->setFont(mFont);
    painter->setPen(QPen(m_graph->qColor()));
    // QRect::right() is the last pixel inside, hence the + 1. With the area at 0 … 99 the box ends
    // at 9, and the text starts at 14 and is 86 wide, ending at 99.
    const QRect text(box.right() + 1 + kBoxTextGap, area.top(),
                     area.right() - box.right() - kBoxTextGap, area.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_graph->name());
}

} // namespace torvex
