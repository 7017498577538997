#pragma once
// The six send slots as the window shows them (slot 1 … 6).

#include <string>

#include "link/shared_state.h"

namespace torvex {

class SendSlotsView {
public:
    virtual ~SendSlotsView() = default;
    // The slot's text in UTF-8, line breaks as "\n" or "\r\n".
    [[nodiscard]] virtual std::string slotText(int slot) const = 0;
    [[nodiscard]] virtual bool slotHex(int slot) const = 0;                 // rdb_commtxNhex
    [[nodiscard]] virtual bool slotAutoSend(int slot) const = 0;            // ckb_commtxNautosend
    [[nodiscard]] virtual std::string slotIntervalText(int slot) const = 0; // Edit_commtxNtime
    [[nodiscard]] virtual bool autoSendOn() const = 0;                      // swc_autosend
};

} // namespace torvex
