#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace torvex {

// The unchanging part of an instrument (bezel, scale, labels), drawn once
// into a pixmap and redrawn only when the widget's size or looks change, so
// a value update repaints just the moving parts.
class CachedFace {
public:
    void invalidate() { m_pixmap = QPixmap(); }

    template <typename Draw> void paint(QPainter& painter, const QWidget& widget, Draw draw) {
        const qreal ratio = widget.devicePixelRatioF();
        const QSize pixels = widget.size() * ratio;
        if (m_pixmap.size() != pixels || m_pixmap.devicePixelRatio() != ratio) {
            m_pixmap = QPixmap(pixels);
            m_pixmap.setDevicePixelRatio(ratio);
            m_pixmap.fill(Qt::transparent);
            QPainter face(&m_pixmap);
            face.setRenderHint(QPainter::Antialiasing);
            face.setFont(widget.font());
            draw(face);
        }
        painter.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace torvex
