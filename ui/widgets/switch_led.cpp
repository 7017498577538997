/*
 * Implements a button that either latches, with an LED showing its state, or acts as a plain push
 * button without one. A click reaches onClicked, which toggles the latching kind through
 * setActive; that stores the state, asks for a repaint and emits changed(). The painting derives
 * shading, LED and caption colour from the state, the pressed flag and the face colour.
 */
#include "ui/widgets/switch_led.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include <algorithm>

#include "ui/widgets/contrast.h"

namespace torvex {

namespace {
constexpr QColor kLedOn{0, 255, 0};
constexpr QColor kLedOff{0, 70, 0};
constexpr int kLedWidth = 18;
constexpr int kLedHeight = 6;
} // namespace

SwitchLed::SwitchLed(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    connect(this, &QAbstractButton::clicked, this, &SwitchLed::onClicked);
}

void SwitchLed::onClicked() {
    // A push button keeps its state on a click; listeners use the clicked() signal of the base
    // class instead.
    if (!m_pushButton)
        setActive(!m_active);
}

void SwitchLed::setActive(bool on) {
    if (m_active == on)
        return;
    // The state is stored before the signal goes out, so a slot that reads it sees the new value.
    setActiveSilently(on);
    emit changed();
}

// Changes the state without emitting changed(), for callers that mirror a state held elsewhere and
// must not set off their own handler.
void SwitchLed::setActiveSilently(bool on) {
    if (m_active == on)
        return;
    m_active = on;
    update();
}

void SwitchLed::setCaption(const QString& caption) {
    setText(caption);
    update();
}

void SwitchLed::setFaceColor(const QColor& color) {
    if (m_faceColor == color)
        return;
    m_faceColor = color;
    update();
}

void SwitchLed::setPushButton(bool push) {
    m_pushButton = push;
    update();
}

QSize SwitchLed::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {qMax(59, textWidth + 14), 46};
}

QSize SwitchLed::minimumSizeHint() const {
    return {30, 30};
}

QFont SwitchLed::fittedCaptionFont(double width) const {
    QFont f = font();
    constexpr double kSmallest = 6.0;
    // Shrinks in half-point steps until the caption fits or the size reaches 6, where it stops
    // even if the text is still too wide. A font sized in pixels reports a point size of -1, so
    // the loop leaves it as it is.
    while (f.pointSizeF() > kSmallest && QFontMetricsF(f).horizontalAdvance(text()) > width)
        f.setPointSizeF(std::max(kSmallest, f.pointSizeF() - 0.5));
    return f;
}

void SwitchLed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A latched or held switch looks pressed in: darker face, light from below.
    const bool sunken = isDown() || (m_active && !m_pushButton);
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    const QColor base = isEnabled() ? m_faceColor : QColor(160, 160, 160);
    // Pressed in no deeper than black text still reads on the design colours.
    const QColor top = sunken ? base.darker(118) : base.lighter(125);
    const QColor bottom = sunken ? base : base.darker(115);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    // The caption sits near the middle of the gradient, so its colour is chosen against the
    // average of both ends. A raised grey face of 200 runs from about 250 down to about 174, and
    // the average is near 212.
    const QColor middle((top.red() + bottom.red()) / 2, (top.green() + bottom.green()) / 2,
                        (top.blue() + bottom.blue()) / 2);
    painter.setPen(QPen(base.darker(190), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(face, 4, 4);

    QRectF captionArea = face.adjusted(2, 2, -2, -2);
    if (!m_pushButton) {
        const QRectF led(face.center().x() - kLedWidth / 2.0, face.bottom() - kLedHeight - 6,
                         kLedWidth, kLedHeight);
        painter.setPen(QPen(QColor(20, 20, 20), 1));
        QLinearGradient glow(led.topLeft(), led.bottomLeft());
        const QColor lit = m_active ? kLedOn : kLedOff;
        glow.setColorAt(0, lit.lighter(m_active ? 160 : 130));
        glow.setColorAt(1, lit);
        painter.setBrush(glow);
        painter.drawRoundedRect(led, 2, 2);
        // Keeps the caption clear of the LED. At a height of 46 the LED's top is at 32.5, so the
        // text is centred between 3.5 and 31.5; a push button has the full face for it.
        captionArea.setBottom(led.top() - 1);
    }

    // The caption's colour stands out from the face in the middle of its
    // shading; it stays on one line above the LED, drawn smaller if the
    // switch is too narrow for the font.
    painter.setPen(isEnabled() ? readableTextOn(middle) : QColor(90, 90, 90));
    painter.setFont(fittedCaptionFont(captionArea.width()));
    // The caption moves one pixel down and right with a sunken face, so it seems to be pressed in
    // too.
    const QPointF nudge = sunken ? QPointF(1, 1) : QPointF(0, 0);
    painter.drawText(captionArea.translated(nudge), Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), 3, 3);
    }
}

} // namespace torvex
