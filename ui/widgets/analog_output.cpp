/*
 * Shows a number as right-aligned text in a box, painted directly or, when editable, held by a
 * child line edit. One stored value feeds both: it is rounded to the decimals, the unit is added,
 * and the setters refresh the editor and schedule a repaint. Typed text comes back through
 * takeTypedValue, the one place that emits valueChanged.
 */
#include "ui/widgets/analog_output.h"

#include "ui/widgets/readout_frame.h"

#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace torvex {

AnalogOutput::AnalogOutput(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills every pixel
}

// With 2 decimals, -0.004 prints as -0.00; the part after the sign equals a printed zero, so the
// result is 0.00.
QString AnalogOutput::format(double value, int decimals) {
    QString digits = QString::number(value, 'f', decimals);
    // A value that rounds to zero shows no sign.
    if (digits.startsWith(u'-') && digits.mid(1) == QString::number(0.0, 'f', decimals))
        digits.remove(0, 1);
    return digits;
}

QString AnalogOutput::text() const {
    const QString digits = format(m_value, m_decimals);
    return m_unit.isEmpty() ? digits : digits + u' ' + m_unit;
}

void AnalogOutput::setValue(double value) {
    if (m_value == value)
        return;
    m_value = value;
    // While the field has the focus the new value is stored but the text is left alone, so an
    // update does not overwrite a half-typed entry.
    if (m_editor && !m_editor->hasFocus())
        showValueInEditor();
    update();
}

void AnalogOutput::setDecimals(int decimals) {
    m_decimals = qBound(0, decimals, 15);
    if (m_editor)
        showValueInEditor();
    update();
}

void AnalogOutput::setUnit(const QString& unit) {
    m_unit = unit;
    if (m_editor)
        showValueInEditor();
    updateGeometry();
    update();
}

void AnalogOutput::setEditable(bool editable) {
    if (editable == isEditable())
        return;
    if (!editable) {
        delete m_editor;
        m_editor = nullptr;
        setFocusProxy(nullptr);
        update();
        return;
    }
    m_editor = new QLineEdit(this);
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // resizeEvent only follows later size changes, so the first geometry is set here. The inset
    // leaves the painted edge of the box uncovered.
    m_editor->setGeometry(rect().adjusted(2, 2, -2, -2));
    setFocusProxy(m_editor);
    connect(m_editor, &QLineEdit::editingFinished, this, &AnalogOutput::takeTypedValue);
    showValueInEditor();
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    m_editor->show();
}

void AnalogOutput::showValueInEditor() {
    m_editor->setText(text());
}

void AnalogOutput::takeTypedValue() {
    QString typed = m_editor->text().trimmed();
    // With the unit V, "12,5 V" loses the unit, then the blank, and its comma becomes a point,
    // which gives 12.5.
    if (!m_unit.isEmpty() && typed.endsWith(m_unit))
        typed.chop(m_unit.size());
    typed = typed.trimmed();
    typed.replace(u',', u'.');
    bool ok = false;
    const double entered = typed.toDouble(&ok); // C locale: "." is the separator
    // The value is stored and the field rewritten before the signal goes out, so a slot that reads
    // value() or text() gets the new one.
    if (ok && std::isfinite(entered) && entered != m_value) {
        m_value = entered;
        showValueInEditor();
        emit valueChanged(m_value);
        return;
    }
    showValueInEditor();
}

QSize AnalogOutput::sizeHint() const {
    // Measured from a fixed five-digit number, so the hint does not shift as the value changes.
    const QString widest = QString(u'-') + format(-88888.0, m_decimals) +
                           (m_unit.isEmpty() ? QString() : u' ' + m_unit);
    return {fontMetrics().horizontalAdvance(widest) + 8, fontMetrics().height() + 6};
}

QSize AnalogOutput::minimumSizeHint() const {
    // The text is drawn inside a border of 3 and 4 pixels.
    return {fontMetrics().horizontalAdvance(text()) + 8, fontMetrics().height() + 4};
}

void AnalogOutput::resizeEvent(QResizeEvent*) {
    if (m_editor)
        m_editor->setGeometry(rect().adjusted(2, 2, -2, -2));
}

void AnalogOutput::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawReadoutBox(painter, rect(), Qt::white);
    if (m_editor)
        return;
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect()).adjusted(3, 1, -4, -1), Qt::AlignRight | Qt::AlignVCenter,
                     text());
}

} // namespace torvex
