#include "ui/window/side_tabs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/contrast.h"

namespace torvex {

namespace {

// A tab whose caption reads top to bottom, one character under the other.
class SideTab : public QAbstractButton {
public:
    // Stacked characters read well only for Chinese: a caption in letters
    // (the English window's) is always turned.
    SideTab(const QString& caption, const QColor* activeColor, bool rotated, QWidget* parent)
        : QAbstractButton(parent), m_activeColor(activeColor),
          m_rotated(rotated || !std::any_of(caption.begin(), caption.end(),
                                            [](QChar c) { return c.unicode() >= 0x2E80; })) {
        setText(caption);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    // As wide as the strip unless the font needs more.
    QSize sizeHint() const override {
        const QString shown = text().trimmed();
        const QFontMetrics metrics(captionFont());
        if (m_rotated)
            return {std::max(SideTabs::kTabWidth, metrics.height() + 2),
                    metrics.horizontalAdvance(shown) + 6};
        int widest = 0;
        for (const QChar c : shown)
            widest = std::max(widest, metrics.horizontalAdvance(c));
        return {std::max(SideTabs::kTabWidth, widest + 6),
                metrics.height() * int(shown.size()) + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        const QColor fill = isChecked() ? *m_activeColor : palette().button().color();
        p.setPen(QColor(150, 150, 150));
        p.setBrush(fill);
        p.drawRoundedRect(r, 3, 3);
        p.setFont(captionFont());
        p.setPen(readableTextOn(fill));
        const QString shown = text().trimmed();
        if (m_rotated) {
            drawRotatedCaption(p, shown);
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
    // The widget's own font, bold on the active tab; a rotated caption is
    // never bold: in a narrow strip its strokes run together.
    QFont captionFont() const {
        QFont f = font();
        f.setBold(isChecked() && !m_rotated);
        return f;
    }

    // A rotated caption runs along the tab's height, which the strip shares
    // among its tabs: with a large font it is drawn smaller until its letters
    // fit inside the border, but not below 10 pixels for Chinese characters,
    // which turn into blobs there, nor below 8 for Latin capitals. Always a
    // whole number of pixels: at a fractional size every stroke falls between
    // two pixel rows and blurs.
    QFont fittedRotatedFont(const QString& shown) const {
        QFont f = captionFont();
        f.setHintingPreference(QFont::PreferFullHinting);
        const bool chinese =
            std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
        const int smallest = chinese ? 10 : 8;
        int pixels = QFontInfo(f).pixelSize();
        f.setPixelSize(pixels);
        while (pixels > smallest && QFontMetrics(f).boundingRect(shown).width() > height() - 2)
            f.setPixelSize(--pixels);
        // A dozen device pixels are too few for grey edges to help the strokes
        // of a Chinese character: drawn solid they stay apart.
        if (pixels * devicePixelRatioF() < 14)
            f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }

    // The caption is drawn upright into an image and the image turned a
    // quarter. Text drawn by a rotated painter loses the font's hinting,
    // which is what keeps a Chinese character of a dozen pixels readable; a
    // quarter turn of an image moves whole pixels and keeps it.
    void drawRotatedCaption(QPainter& p, const QString& shown) const {
        const qreal ratio = devicePixelRatioF();
        const QSize along(height(), width());
        QImage upright(QSize(qRound(along.width() * ratio), qRound(along.height() * ratio)),
                       QImage::Format_ARGB32_Premultiplied);
        upright.setDevicePixelRatio(ratio);
        upright.fill(Qt::transparent);
        {
            QPainter q(&upright);
            q.setPen(p.pen());
            q.setFont(fittedRotatedFont(shown));
            q.drawText(QRect(QPoint(0, 0), along), Qt::AlignCenter, shown);
        }
        QImage turned = upright.transformed(QTransform().rotate(-90));
        turned.setDevicePixelRatio(ratio);
        p.drawImage(QPoint(0, 0), turned);
    }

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
    tab->setSizePolicy(QSizePolicy::Fixed,
                       m_rotated ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    tab->setToolTip(caption.trimmed());
    m_tabs->addButton(tab, index);
    // Rotated tabs share the strip's height equally, however long their captions.
    m_tabColumn->insertWidget(m_tabColumn->count() - 1, tab, m_rotated ? 1 : 0);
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
