/*
 * Turns the bytes held back at each tick into one hint per run, rewritten every tick until the run
 * is over and its least time has passed.
 */
#include "ui/window/receive_backlog_notice.h"

#include "ui/window/status_bar.h"

namespace torvex {

void ReceiveBacklogNotice::afterTick(std::uint64_t heldBack) {
    if (heldBack > 0 && !m_inRun) {
        m_inRun = true;
        m_ticksLeft = kLeastTicks;
        m_waiting = heldBack;
        ++m_timesSaid;
    } else if (heldBack == 0) {
        m_inRun = false;
    }
    if (showing())
        show(m_waiting);
    // Counted down after showing, so a run of one tick is still shown on 125 ticks.
    if (m_ticksLeft > 0)
        --m_ticksLeft;
}

void ReceiveBacklogNotice::show(std::uint64_t waiting) {
    // Decimal megabytes: 2500000 bytes read "2.5".
    const QString megabytes = QString::number(static_cast<double>(waiting) / 1e6, 'f', 1);
    m_panels.setPanelText(StatusPanels::kHint, tr("接收跟不上：%1 MB 待处理").arg(megabytes),
                          tr("收到的数据比本机处理得快：%1 MB 在等待处理。程序已停止从线路取数，"
                             "线路让发送方等待（写入被拒绝或设备被节流），不丢弃已收到的数据。")
                              .arg(megabytes));
}

} // namespace torvex
