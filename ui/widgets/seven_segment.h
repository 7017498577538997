#pragma once

#include <QString>
#include <QWidget>

namespace torvex {

// A seven-segment read-out: a sign cell and five digit cells, lime segments
// on olive. The value is shown with two decimals; a value that needs more
// than five digits that way gives up decimals (3276.8, 12346), and one
// whose whole part needs more than five digits shows five dashes.
class SevenSegment : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDigits = 5;
    static constexpr int kDecimals = 2;

    explicit SevenSegment(QWidget* parent = nullptr);

    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }

    // What the cells show, without leading blanks: "-2.00", "180.00", "-----".
    [[nodiscard]] static QString displayText(double value);
    [[nodiscard]] QString text() const { return displayText(m_value); }

    [[nodiscard]] QSize sizeHint() const override { return {120, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0;
};

} // namespace torvex
