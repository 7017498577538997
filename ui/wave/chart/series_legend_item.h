#pragma once
// A legend entry of the wave chart: a check box that says whether the curve
// is shown, and the curve's name in its own colour. No colour symbol. A name
// whose colour hardly stands out from the chart (a dark blue on the dark
// background) gets a plain grey backdrop it can be read on.

#include <qcustomplot.h>

namespace torvex {

class WaveGraph;

class SeriesLegendItem : public QCPAbstractLegendItem {
    Q_OBJECT
public:
    // `chartBackground`: what the legend is drawn on.
    SeriesLegendItem(QCPLegend* legend, WaveGraph* graph, const QColor& chartBackground);

    [[nodiscard]] WaveGraph* graph() const { return m_graph; }
    // Where the name is written, in the chart's pixels (its backdrop, if any, covers it).
    [[nodiscard]] QRect nameRect() const { return nameRectIn(mRect); }
    // The room the name is drawn in, right of the check box; what does not
    // fit is cut off.
    [[nodiscard]] QRect textRect() const { return textRectIn(mRect); }
    [[nodiscard]] QSize minimumOuterSizeHint() const override;

    // Off: every replot draws the entry afresh (the picture kept between
    // replots must look exactly like that).
    void setPictureKept(bool on) { m_keepPicture = on; }

protected:
    void draw(QCPPainter* painter) override;

private:
    void drawEntry(QCPPainter* painter, const QRect& area) const;
    [[nodiscard]] QRect nameRectIn(const QRect& area) const;
    [[nodiscard]] QRect textRectIn(const QRect& area) const;

    WaveGraph* m_graph;
    QColor m_chartBackground;
    // The entry changes only with its curve's name, colour or visibility, but
    // the chart draws it at every replot: its text is drawn once into a
    // picture that the replots copy.
    struct Look {
        QSize size;
        qreal pixelRatio = 0;
        QString name;
        QRgb color = 0;
        bool shown = false;
        QFont font;
        bool antialiased = false;
        bool operator==(const Look&) const = default;
    };
    bool m_keepPicture = true;
    Look m_pictureLook;
    QPixmap m_picture;
    // The chart asks for the size at every replot; measuring the text is
    // the costly part, and it changes only with the font or the name.
    mutable QFont m_measuredFont;
    mutable QString m_measuredName;
    mutable QSize m_textSize;
};

} // namespace torvex
