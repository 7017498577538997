#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace torvex {

// A column (or row) of LED segments lit from the low end up to the position.
// Each segment takes the colour of the section it lies in. A position
// outside the range is shown at the nearest end.
class LedBar : public QWidget {
    Q_OBJECT
public:
    struct Section {
        double end; // the section runs from the previous section's end to here
        QColor color;
    };

    explicit LedBar(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    [[nodiscard]] double minimum() const { return m_minimum; }
    [[nodiscard]] double maximum() const { return m_maximum; }

    // Sections in rising order; the last one reaches the maximum.
    void setSections(const QList<Section>& sections);
    void setSegmentCount(int count);
    [[nodiscard]] int segmentCount() const { return m_segmentCount; }
    void setOrientation(Qt::Orientation orientation);

    void setPosition(double position);
    [[nodiscard]] double position() const { return m_position; }

    [[nodiscard]] int litSegments() const;
    [[nodiscard]] QColor segmentColor(int segment) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_minimum = 900;
    double m_maximum = 2100;
    double m_position = 1500;
    int m_segmentCount = 24;
    Qt::Orientation m_orientation = Qt::Vertical;
    QList<Section> m_sections;
};

} // namespace torvex
