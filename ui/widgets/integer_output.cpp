/*
 * Shows one integer in the shared read-out box: setValue stores it and schedules a repaint, and
 * paintEvent converts it to text again each time.
 */
#include "ui/widgets/integer_output.h"

#include "ui/widgets/readout_frame.h"

#include <QPainter>

namespace torvex {

IntegerOutput::IntegerOutput(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills every pixel
}

void IntegerOutput::setValue(int value) {
    // An unchanged value returns before update(), so a caller may set it on every tick without
    // causing repaints.
    if (m_value == value)
        return;
    m_value = value;
    update();
}

QString IntegerOutput::text() const {
    return QString::number(m_value);
}

QSize IntegerOutput::sizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("-000000")) + 8,
            fontMetrics().height() + 6};
}

QSize IntegerOutput::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 6,
            fontMetrics().height() + 4};
}

void IntegerOutput::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawReadoutBox(painter, rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect()).adjusted(3, 1, -4, -1), Qt::AlignRight | Qt::AlignVCenter,
                     text());
}

} // namespace torvex
