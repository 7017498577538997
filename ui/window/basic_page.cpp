#include "ui/window/basic_page.h"

#include <QVBoxLayout>

#include <algorithm>

#include "ui/widgets/font_growth.h"

namespace torvex {

namespace {

constexpr int kSlotHeight = 64;
constexpr int kSerialHeight = 132;
constexpr int kDesignHeight = 527;
constexpr int kDesignWidth = 880;
constexpr int kColumnWidth = 370;

} // namespace

BasicPage::BasicPage(QWidget* parent)
    : QWidget(parent), m_rx1(new TextPane(TextPane::kReceiveCapacity, this)),
      m_column(new QWidget(this)), m_serial(new SerialSettingsGroup(this)) {
    setObjectName("AdvOfficePager11");
    m_rx1->setObjectName("RichEdit_rx1");

    auto* layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The design heights, taller with a larger font.
    for (int slot = 1; slot <= 6; ++slot) {
        auto* group = new SendSlotGroup(slot, m_column);
        group->setFixedHeight(grownHeight(kSlotHeight, group->minimumSizeHint().height(), font()));
        m_slots[static_cast<std::size_t>(slot - 1)] = group;
        layout->addWidget(group);
    }
    m_serial->setFixedHeight(
        grownHeight(kSerialHeight, m_serial->minimumSizeHint().height(), font()));
    layout->addWidget(m_serial);
    layout->addStretch();
    resize(width(), kDesignHeight);
}

int BasicPage::neededHeight() const {
    return std::max(kDesignHeight, m_column->layout()->minimumSize().height() + 2);
}

void BasicPage::resizeEvent(QResizeEvent*) {
    // A wider page widens the receive pane; the column keeps its width.
    // A font too large for the column's design width (English captions are
    // longer) widens it, taking the room from the pane.
    const int wider = std::max(0, width() - kDesignWidth);
    const int column = std::max(kColumnWidth, m_column->minimumSizeHint().width());
    const int taken = column - kColumnWidth;
    m_rx1->setGeometry(1, 2, 505 + wider - taken, height() - 6);
    m_column->setGeometry(509 + wider - taken, 0, column, height() - 2);
}

} // namespace torvex
