/*
 * Replaces the immediate repaint on a range, value or step change with a queued comparison.
 * paintEvent records the look it draws, and repaintIfChanged later asks for an update if the
 * current look differs from that record.
 */
#include "ui/widgets/steady_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace torvex {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

SteadyScrollBar::Look SteadyScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    const bool rangeOrValue =
        change == SliderRangeChange || change == SliderValueChange || change == SliderStepsChange;
    // Before the first paint there is no recorded look to compare with, so the base class handles
    // the change.
    if (!rangeOrValue || !m_hasPainted) {
        QScrollBar::sliderChange(change);
        return;
    }
    // One queued check serves a whole run of changes, as it reads the state when it runs.
    if (m_checkWaiting)
        return;
    m_checkWaiting = true;
    QMetaObject::invokeMethod(this, &SteadyScrollBar::repaintIfChanged, Qt::QueuedConnection);
}

void SteadyScrollBar::repaintIfChanged() {
    m_checkWaiting = false;
    if (look() != m_painted)
        update();
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    m_painted = look();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}

} // namespace torvex
