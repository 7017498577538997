/*
 * Numbers a set of radio buttons, arranges them in columns and shrinks their font until they fit
 * the group. Button ids are the zero-based indexes kept in m_itemIndex, while the labels start at
 * 1. A user's click passes through the button group to onEntryClicked, which records the index and
 * emits clicked(). setItemIndex writes the same field but only checks buttons in code, which does
 * not raise idClicked.
 */
#include "ui/editor/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace torvex {

namespace {

// One entry's room: its indicator and number side by side, one line of the
// font high (less than the focus padding a lone radio button asks for, so
// ten rows fit the design height).
QSize entrySize(const QFont& font, int count) {
    // The highest number has the most digits, so a button that is never shown, labelled with it,
    // gives a width that suits every entry.
    QRadioButton probe(QString::number(count));
    probe.setFont(font);
    const int indicator = probe.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
    return {probe.sizeHint().width(), std::max(indicator, probe.fontMetrics().height()) + 1};
}

} // namespace

// The row count is rounded up: 7 entries in 3 columns give (7 + 3 - 1) / 3 = 3 rows, and index 4
// lands in row 1, column 1.
RadioGroup::RadioGroup(const QString& caption, int count, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_entries(new QButtonGroup(this)),
      m_rows((count + columns - 1) / std::max(columns, 1)), m_columns(std::max(columns, 1)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 2, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    const int perColumn = m_rows;
    for (int i = 0; i < count; ++i) {
        auto* entry = new QRadioButton(QString::number(i + 1), this);
        m_entries->addButton(entry, i);
        grid->addWidget(entry, i % perColumn, i / perColumn);
    }
    m_entries->setExclusive(true);
    connect(m_entries, &QButtonGroup::idClicked, this, &RadioGroup::onEntryClicked);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    fitEntries();
}

// The allowances of 2, 8 and 4 pixels must match those in fitEntries; only then does a group of
// exactly this size pass its test at full font size.
QSize RadioGroup::minimumSizeHint() const {
    const QSize entry = entrySize(font(), count());
    // What the frame and the title take around the contents.
    const QSize frame = size() - contentsRect().size();
    const QSize entries((entry.width() + 2) * m_columns + 8, entry.height() * m_rows + 4);
    return (entries + frame).expandedTo(QGroupBox::minimumSizeHint());
}

// Each pass starts from the group's own font, so entries grow back when the group is enlarged. The
// size falls by half a point at a time and stops at 6, whether or not the entries fit by then.
void RadioGroup::fitEntries() {
    if (m_entries->buttons().isEmpty())
        return;
    const QRect room = contentsRect();
    const auto fits = [&](const QFont& font) {
        const QSize entry = entrySize(font, count());
        return entry.height() * m_rows <= room.height() - 4 &&
               (entry.width() + 2) * m_columns <= room.width() - 8;
    };
    QFont font = this->font();
    constexpr double kSmallest = 6.0;
    while (font.pointSizeF() > kSmallest && !fits(font))
        font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.5));
    for (QAbstractButton* entry : m_entries->buttons())
        if (entry->font() != font)
            entry->setFont(font);
}

int RadioGroup::count() const {
    return static_cast<int>(m_entries->buttons().size());
}

void RadioGroup::setItemIndex(int index) {
    // With 10 entries, 12 becomes 9 and -5 becomes -1; an empty group can only get -1.
    index = std::clamp(index, -1, count() - 1);
    m_itemIndex = index;
    if (index >= 0) {
        m_entries->button(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one entry checked; let go of it to show none.
    if (QAbstractButton* checked = m_entries->checkedButton()) {
        m_entries->setExclusive(false);
        checked->setChecked(false);
        m_entries->setExclusive(true);
    }
}

QRadioButton* RadioGroup::entry(int index) const {
    return qobject_cast<QRadioButton*>(m_entries->button(index));
}

// A click on the entry already selected also arrives here and is dropped. The index is stored
// before the signal, so slots that call itemIndex() read the new value.
void RadioGroup::onEntryClicked(int index) {
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    emit clicked();
}

} // namespace torvex
