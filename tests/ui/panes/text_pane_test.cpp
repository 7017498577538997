#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "ui/panes/text_pane.h"

namespace torvex {
namespace {

QString plain(const TextPane& pane) {
    return pane.toPlainText();
}

TEST(TextPane, KeepsTheNewestTextWhenFull) {
    TextPane pane(10);
    pane.insertAtCaret("0123456");
    pane.insertAtCaret("789AB");
    EXPECT_EQ(plain(pane), "23456789AB");
    pane.insertAtCaret("CDEFGHIJKLMNOP"); // more than the pane holds at once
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
    shown.remove('\n'); // paragraph cuts fall on wrap points and carry no text
    EXPECT_TRUE(all.endsWith(shown));
    EXPECT_GT(shown.size(), TextPane::kReceiveCapacity - 100);
    EXPECT_LE(pane.characterCount(), TextPane::kReceiveCapacity);
    EXPECT_GT(pane.document()->blockCount(), 60); // no paragraph of 64K characters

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

// The wheel turned over the pane's text, as the user turns it.
void turnWheel(TextPane& pane, int notches) {
    QWidget* view = pane.viewport();
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

// Lines arrive as the refresh brings them: inserted, then the pane scrolled.
void arrive(TextPane& pane, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        pane.insertAtCaret(QString("line %1\n").arg(i));
        pane.scrollToBottom();
    }
}

TEST(TextPane, AUserWhoScrolledUpKeepsTheViewUntilBackAtTheEnd) {
    TextPane pane(TextPane::kReceiveCapacity);
    pane.resize(200, 100);
    pane.show();
    QScrollBar* bar = pane.verticalScrollBar();
    arrive(pane, 0, 200);
    // Nobody scrolled: the view follows every insertion and no mark shows.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(pane.following());
    EXPECT_FALSE(pane.newTextMark()->isVisible());

    turnWheel(pane, 3);
    const int readingAt = bar->value();
    ASSERT_LT(readingAt, bar->maximum());
    EXPECT_FALSE(pane.following());
    arrive(pane, 200, 50);
    EXPECT_EQ(bar->value(), readingAt);
    EXPECT_TRUE(pane.newTextMark()->isVisible());
    EXPECT_TRUE(pane.toPlainText().endsWith("line 249\n")); // nothing held back

    // Dragging the slider to the end follows again.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(pane.following());
    EXPECT_FALSE(pane.newTextMark()->isVisible());
    arrive(pane, 250, 10);
    EXPECT_EQ(bar->value(), bar->maximum());

    // So does a click on the mark.
    turnWheel(pane, 5);
    arrive(pane, 260, 10);
    ASSERT_TRUE(pane.newTextMark()->isVisible());
    QTest::mouseClick(pane.newTextMark(), Qt::LeftButton);
    EXPECT_EQ(bar->value(), bar->maximum());
    arrive(pane, 270, 10);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(pane.newTextMark()->isVisible());

    // An emptied pane follows again.
    turnWheel(pane, 5);
    pane.clear();
    arrive(pane, 0, 200);
    EXPECT_EQ(bar->value(), bar->maximum());
}

} // namespace
} // namespace torvex
