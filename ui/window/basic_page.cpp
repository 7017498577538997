#include "ui/window/basic_page.h"

#include <QVBoxLayout>

#include <algorithm>

#include "ui/widgets/font_growth.h"

namespace torvex {

namespace {

constexpr int kSlotHeight = 64;
constexpr int kSerialHeight = 132;
constexpr int kDesignHeight = 527;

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
    m_rx1->setGeometry(1, 2, 505, height() - 6);
    m_column->setGeometry(509, 0, 370, height() - 2);
}

} // namespace torvex
