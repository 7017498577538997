/*
 * Freezes the chart by giving the plot a stop column, and shows a mark that counts what arrives
 * after it. hold() sets m_held first, because the layout's table callback, showArrived() and
 * placeMark() all depend on it. New text goes through showArrived(), which resizes the mark and
 * tells the layout when its size changed; placementChanged is connected to placeMark(), which
 * moves the label to the box the layout gives it.
 */
#include "ui/wave/page/wave_hold.h"

#include <QLabel>

#include <limits>

#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/overlay_layout.h"

namespace torvex {

namespace {} // namespace

WaveHold::WaveHold(WavePlot& plot) : QObject(&plot), m_plot(plot), m_mark(new QLabel(&plot)) {
    m_mark->setObjectName(QStringLiteral("lbl_wavehold"));
    m_mark->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 220, 0); "
                                         "background: rgba(0, 0, 0, 170); "
                                         "border: 1px solid rgb(255, 220, 0); padding: 2px 6px; "
                                         "font-weight: bold; }"));
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->hide();
    // The mark takes the plot's top-right corner first; the tools' tables
    // there stack below it.
    OverlayLayout& layout = plot.overlayLayout();
    m_slot = layout.addTable(OverlayLayout::kHoldMark,
                             [this]() -> std::optional<OverlayLayout::TableRequest> {
                                 if (!m_held)
                                     return std::nullopt;
                                 return {{OverlayCorner::TopRight, m_mark->size()}};
                             });
    connect(&layout, &OverlayLayout::placementChanged, this, &WaveHold::placeMark);
}

void WaveHold::hold(int nextX) {
    if (m_held)
        return;
    m_held = true;
    m_heldAt = nextX;
    // A count is 0 at the start of a hold and so never equals -1: the showArrived() below writes
    // the text even when the last hold also ended at 0.
    m_shownArrived = -1;
    m_shownNotStoredFrom.reset();
    m_plot.setStopX(nextX);
    showArrived(nextX);
    m_mark->show();
    m_plot.overlayLayout().changed();
    emit heldChanged(true);
}

void WaveHold::release() {
    if (!m_held)
        return;
    // Cleared before changed() is called, so the table callback answers nullopt and no place is
    // requested for the mark.
    m_held = false;
    m_mark->hide();
    m_plot.overlayLayout().changed();
    m_plot.setStopX(std::numeric_limits<double>::infinity());
    emit heldChanged(false);
}

void WaveHold::showArrived(int nextX, std::optional<int> notStoredFrom) {
    if (!m_held)
        return;
    // Held at column 500 with nextX at 620, the mark says 120. The same count and column again
    // return early, without touching the label.
    const int arrived = nextX - m_heldAt;
    if (arrived == m_shownArrived && notStoredFrom == m_shownNotStoredFrom)
        return;
    m_shownArrived = arrived;
    m_shownNotStoredFrom = notStoredFrom;
    QString text = QString::fromUtf8("已暂停 · 之后新到 %1 点 · 空格继续").arg(arrived);
    if (notStoredFrom)
        text +=
            QString::fromUtf8("\n暂停期间的存储已满：第 %1 列起的新样本未保存").arg(*notStoredFrom);
    m_mark->setText(text);
    const QSize before = m_mark->size();
    m_mark->adjustSize();
    // A longer count can widen the mark: the tables below it move along.
    if (m_mark->size() != before)
        m_plot.overlayLayout().changed();
    else
        placeMark();
}

void WaveHold::placeMark() {
    if (!m_held)
        return;
    const QRect box = m_plot.overlayLayout().tableOf(m_slot, m_plot.axisRect()->rect());
    if (!box.isNull())
        m_mark->move(box.topLeft());
}

} // namespace torvex
