#include "ui/window/side_tabs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace torvex {

namespace {

// A tab whose caption reads top to bottom, one character under the other.
class SideTab : public QAbstractButton {
public:
    SideTab(const QString& caption, const QColor* activeColor, bool rotated, QWidget* parent)
        : QAbstractButton(parent), m_activeColor(activeColor), m_rotated(rotated) {
        setText(caption);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        if (rotated) {
            QFont small = font();
            small.setPointSize(7);
            setFont(small);
        }
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override {
        const QString shown = text().trimmed();
        if (m_rotated)
            return {SideTabs::kTabWidth, fontMetrics().horizontalAdvance(shown) + 6};
        return {SideTabs::kTabWidth, fontMetrics().height() * int(shown.size()) + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(QColor(150, 150, 150));
        p.setBrush(isChecked() ? *m_activeColor : palette().button().color());
        p.drawRoundedRect(r, 3, 3);
        QFont f = font();
        f.setBold(isChecked());
        p.setFont(f);
        p.setPen(palette().buttonText().color());
        const QString shown = text().trimmed();
        if (m_rotated) {
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(-90);
            p.drawText(QRect(-height() / 2, -width() / 2, height(), width()), Qt::AlignCenter,
                       shown);
            return;
        }
        const int line = fontMetrics().height();
        int y = (height() - line * int(shown.size())) / 2;
        for (const QChar c : shown) {
            p.drawText(QRect(0, y, width(), line), Qt::AlignCenter, QString(c));
            y += line;
        }
    }

private:
    const QColor* m_activeColor;
    bool m_rotated;
};

} // namespace

SideTabs::SideTabs(QWidget* parent)
    : QWidget(parent), m_tabColumn(new QVBoxLayout), m_tabs(new QButtonGroup(this)),
      m_stack(new QStackedWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabColumn->setContentsMargins(0, 2, 0, 2);
    m_tabColumn->setSpacing(2);
    m_tabColumn->addStretch();
    layout->addLayout(m_tabColumn);
    layout->addWidget(m_stack, 1);
    m_tabs->setExclusive(true);
    connect(m_tabs, &QButtonGroup::idClicked, this, &SideTabs::setActivePageIndex);
}

int SideTabs::addPage(QWidget* page, const QString& caption) {
    const int index = m_stack->addWidget(page);
    auto* tab = new SideTab(caption, &m_activeColor, m_rotated, this);
    tab->setSizePolicy(QSizePolicy::Fixed, m_rotated ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    tab->setToolTip(caption.trimmed());
    m_tabs->addButton(tab, index);
    m_tabColumn->insertWidget(m_tabColumn->count() - 1, tab);
    if (index == 0)
        tab->setChecked(true);
    return index;
}

void SideTabs::setActivePageIndex(int index) {
    if (index < 0 || index >= count())
        return;
    if (QAbstractButton* tab = m_tabs->button(index))
        tab->setChecked(true);
    if (index == m_stack->currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    emit activePageChanged(index);
}

void SideTabs::setActiveTabColor(const QColor& color) {
    m_activeColor = color;
    update();
}

} // namespace torvex
