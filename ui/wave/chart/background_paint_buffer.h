#pragma once
// The chart's bottom paint buffer. The chart library clears its paint buffers
// to transparent and, at every repaint of the window, fills the chart with its
// background and blends the buffers over it. This buffer, under every layer,
// is cleared to the background instead, so a repaint copies it as it is. The
// picture is the same: what the layers draw lands on the background at once
// instead of on transparent pixels laid over the background later. (Text is
// where the two could part, its edges blended in one step or in two; the
// chart's text comes as pictures drawn on transparent pixels, the axes' and
// the legend's, or lands on opaque pixels, the data labels on their boxes.)

#include <qcustomplot.h>

namespace torvex {

class BackgroundPaintBuffer : public QCPPaintBufferPixmap {
public:
    BackgroundPaintBuffer(const QSize& size, double devicePixelRatio);

    // What a clear fills with: an opaque colour, or an invalid one to clear
    // to what the chart library asks for, as any other buffer.
    void setBackground(const QColor& color) { m_background = color; }
    // Holds the background and what was drawn over it, in every pixel.
    [[nodiscard]] bool opaque() const { return m_opaque; }

    void clear(const QColor& color) override;
    void draw(QCPPainter* painter) const override;

protected:
    void reallocateBuffer() override;

private:
    QColor m_background;
    bool m_opaque = false;
};

} // namespace torvex
