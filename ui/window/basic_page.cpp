/*
 * Builds the page once: the receive pane at fixed coordinates, and beside it a column of six send
 * groups above the serial settings.
 */
#include "ui/window/basic_page.h"

#include <QVBoxLayout>

namespace torvex {

BasicPage::BasicPage(QWidget* parent)
    : QWidget(parent), m_rx1(new TextPane(TextPane::kReceiveCapacity, this)),
      m_serial(new SerialSettingsGroup(this)) {
    setObjectName("AdvOfficePager11");
    m_rx1->setObjectName("RichEdit_rx1");
    m_rx1->setGeometry(1, 2, 505, 521);

    auto* column = new QWidget(this);
    column->setGeometry(509, 0, 370, 525);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int slot = 1; slot <= 6; ++slot) {
        auto* group = new SendSlotGroup(slot, column);
        group->setFixedHeight(64);
        m_slots[static_cast<std::size_t>(slot - 1)] = group;
        layout->addWidget(group);
    }
    m_serial->setFixedHeight(132);
    layout->addWidget(m_serial);
    // Six groups of 64, six gaps of 1 and 132 fill 522 of the 525 pixels; the stretch takes the
    // rest.
    layout->addStretch();
}

} // namespace torvex
