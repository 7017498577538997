/*
 * Emits popupAboutToShow before the base class opens the list, so a directly connected slot can
 * still change its entries.
 */
#include "ui/window/port_name_box.h"

namespace torvex {

void PortNameBox::showPopup() {
    emit popupAboutToShow();
    QComboBox::showPopup();
}

} // namespace torvex
