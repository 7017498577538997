#include "ui/wave/chart/background_paint_buffer.h"

namespace torvex {

BackgroundPaintBuffer::BackgroundPaintBuffer(const QSize& size, double devicePixelRatio)
    : QCPPaintBufferPixmap(size, devicePixelRatio) {}

void BackgroundPaintBuffer::clear(const QColor& color) {
    m_opaque = m_background.isValid() && m_background.alpha() == 255;
    mBuffer.fill(m_opaque ? m_background : color);
}

void BackgroundPaintBuffer::draw(QCPPainter* painter) const {
    if (!m_opaque || !painter || !painter->isActive()) {
        QCPPaintBufferPixmap::draw(painter);
        return;
    }
    // Every pixel is opaque: copied, not blended over what is there.
    const QPainter::CompositionMode mode = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    QCPPaintBufferPixmap::draw(painter);
    painter->setCompositionMode(mode);
}

void BackgroundPaintBuffer::reallocateBuffer() {
    QCPPaintBufferPixmap::reallocateBuffer();
    m_opaque = false; // a new buffer holds nothing yet
}

} // namespace torvex
