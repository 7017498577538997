#include "ui/wave/chart/series_legend_item.h"

#include "ui/wave/chart/wave_graph.h"
#include "ui/widgets/contrast.h"

namespace torvex {

namespace {

constexpr int kBoxSize = 10;
constexpr int kBoxTextGap = 4;
constexpr int kPictureMargin = 4;
constexpr int kNameRoom = 2; // backdrop beyond each end of the name
const QColor kBoxBorder(170, 170, 170);
const QColor kCheckMark(230, 230, 230);

} // namespace

SeriesLegendItem::SeriesLegendItem(QCPLegend* legend, WaveGraph* graph,
                                   const QColor& chartBackground)
    : QCPAbstractLegendItem(legend), m_graph(graph), m_chartBackground(chartBackground) {
    setSelectable(false);
    setMargins(QMargins(2, 0, 2, 0));
}

QSize SeriesLegendItem::minimumOuterSizeHint() const {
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
    const Look look{mRect.size(),       ratio, m_graph->name(),        m_graph->qColor().rgba(),
                    m_graph->visible(), mFont, painter->antialiasing()};
    if (m_picture.isNull() || !(look == m_pictureLook)) {
        // Drawn where the chart's buffer is still clear, so drawing onto a
        // clear picture and copying it gives the same pixels. The text and
        // the box may reach a little past the entry's cell.
        const QSize margins(2 * kPictureMargin, 2 * kPictureMargin);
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
    // The backdrop is opaque and on whole pixels: drawn afresh, into the
    // kept picture or onto the chart's background buffer, it is the same.
    const QColor color = m_graph->qColor();
    const QRect name = nameRectIn(area);
    if (const QColor backdrop = backdropFor(color, m_chartBackground); backdrop.isValid()) {
        const bool antialiased = painter->antialiasing();
        painter->setAntialiasing(false);
        painter->fillRect(name, backdrop);
        painter->setAntialiasing(antialiased);
    }
    painter->setFont(mFont);
    painter->setPen(QPen(color));
    painter->drawText(textRectIn(area), Qt::AlignLeft | Qt::AlignVCenter, m_graph->name());
}

QRect SeriesLegendItem::textRectIn(const QRect& area) const {
    const int left = area.left() + kBoxSize + kBoxTextGap;
    return QRect(left, area.top(), area.right() - left + 1, area.height());
}

// The name's line with a little room at its ends, one pixel short of the
// entry's height at top and bottom: the legend's rows overlap slightly.
QRect SeriesLegendItem::nameRectIn(const QRect& area) const {
    const QRect written = QFontMetrics(mFont).boundingRect(
        textRectIn(area), Qt::AlignLeft | Qt::AlignVCenter, m_graph->name());
    return QRect(written.left() - kNameRoom, area.top() + 1, written.width() + 2 * kNameRoom,
                 area.height() - 2);
}

} // namespace torvex
