/*
 * Shows a colour as the button's icon and asks for a new one on a click. setColor stores the
 * integer and redraws the swatch together, so the two agree.
 */
#include "ui/wave/page/color_button.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "ui/widgets/tcolor.h"

namespace torvex {

namespace {

constexpr QSize kSwatchSize(18, 12);

QColor askColor(const QColor& current, QWidget* parent) {
    return QColorDialog::getColor(current, parent);
}

} // namespace

ColorButton::ColorButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_picker(askColor) {
    setAutoDefault(false);
    setIconSize(kSwatchSize);
    setColor(0);
    connect(this, &QPushButton::clicked, this, &ColorButton::pickColor);
}

void ColorButton::setColor(int color) {
    m_color = color;
    QPixmap swatch(kSwatchSize);
    swatch.fill(fromTColor(static_cast<quint32>(color)));
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    // An outline covers one pixel more than its rectangle each way, so 17 by 11 frames the 18 by
    // 12 swatch.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
}

void ColorButton::pickColor() {
    const QColor chosen = m_picker(fromTColor(static_cast<quint32>(m_color)), this);
    // A cancelled pick leaves colour and swatch alone.
    if (chosen.isValid())
        setColor(static_cast<int>(toTColor(chosen)));
}

} // namespace torvex
