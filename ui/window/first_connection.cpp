/*
 * Chooses at most one notice for the state of a tick and shows it as a banner along the bottom of
 * the pages. update() first settles the spotter and whether more bytes need looking at, then picks
 * the text. place() remembers the area, which lets update() lay the banner out again when a new
 * text needs another height.
 */
#include "ui/window/first_connection.h"

#include "ui/widgets/contrast.h"

namespace torvex {

namespace {

const QColor kBannerColor(255, 236, 150); // a pale yellow, like a note

} // namespace

FirstConnectionNotices::FirstConnectionNotices(QWidget* parent) : QLabel(parent) {
    setObjectName("firstConnectionNotice");
    setWordWrap(true);
    setMargin(4);
    // A label is transparent by default; without its own background the page below would show
    // through the text.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kBannerColor);
    colors.setColor(QPalette::WindowText, readableTextOn(kBannerColor));
    setPalette(colors);
    setFrameShape(QFrame::Box);
    hide();
}

QString FirstConnectionNotices::framesText() {
    return tr("收到了飞控的数据帧，但“高级收码”没有打开：打开控制栏的“高级收码”，"
              "飞控状态页、遥控通道和自定义帧的通道才会更新。");
}

QString FirstConnectionNotices::curvesText() {
    return tr("波形已打开，但没有勾选任何曲线：在图例中勾选要画的曲线"
              "（图例不在时双击波形区显示它）。");
}

void FirstConnectionNotices::update(const State& state) {
    // A closed port or a running decoder discards the count, so the next time the notice could
    // apply, frames must be spotted afresh.
    if (state.advancedReceive || !state.portOpen)
        m_spotter.reset();
    m_looking = state.portOpen && !state.advancedReceive && !m_spotter.spotted();
    QString shown;
    // The frames notice comes first; the curves notice appears only when that one does not hold.
    if (state.portOpen && !state.advancedReceive && m_spotter.spotted())
        shown = framesText();
    else if (state.portOpen && state.waveOn && state.wavePageShown && !state.anyCurveTicked)
        shown = curvesText();
    if (shown.isEmpty()) {
        if (isVisible())
            hide();
        return;
    }
    if (text() != shown) {
        setText(shown);
        place(m_area);
    }
    if (!isVisible()) {
        show();
        raise();
    }
}

void FirstConnectionNotices::place(const QRect& pagesArea) {
    m_area = pagesArea;
    const int height = heightForWidth(pagesArea.width());
    // bottom() is the last row inside the rectangle, hence + 1. For rows 0 to 499 and a height of
    // 40 the banner starts at 460 and ends on row 499.
    setGeometry(pagesArea.left(), pagesArea.bottom() + 1 - height, pagesArea.width(), height);
}

} // namespace torvex
