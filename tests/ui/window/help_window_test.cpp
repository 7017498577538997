// The help window as a reader uses it: keys that jump to either end, and
// numbered points whose wrapped lines stay under their own text.

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "ui/window/help_window.h"
#include "window_fixture.h"

namespace torvex::testing {
namespace {

TEST_F(WindowTest, HelpTextJumpsToItsEndsWithCtrlEndAndCtrlHome) {
    TForm1& w = open();
    key(Qt::Key_F12);
    ASSERT_TRUE(w.helpWindow()->isVisible());
    auto* text = w.helpWindow()->findChild<QTextEdit*>("RichEdit_help");
    ASSERT_NE(text, nullptr);
    QScrollBar* bar = text->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    // The caret goes to the end or the start, and the view with it (within
    // the document's margin).
    const int margin = text->fontMetrics().height();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GE(bar->value(), bar->maximum() - margin);
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_LE(bar->value(), margin);
    QTest::keyClick(text, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), margin);
}

TEST_F(WindowTest, AWrappedHelpPointHangsUnderItsTextNotItsNumber) {
    TForm1& w = open();
    key(Qt::Key_F12);
    auto* text = w.helpWindow()->findChild<QTextEdit*>("RichEdit_help");
    ASSERT_NE(text, nullptr);
    const QFontMetricsF metrics(text->font());
    int wrapped = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!block.text().startsWith("  ") || layout->lineCount() < 2)
            continue;
        ++wrapped;
        const QString number = block.text().left(block.text().indexOf(". ") + 2);
        const qreal hang = metrics.horizontalAdvance(number);
        EXPECT_NEAR(layout->lineAt(0).x(), 0.0, 1.0) << block.text().toStdString();
        for (int i = 1; i < layout->lineCount(); ++i)
            EXPECT_NEAR(layout->lineAt(i).x(), hang, 1.0) << block.text().toStdString();
    }
    EXPECT_GT(wrapped, 10); // the long points do wrap in a 612-pixel window
}

} // namespace
} // namespace torvex::testing
