#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace torvex {

// A boxed numeric read-out with a fixed number of decimals and a unit text.
// Made editable, it is a field the operator types a value into: Enter or
// leaving the field takes a valid number and emits valueChanged; anything
// else puts the previous value back. The value is kept as typed and shown
// rounded to the decimals.
class AnalogOutput : public QWidget {
    Q_OBJECT
public:
    explicit AnalogOutput(QWidget* parent = nullptr);

    [[nodiscard]] double value() const { return m_value; }
    // A value set here is not reported by valueChanged.
    void setValue(double value);

    void setDecimals(int decimals);
    [[nodiscard]] int decimals() const { return m_decimals; }
    void setUnit(const QString& unit);
    [[nodiscard]] QString unit() const { return m_unit; }

    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const { return m_editor != nullptr; }

    // What the read-out shows: the value with its decimals, "." as the
    // separator, then a blank and the unit when there is one.
    [[nodiscard]] QString text() const;
    [[nodiscard]] static QString format(double value, int decimals);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeTypedValue();
    void showValueInEditor();

    double m_value = 0;
    int m_decimals = 0;
    QString m_unit;
    QLineEdit* m_editor = nullptr;
};

} // namespace torvex
