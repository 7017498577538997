#pragma once

#include <QWidget>
#include <array>

#include "ui/panes/text_pane.h"
#include "ui/window/send_slot_group.h"
#include "ui/window/serial_settings_group.h"

namespace torvex {

// Page " 基本功能": the basic receive pane, the six send slots and the serial settings.
class BasicPage : public QWidget {
    Q_OBJECT
public:
    explicit BasicPage(QWidget* parent = nullptr);

    [[nodiscard]] TextPane* rx1() const { return m_rx1; }
    [[nodiscard]] SendSlotGroup* slotGroup(int slot) const {
        return m_slots[static_cast<std::size_t>(slot - 1)];
    }
    [[nodiscard]] SerialSettingsGroup* serialSettings() const { return m_serial; }
    // The page's design height, or what the right column needs with a larger font.
    [[nodiscard]] int neededHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextPane* m_rx1;
    QWidget* m_column;
    std::array<SendSlotGroup*, 6> m_slots{};
    SerialSettingsGroup* m_serial;
};

} // namespace torvex
