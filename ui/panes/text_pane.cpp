#include "ui/panes/text_pane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace torvex {

namespace {

constexpr QChar kNulSymbol = QChar(0x2400);

QString normalised(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0), kNulSymbol);
    return text;
}

} // namespace

TextPane::TextPane(int capacity, QWidget* parent) : QPlainTextEdit(parent), m_capacity(capacity) {
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
}

int TextPane::characterCount() const { return document()->characterCount() - 1; }

void TextPane::insertAtCaret(QString text) {
    text = normalised(std::move(text));
    if (text.isEmpty())
        return;
    if (text.size() >= m_capacity) {
        // Only the newest part of a huge insertion can be shown at all.
        setPlainText(text.right(m_capacity));
        moveCursor(QTextCursor::End);
        return;
    }
    QTextCursor caret = textCursor();
    const int replaced = caret.selectionEnd() - caret.selectionStart();
    const int overflow = characterCount() - replaced + static_cast<int>(text.size()) - m_capacity;
    if (overflow > 0)
        dropOldest(overflow);
    caret = textCursor();  // the document moved the caret along with the removal
    caret.insertText(text);
    setTextCursor(caret);
}

void TextPane::dropOldest(int count) {
    QTextCursor front(document());
    front.movePosition(QTextCursor::Start);
    front.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                       std::min(count, characterCount()));
    front.removeSelectedText();
}

void TextPane::scrollToBottom() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace torvex
