#pragma once
// Key preview for the main window: every key press and release in the window
// is seen here before the focused control gets it, and is not consumed. When
// the window stops being the active one, every key counts as released: a key
// let go in another window must never leave a stick deflected.

#include <QObject>
#include <functional>

class QWidget;

namespace torvex {

class KeyPreview final : public QObject {
public:
    using KeyDown = std::function<void(int virtualKey)>;
    using KeysReleased = std::function<void()>;

    // Watches `window` for as long as both live.
    KeyPreview(QWidget& window, KeyDown keyDown, KeysReleased keysReleased);
    ~KeyPreview() override;
    KeyPreview(const KeyPreview&) = delete;
    KeyPreview& operator=(const KeyPreview&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    KeyDown m_keyDown;
    KeysReleased m_keysReleased;
};

} // namespace torvex
