#include "ui/panes/text_pane.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include "ui/widgets/contrast.h"

namespace torvex {

namespace {

constexpr QChar kNulSymbol = QChar(0x2400);
constexpr int kParagraphChars = 1024;
const QColor kMarkBackground(40, 90, 160);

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
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A scroll bar that comes and goes would change where lines wrap.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Only the user's own scrolling (wheel, drag, arrows, page clicks)
    // triggers actions; the program's jumps to the end do not.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TextPane::onScrollAction);

    m_newTextMark = new QToolButton(this);
    m_newTextMark->setObjectName(QStringLiteral("newTextMark"));
    m_newTextMark->setText(QCoreApplication::translate("torvex::TextPane", "▼ 新数据"));
    m_newTextMark->setToolTip(QCoreApplication::translate("torvex::TextPane", "有新数据到达；单击回到末尾"));
    m_newTextMark->setCursor(Qt::PointingHandCursor);
    m_newTextMark->setFocusPolicy(Qt::NoFocus);
    m_newTextMark->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: %2; border: none;"
                       " border-radius: 3px; padding: 1px 6px; }")
            .arg(kMarkBackground.name(), readableTextOn(kMarkBackground).name()));
    m_newTextMark->hide();
    connect(m_newTextMark, &QToolButton::clicked, this, &TextPane::followAgain);
}

void TextPane::onScrollAction() {
    const QScrollBar* bar = verticalScrollBar();
    // The action has moved the slider; the value follows after this signal.
    const bool atEnd = bar->sliderPosition() >= bar->maximum();
    if (atEnd == m_following)
        return;
    m_following = atEnd;
    if (m_following)
        m_newTextMark->hide();
}

void TextPane::followAgain() {
    m_following = true;
    m_newTextMark->hide();
    scrollToBottom();
}

void TextPane::placeNewTextMark() {
    m_newTextMark->adjustSize();
    const QRect area = viewport()->geometry();
    m_newTextMark->move(area.right() - m_newTextMark->width() - 4,
                        area.bottom() - m_newTextMark->height() - 4);
}

void TextPane::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeNewTextMark();
}

int TextPane::paragraphLimit() const {
    // The width the layout wraps at: the viewport less the document's margins
    // and the caret, in the font's real (fractional) character advance.
    const qreal charWidth =
        std::max(0.5, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')));
    const qreal lineWidth = viewport()->width() - 2 * document()->documentMargin() - cursorWidth();
    const int columns = std::max(1, static_cast<int>(lineWidth / charWidth));
    return std::max(columns, kParagraphChars / columns * columns);
}

void TextPane::appendInParagraphs(const QString& text) {
    QTextCursor end(document());
    end.setPosition(characterCount());
    const int limit = paragraphLimit();
    int room = limit - end.block().length() + 1;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'), at);
        const qsizetype runEnd = lineBreak < 0 ? text.size() : lineBreak;
        if (room <= 0 && runEnd > at) {
            end.insertBlock();
            room = limit;
        }
        const qsizetype take = std::min<qsizetype>(room, runEnd - at);
        end.insertText(text.mid(at, take));
        at += take;
        room -= int(take);
        if (at == lineBreak) {
            end.insertBlock();
            room = limit;
            ++at;
        }
    }
}

int TextPane::characterCount() const {
    return document()->characterCount() - 1;
}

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
    if (caret.hasSelection() || !caret.atEnd()) {
        // One edit for the insertion and the removal: the layout is redone once.
        QTextCursor batch(document());
        batch.beginEditBlock();
        caret.insertText(text);
        setTextCursor(caret);
        dropOverflow();
        batch.endEditBlock();
        return;
    }
    // At the end: the caret moves on with the text it stands behind, so it
    // stays at the end without being moved (which would lay out its
    // paragraph); the view follows it to the bottom.
    QTextCursor batch(document());
    batch.beginEditBlock();
    appendInParagraphs(text);
    dropOverflow();
    batch.endEditBlock();
    scrollToBottom();
}

void TextPane::dropOverflow() {
    const int overflow = characterCount() - m_capacity;
    if (overflow > 0)
        dropOldest(overflow);
}

void TextPane::dropOldest(int count) {
    // Positions, not cursor steps: stepping over characters lays out every
    // paragraph it crosses. A cut never leaves half of a surrogate pair.
    int end = std::min(count, characterCount());
    if (end < characterCount() && document()->characterAt(end).isLowSurrogate())
        ++end;
    QTextCursor front(document());
    front.setPosition(end, QTextCursor::KeepAnchor);
    front.removeSelectedText();
}

void TextPane::scrollToBottom() {
    QScrollBar* bar = verticalScrollBar();
    // A pane emptied (the clear action) or too short to scroll follows again.
    if (!m_following && bar->maximum() == 0) {
        m_following = true;
        m_newTextMark->hide();
    }
    if (!m_following) {
        if (m_newTextMark->isHidden()) {
            placeNewTextMark();
            m_newTextMark->show();
        }
        return;
    }
    bar->setValue(bar->maximum());
}

} // namespace torvex
