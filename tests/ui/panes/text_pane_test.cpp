#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "ui/panes/text_pane.h"

namespace torvex {
namespace {

QString plain(const TextPane& pane) { return pane.toPlainText(); }

TEST(TextPane, KeepsTheNewestTextWhenFull) {
    TextPane pane(10);
    pane.insertAtCaret("0123456");
    pane.insertAtCaret("789AB");
    EXPECT_EQ(plain(pane), "23456789AB");
    pane.insertAtCaret("CDEFGHIJKLMNOP");  // more than the pane holds at once
    EXPECT_EQ(plain(pane), "GHIJKLMNOP");
    EXPECT_EQ(pane.characterCount(), 10);
}

TEST(TextPane, InsertsAtTheCaretReplacingASelection) {
    TextPane pane(100);
    pane.insertAtCaret("hello world");
    QTextCursor caret = pane.textCursor();
    caret.setPosition(6);
    caret.setPosition(11, QTextCursor::KeepAnchor);
    pane.setTextCursor(caret);
    pane.insertAtCaret("there");
    EXPECT_EQ(plain(pane), "hello there");
    caret.setPosition(5);
    pane.setTextCursor(caret);
    pane.insertAtCaret(",");
    EXPECT_EQ(plain(pane), "hello, there");
}

TEST(TextPane, LineEndsAndNulBytesShowAsTheyShould) {
    TextPane pane(100);
    pane.insertAtCaret(QString("a\r\nb\rc") + QChar(0) + "d");
    EXPECT_EQ(plain(pane), QString("a\nb\nc") + QChar(0x2400) + "d");
}

TEST(TextPane, LongTextWithoutBreaksKeepsEveryCharacterInOrder) {
    TextPane pane(TextPane::kReceiveCapacity);
    pane.resize(505, 521);
    pane.show();
    QString all;
    for (int tick = 0; tick < 40; ++tick) {
        QString chunk;
        for (int i = 0; i < 4000; ++i)
            chunk += QChar('0' + (tick * 7 + i) % 10);
        pane.insertAtCaret(chunk);
        all += chunk;
    }
    QString shown = plain(pane);
    shown.remove('\n');  // paragraph cuts fall on wrap points and carry no text
    EXPECT_TRUE(all.endsWith(shown));
    EXPECT_GT(shown.size(), TextPane::kReceiveCapacity - 100);
    EXPECT_LE(pane.characterCount(), TextPane::kReceiveCapacity);
    EXPECT_GT(pane.document()->blockCount(), 60);  // no paragraph of 64K characters

    // The cuts fall where the line wraps anyway: every visual line of a full
    // paragraph is as long as the first, so no short line shows a cut.
    QApplication::processEvents();
    int checked = 0;
    for (QTextBlock block = pane.document()->begin(); block.next().isValid();
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() < 2)
            continue;
        const int columns = layout->lineAt(0).textLength();
        for (int i = 1; i < layout->lineCount(); ++i)
            EXPECT_EQ(layout->lineAt(i).textLength(), columns) << "block " << block.blockNumber();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(TextPane, ScrollToBottomShowsTheEnd) {
    TextPane pane(TextPane::kReceiveCapacity);
    pane.resize(200, 100);
    pane.show();
    for (int i = 0; i < 200; ++i)
        pane.insertAtCaret(QString("line %1\n").arg(i));
    pane.verticalScrollBar()->setValue(0);
    pane.scrollToBottom();
    EXPECT_EQ(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

} // namespace
} // namespace torvex
