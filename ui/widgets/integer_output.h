/*
 * Declares a read-out whose state is a single int: the setter replaces it, and both the text and
 * the painting are derived from it.
 */
#pragma once

#include <QColor>
#include <QWidget>

namespace torvex {

// A boxed integer read-out, right aligned.
class IntegerOutput : public QWidget {
    Q_OBJECT
public:
    explicit IntegerOutput(QWidget* parent = nullptr);

    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);
    [[nodiscard]] QString text() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};

} // namespace torvex
