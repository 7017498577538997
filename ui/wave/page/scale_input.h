#pragma once
// A scale-factor box that shows two decimals but does not lose the digits
// behind them: a factor of 0.125 or 0.001 read from the settings comes back
// unchanged from a dialog in which the user did not touch it.

#include <QDoubleSpinBox>

namespace torvex {

class ScaleInput : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit ScaleInput(QWidget* parent = nullptr);

    void setExactValue(double value);
    // The value set, or the one the user typed or stepped to since.
    [[nodiscard]] double exactValue() const { return m_edited ? value() : m_exact; }

private:
    double m_exact = 1.0;
    bool m_edited = false;
    bool m_setting = false;
};

} // namespace torvex
