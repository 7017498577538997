#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

namespace torvex {

// A horizontal gauge over 0 … 100 with coloured sections, a pointer, and
// markers at the lowest and highest position shown since it was created
// (or since resetMinMax). A position outside the range is shown at the
// nearest end; the markers start with the first position that is set.
class LinearGauge : public QWidget {
    Q_OBJECT
public:
    struct Section {
        double end;
        QColor color;
    };

    explicit LinearGauge(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    [[nodiscard]] double minimum() const { return m_minimum; }
    [[nodiscard]] double maximum() const { return m_maximum; }
    void setSections(const QList<Section>& sections);

    void setPosition(double position);
    [[nodiscard]] double position() const { return m_position; }

    [[nodiscard]] std::optional<double> lowestReached() const { return m_lowest; }
    [[nodiscard]] std::optional<double> highestReached() const { return m_highest; }
    void resetMinMax();

    [[nodiscard]] QColor colorAt(double position) const;
    [[nodiscard]] QSize sizeHint() const override;
    // Room for the six scale numbers side by side.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_position = 0;
    std::optional<double> m_lowest;
    std::optional<double> m_highest;
    QList<Section> m_sections;
};

} // namespace torvex
