#pragma once

#include <QPlainTextEdit>

class QToolButton;

namespace torvex {

// A receive pane: text arrives at the caret (replacing a selection, as typing
// would), the view then jumps to the bottom, and the pane never stops showing
// what arrives: when an insertion would pass the capacity, the oldest text
// goes first.
//
// Text without line breaks (the hex echo) would make one paragraph of 64K
// characters, which the text layout redoes on every insertion — far too slow
// at full line rate. So text arriving at the end is kept in paragraphs of at
// most about a thousand characters, cut at a multiple of the visual line
// length of the fixed-width font: the cut falls where the line wraps anyway
// and cannot be seen.
//
// A pane whose user scrolls up (wheel, scroll bar) stops following: the view
// stays where it was put and a mark in its corner says new text is arriving,
// until the user scrolls back to the end or clicks the mark.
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
    // Shows the end, unless the user scrolled away from it.
    void scrollToBottom();

    [[nodiscard]] bool following() const { return m_following; }
    [[nodiscard]] QToolButton* newTextMark() const { return m_newTextMark; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onScrollAction();
    void followAgain();
    void placeNewTextMark();
    void dropOverflow();
    void dropOldest(int count);
    void appendInParagraphs(const QString& text);
    [[nodiscard]] int paragraphLimit() const;

    int m_capacity;
    bool m_following = true;
    QToolButton* m_newTextMark;
};

} // namespace torvex
