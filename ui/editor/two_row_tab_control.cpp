/*
 * Lays out numbered tool buttons as rows of tabs, with a button group keeping one checked.
 * m_tabIndex follows the user's clicks and setTabIndex(); changed() is emitted for the clicks
 * alone, so code that selects a tab must refresh what depends on it.
 */
#include "ui/editor/two_row_tab_control.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace torvex {

namespace {

// Unselected tabs sit grey behind the selected one, which joins the page below.
// The fills are fixed, so is the text colour: a dark theme's light text would
// vanish on them.
constexpr char kTabStyle[] = "QToolButton { border: 1px solid #9a9a9a; background: #e4e4e4;"
                             " color: #000000; padding: 1px 0px; }"
                             "QToolButton:checked { background: #ffffff; font-weight: bold; }"
                             "QToolButton:hover:!checked { background: #f0f0f0; }";

} // namespace

TwoRowTabControl::TwoRowTabControl(int count, int tabsPerRow, QWidget* parent)
    : QWidget(parent), m_tabs(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto* tab = new QToolButton(this);
        tab->setText(QString::number(i + 1));
        tab->setCheckable(true);
        // Reached with the Tab key but not by a click, which leaves keyboard focus where it was.
        tab->setFocusPolicy(Qt::TabFocus);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setStyleSheet(QLatin1String(kTabStyle));
        m_tabs->addButton(tab, i);
        // With 10 tabs per row, i = 13 lands in row 1, column 3. tabsPerRow must not be 0.
        grid->addWidget(tab, i / tabsPerRow, i % tabsPerRow);
    }
    m_tabs->setExclusive(true);
    if (count > 0)
        m_tabs->button(0)->setChecked(true);
    connect(m_tabs, &QButtonGroup::idClicked, this, &TwoRowTabControl::onTabClicked);
}

int TwoRowTabControl::count() const {
    return static_cast<int>(m_tabs->buttons().size());
}

void TwoRowTabControl::setTabIndex(int index) {
    // An index out of range is ignored and the selection stays, unlike RadioGroup, which clamps.
    if (index < 0 || index >= count())
        return;
    m_tabIndex = index;
    m_tabs->button(index)->setChecked(true);
}

QAbstractButton* TwoRowTabControl::tabButton(int index) const {
    return m_tabs->button(index);
}

void TwoRowTabControl::onTabClicked(int index) {
    // Clicking the selected tab again reports nothing.
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    emit changed();
}

} // namespace torvex
