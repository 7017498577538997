#include "ui/window/status_bar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QSpacerItem>

#include <algorithm>

namespace torvex {

namespace {

struct PanelStart {
    int width;
    const char* text;
};

constexpr PanelStart kPanels[StatusPanels::kPanelCount] = {
    {100, "RX:0"},
    {100, "TX:0"},
    {100, "ER:0"},
    {100, "TEMP:0"},
    {70, QT_TRANSLATE_NOOP("torvex::StatusPanels", "电压:")},
    {150, QT_TRANSLATE_NOOP("torvex::StatusPanels", "串口未打开")},
    {150, QT_TRANSLATE_NOOP("torvex::StatusPanels", "按 F12 显示帮助")},
};

// QStatusBar keeps 3 pixels above its panels and 2 below. The bar is 19
// pixels high at the design font, and a panel asks for 17 of them: a line of
// the Chinese texts' font (a pixel taller than the Latin one) inside its
// frame. So the bar keeps one pixel above and one below.
constexpr int kRoomAbove = 1;
constexpr int kRoomBelow = 1;

} // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(tr(kPanels[i].text), this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFixedWidth(kPanels[i].width);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->installEventFilter(this);
        addWidget(label);
        m_panels[static_cast<std::size_t>(i)] = label;
    }
    tightenRoom();
}

void StatusPanels::tightenRoom() {
    // QStatusBar builds its layout anew whenever the panels' height changes:
    // a column of the room above, the row of panels and the room below.
    auto* column = qobject_cast<QBoxLayout*>(layout());
    if (!column || column->count() < 3)
        return;
    bool changed = false;
    const auto resize = [&](QLayoutItem* item, int height) {
        QSpacerItem* spacer = item ? item->spacerItem() : nullptr;
        if (!spacer || spacer->sizeHint().height() == height)
            return;
        spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        changed = true;
    };
    resize(column->itemAt(0), kRoomAbove);
    resize(column->itemAt(column->count() - 1), kRoomBelow);
    if (changed) {
        column->invalidate();
        column->activate();
    }
}

void StatusPanels::setPanelText(int panel, const QString& text, const QString& detail) {
    if (panel < 0 || panel >= kPanelCount)
        return;
    const auto i = static_cast<std::size_t>(panel);
    // The counters are rewritten every tick, mostly with the text they have.
    if (m_panels[i]->text() == text && m_details[i] == detail)
        return;
    m_panels[i]->setText(text);
    m_details[i] = detail;
}

QString StatusPanels::toolTipFor(int panel) const {
    const QLabel* label = m_panels[static_cast<std::size_t>(panel)];
    const QString& detail = m_details[static_cast<std::size_t>(panel)];
    if (!detail.isEmpty())
        return detail;
    // The room QLabel paints the text in: the fixed width less the frame,
    // the margins and the indent a framed label takes by default.
    const QFontMetrics metrics = label->fontMetrics();
    const int indent = label->indent() >= 0      ? label->indent()
                       : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2
                                                 : 0;
    const int room = label->maximumWidth() - 2 * label->frameWidth() - 2 * label->margin() - indent;
    const bool fits = metrics.horizontalAdvance(label->text()) <= room;
    return fits ? m_hints[static_cast<std::size_t>(panel)] : label->text();
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        for (int panel = 0; panel < kPanelCount; ++panel) {
            QLabel* label = m_panels[static_cast<std::size_t>(panel)];
            if (label == watched)
                label->setToolTip(toolTipFor(panel));
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

// A panel's new text asks the status bar for a new layout, and the status bar
// answers by repainting the whole of itself, every panel, even when nothing
// moved. With the counters changing every tick that repainted all seven
// panels every tick; the panel whose text changed repaints itself anyway.
// So the status bar answers only when something it lays out changed.
bool StatusPanels::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        const LayoutShape shape = layoutShape();
        const bool unchanged = m_laidOutShape == shape;
        m_laidOutShape = shape;
        if (unchanged)
            return QWidget::event(event);
        const bool handled = QStatusBar::event(event);
        tightenRoom();
        return handled;
    }
    return QStatusBar::event(event);
}

StatusPanels::LayoutShape StatusPanels::layoutShape() const {
    LayoutShape shape;
    shape.fontHeight = fontMetrics().height();
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        const QLabel* label = m_panels[i];
        shape.panels[i] = {label->geometry(), label->minimumSizeHint().height(),
                           label->minimumHeight(), label->maximumHeight()};
    }
    return shape;
}

int StatusPanels::neededHeight() const {
    // The panels' row and the room the bar keeps above and below it.
    return minimumSizeHint().height();
}

QString StatusPanels::panelToolTip(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return toolTipFor(panel);
}

QString StatusPanels::panelText(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return m_panels[static_cast<std::size_t>(panel)]->text();
}

QString StatusPanels::initialText(int panel) {
    if (panel < 0 || panel >= kPanelCount)
        return {};
    return tr(kPanels[panel].text);
}

void StatusPanels::setPanelToolTip(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount)
        return;
    m_details[static_cast<std::size_t>(panel)] = text;
}

void StatusPanels::setPanelHint(int panel, const QString& text) {
    if (panel >= 0 && panel < kPanelCount)
        m_hints[static_cast<std::size_t>(panel)] = text;
}

QMenu* StatusPanels::panelMenu(int panel) {
    if (panel < 0 || panel >= kPanelCount)
        return nullptr;
    const auto i = static_cast<std::size_t>(panel);
    if (!m_menus[i]) {
        QLabel* label = m_panels[i];
        m_menus[i] = new QMenu(label);
        m_menus[i]->setObjectName(QStringLiteral("StatusPanelMenu%1").arg(panel));
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QLabel::customContextMenuRequested, this,
                [this, i](const QPoint& at) { m_menus[i]->popup(m_panels[i]->mapToGlobal(at)); });
    }
    return m_menus[i];
}

QLabel* StatusPanels::panelLabel(int panel) const {
    if (panel < 0 || panel >= kPanelCount)
        return nullptr;
    return m_panels[static_cast<std::size_t>(panel)];
}

} // namespace torvex
