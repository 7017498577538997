#include "ui/wave/page/wave_hold.h"

#include <QLabel>

#include <limits>

#include "ui/wave/chart/wave_plot.h"

namespace torvex {

namespace {

constexpr int kMarkMargin = 6;

} // namespace

WaveHold::WaveHold(WavePlot& plot) : QObject(&plot), m_plot(plot), m_mark(new QLabel(&plot)) {
    m_mark->setObjectName(QStringLiteral("lbl_wavehold"));
    m_mark->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 220, 0); "
                                         "background: rgba(0, 0, 0, 170); "
                                         "border: 1px solid rgb(255, 220, 0); padding: 2px 6px; "
                                         "font-weight: bold; }"));
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->hide();
}

void WaveHold::hold(int nextX) {
    if (m_held)
        return;
    m_held = true;
    m_heldAt = nextX;
    m_shownArrived = -1;
    m_shownNotStoredFrom.reset();
    m_plot.setStopX(nextX);
    showArrived(nextX);
    m_mark->show();
    emit heldChanged(true);
}

void WaveHold::release() {
    if (!m_held)
        return;
    m_held = false;
    m_mark->hide();
    m_plot.setStopX(std::numeric_limits<double>::infinity());
    emit heldChanged(false);
}

void WaveHold::showArrived(int nextX, std::optional<int> notStoredFrom) {
    if (!m_held)
        return;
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
    placeMark();
}

void WaveHold::placeMark() {
    m_mark->adjustSize();
    const QRect area = m_plot.axisRect()->rect();
    m_mark->move(area.right() - m_mark->width() - kMarkMargin, area.top() + kMarkMargin);
}

} // namespace torvex
