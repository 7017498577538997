/*
 * Checks the number and lamp widgets by setting a value and reading back their text or state, with
 * no window shown. AnalogOutput can be changed in two ways: the program calls setValue, or, once
 * the widget is editable, text is typed into its QLineEdit child and committed with Return. The
 * typed path emits valueChanged and the program's path must not, so signal spies tell the two
 * apart.
 */
#include "ui/widgets/analog_output.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_round.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace torvex {
namespace {

TEST(AnalogOutput, ShowsItsDecimalsAndUnit) {
    struct Case {
        double value;
        int decimals;
        const char* unit;
        const char* shown;
    };
    // The first value is the float 3.7 widened to double. A value that rounds to zero loses its
    // minus sign, as -0.004 does at two decimals, while -0.05 rounds to -0.1 and keeps it.
    const Case cases[] = {
        {3.70000004768372, 2, "V", "3.70 V"},
        {4.0, 2, "V", "4.00 V"},
        {655.35, 2, "V", "655.35 V"},
        {-32768, 0, "", "-32768"},
        {1234, 0, "", "1234"},
        {2.0, 1, "", "2.0"},
        {3.75, 1, "", "3.8"},
        {-0.004, 2, "", "0.00"}, // no "-0.00"
        {-0.4, 0, "", "0"},
        {-0.05, 1, "", "-0.1"},
    };
    for (const Case& c : cases) {
        AnalogOutput out;
        out.setDecimals(c.decimals);
        out.setUnit(QString::fromUtf8(c.unit));
        out.setValue(c.value);
        EXPECT_EQ(out.text(), QString::fromUtf8(c.shown)) << c.value;
    }
}

TEST(AnalogOutput, TypedValueIsTakenWholeAndReported) {
    AnalogOutput limit;
    limit.setDecimals(1);
    limit.setValue(4.0);
    limit.setEditable(true);
    auto* editor = limit.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString("4.0"));
    QSignalSpy changed(&limit, &AnalogOutput::valueChanged);

    editor->setText("4.25");
    // QLineEdit::setText does not count as finished input, so the Return key is what commits the
    // text.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(limit.value(), 4.25); // kept as typed, shown rounded
    // 4.25 is an exact tie in binary, so "4.3" requires halves to round away from zero; rounding
    // to even would give "4.2".
    EXPECT_EQ(editor->text(), QString("4.3"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 4.25);
}

TEST(AnalogOutput, RejectedTextPutsThePreviousValueBack) {
    AnalogOutput limit;
    limit.setDecimals(1);
    limit.setValue(2.0);
    limit.setEditable(true);
    auto* editor = limit.findChild<QLineEdit*>();
    QSignalSpy changed(&limit, &AnalogOutput::valueChanged);
    for (const char* typed : {"abc", "", "nan", "inf", "1e999"}) {
        editor->setText(QString::fromLatin1(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(limit.value(), 2.0) << typed;
        EXPECT_EQ(editor->text(), QString("2.0")) << typed;
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST(AnalogOutput, CommaIsReadAsTheDecimalSeparator) {
    AnalogOutput limit;
    limit.setEditable(true);
    auto* editor = limit.findChild<QLineEdit*>();
    editor->setText("3,5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(limit.value(), 3.5);
}

TEST(AnalogOutput, ValueSetByTheProgramIsNotReported) {
    AnalogOutput limit;
    limit.setDecimals(1);
    limit.setEditable(true);
    QSignalSpy changed(&limit, &AnalogOutput::valueChanged);
    limit.setValue(3.3);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(limit.findChild<QLineEdit*>()->text(), QString("3.3"));
}

TEST(IntegerOutput, ShowsTheValueInDecimal) {
    IntegerOutput out;
    EXPECT_EQ(out.text(), QString("0"));
    // 65535 and -1 share their low 16 bits, so both must come through at full int width.
    for (int value : {1500, 65535, -1, 0}) {
        out.setValue(value);
        EXPECT_EQ(out.value(), value);
        EXPECT_EQ(out.text(), QString::number(value));
    }
}

TEST(LedRound, StartsOffAndFollowsSetActive) {
    LedRound led;
    EXPECT_FALSE(led.isActive());
    led.setActive(true);
    EXPECT_TRUE(led.isActive());
    led.setActive(false);
    EXPECT_FALSE(led.isActive());
}

} // namespace
} // namespace torvex
