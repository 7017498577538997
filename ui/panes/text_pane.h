#pragma once

#include <QPlainTextEdit>

namespace torvex {

// A receive pane: text arrives at the caret (replacing a selection, as typing
// would), the view then jumps to the bottom, and the pane never stops showing
// what arrives: when an insertion would pass the capacity, the oldest text
// goes first.
class TextPane : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kReceiveCapacity = 65536;
    static constexpr int kDataCapacity = 2000;

    explicit TextPane(int capacity, QWidget* parent = nullptr);

    [[nodiscard]] int capacity() const { return m_capacity; }
    [[nodiscard]] int characterCount() const;

    // Inserts at the caret; CR LF and lone CR become line breaks, and a 0x00
    // character shows as the visible NUL symbol.
    void insertAtCaret(QString text);
    void scrollToBottom();

private:
    void dropOldest(int count);

    int m_capacity;
};

} // namespace torvex
