#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace torvex {

// What recording and replay need of the window around them.
class CaptureView {
public:
    virtual ~CaptureView() = default;
    [[nodiscard]] virtual bool portOpen() const = 0;
    // The port's settings as the user set them, written into a capture's header.
    [[nodiscard]] virtual std::string portSettingsText() const = 0;
    // A replay and the port exclude each other: the open switch is off limits meanwhile.
    virtual void setPortSwitchEnabled(bool enabled) = 0;
    // The receive tick runs while the port is open; a replay runs it too.
    [[nodiscard]] virtual bool tickRunning() const = 0;
    virtual void setTickRunning(bool running) = 0;
    // The recording's or replay's state in the status bar; an empty text gives
    // the panel back to what it showed before.
    virtual void showCaptureStatus(const QString& text, const QString& detail) = 0;
    virtual void reportCaptureError(const QString& message) = 0;
    // A replay passed recorded writes: the TX counter counts them as it
    // counted them going out.
    virtual void countSentBytes(std::uint64_t bytes) = 0;
};

} // namespace torvex
