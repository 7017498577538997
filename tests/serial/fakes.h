/*
 * Test doubles for the serial code's display and timer interfaces, all without a window or an
 * event loop. Calls from the code under test end up in plain public fields or in small arrays, and
 * the getters answer from that same state, so a test can set up inputs and check results directly.
 * Nothing here fires, draws or waits: a test has to trigger timer work itself. Indexed access goes
 * through at(), so a wrong timer, slot or port index throws std::out_of_range instead of touching
 * other memory.
 */
#pragma once
// Stand-ins for the window: timers that only record, views that keep what
// they were told, a message box that counts.

#include <array>
#include <string>
#include <vector>

#include "serial/remote_control.h"
#include "serial/send_slots_view.h"
#include "serial/session_view.h"
#include "serial/timer_control.h"

namespace torvex::testing {

// The arrays hold kTimerCount + 1 entries so that a timer number is used directly as the index.
class RecordingTimers final : public TimerControl {
public:
    void setTimerEnabled(int timer, bool enabled) override { m_enabled.at(timer) = enabled; }
    void setTimerInterval(int timer, int ms) override {
        // Zero and negative intervals are stored as 1, so setting 0 reads back as 1 and -5 does
        // too.
        m_interval.at(timer) = ms <= 0 ? 1 : ms;
        ++intervalSets.at(timer);
    }
    [[nodiscard]] bool timerEnabled(int timer) const override { return m_enabled.at(timer); }
    [[nodiscard]] int timerInterval(int timer) const override { return m_interval.at(timer); }

    // Counts every call, even one that sets the same interval again, so a test can tell a needless
    // restart from none.
    std::array<int, kTimerCount + 1> intervalSets{};

private:
    std::array<bool, kTimerCount + 1> m_enabled{};
    // Entry 0 starts at 0 and entries 1 to 9 at 1000 ms, which is what timerInterval() reports
    // until an interval is set.
    std::array<int, kTimerCount + 1> m_interval{0,    1000, 1000, 1000, 1000,
                                                1000, 1000, 1000, 1000, 1000};
};

class RecordingErrors : public ErrorDisplay {
public:
    void showError(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

class RecordingSessionView final : public SessionView {
public:
    explicit RecordingSessionView(std::vector<std::string> portList) : m_list(std::move(portList)) {
        // Reads m_list, not portList, which has been moved from by now. An empty list leaves the
        // port name empty.
        texts = {m_list.empty() ? "" : m_list.front(), "500000", "8", "1", "None", "None"};
    }

    [[nodiscard]] PortSettingsTexts settingsTexts() const override { return texts; }
    void setOpenSwitchCaption(const std::string& c) override { caption = c; }
    void setOpenSwitchColor(std::uint32_t c) override { color = c; }
    void showOpenSwitchState(bool on) override { switchOn = on; }
    void setPortStatusText(const std::string& t) override {
        status = t;
        // An ordinary status drops the detail of an earlier failure, so statusDetail is non-empty
        // only while a failure is the latest status.
        statusDetail.clear();
    }
    void showPortFailure(const std::string& reason, const std::string& systemText) override {
        status = reason;
        statusDetail = systemText;
    }
    void setSettingsEnabled(bool enabled) override { settingsEnabled = enabled; }
    void selectPortEntry(int index) override {
        // Picking an entry changes what settingsTexts() returns next. at() runs before the index
        // is recorded, so a bad index, -1 included, throws and leaves selected unchanged.
        texts.portName = m_list.at(static_cast<std::size_t>(index));
        selected.push_back(index);
    }
    void setPortNameText(const std::string& t) override { texts.portName = t; }
    void showError(const std::string& text) override { errors.push_back(text); }

    PortSettingsTexts texts;
    std::string caption = " 打开串口";
    std::uint32_t color = kOpenSwitchColor;
    bool switchOn = false;
    std::string status = "串口未打开";
    std::string statusDetail; // the system's text behind a failure reason
    bool settingsEnabled = true;
    std::vector<int> selected;
    std::vector<std::string> errors;

private:
    std::vector<std::string> m_list;
};

class FakeSlotsView final : public SendSlotsView {
public:
    struct Slot {
        std::string text;
        bool hex = true;
        bool autoSend = false;
        std::string interval = "100";
    };

    [[nodiscard]] std::string slotText(int n) const override { return at(n).text; }
    [[nodiscard]] bool slotHex(int n) const override { return at(n).hex; }
    [[nodiscard]] bool slotAutoSend(int n) const override { return at(n).autoSend; }
    [[nodiscard]] std::string slotIntervalText(int n) const override { return at(n).interval; }
    [[nodiscard]] bool autoSendOn() const override { return master; }

    // Slots are numbered from 1: slot(1) is entries[0], and slot(0) wraps to a huge index and
    // throws. The reference lets a test edit the slot in place.
    Slot& slot(int n) { return entries.at(static_cast<std::size_t>(n - 1)); }

    std::array<Slot, kSendSlotCount> entries{};
    bool master = false;

private:
    [[nodiscard]] const Slot& at(int n) const {
        return entries.at(static_cast<std::size_t>(n - 1));
    }
};

class FakeRemoteView final : public RemoteControlView {
public:
    [[nodiscard]] ScreenPoint cursorPosition() const override { return cursor; }
    void showPage(int index) override { page = index; }
    void showChannels(const RcChannels& c) override {
        shown = c;
        // Counts repeats of equal channels as well, while shown keeps just the last set.
        ++shows;
    }

    ScreenPoint cursor{500, 400};
    int page = 0;
    RcChannels shown;
    int shows = 0;
};

} // namespace torvex::testing
