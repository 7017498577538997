// The wave settings dialog: what showing fills in, what "确定" applies and in
// which order, and what "默认" and the close box leave alone.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <array>
#include <cstdint>

#include "link/custom_frame_decoder.h"
#include "ui/wave/page/color_button.h"
#include "ui/wave/page/scale_input.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

// Operates the settings dialog through its controls, found by object name, and checks what reaches
// the places it writes to: the view, the channels' scales and the cursor's window. Values are
// copied into the controls when a hidden dialog is shown and written back on "确定"; in between, an
// edit lives in the controls alone. Curves count from 1 and channels from 0, so curve n belongs to
// channels[n - 1]. Messages the dialog reports are collected in `errors`. The last test also
// decodes frames into the view through a sink, to show when a new scale takes effect.
class DialogTest : public WaveFixture {
protected:
    DialogTest() {
        dialog.setErrorReporter([this](QWidget*, const QString& message) { errors << message; });
        view.initWindow();
    }
    // Members are destroyed in reverse order, `errors` before `dialog`, so the dialog is hidden
    // while everything its reporter uses still exists.
    ~DialogTest() override { dialog.hide(); }

    // A missing control is recorded as a failure with its name, which tells a renamed control from
    // a wrong value.
    template <typename T> T* control(const QString& name) {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    ColorButton* colorButton(int n) {
        return control<ColorButton>(QStringLiteral("tbtnc_%1").arg(n));
    }
    ScaleInput* scaleInput(int n) {
        return control<ScaleInput>(QStringLiteral("iang_wavezoom%1").arg(n));
    }
    QComboBox* lineWidthBox() { return control<QComboBox>(QStringLiteral("cbb_linewith")); }
    QSpinBox* windowBox() { return control<QSpinBox>(QStringLiteral("iint_axes_b_x")); }
    QCheckBox* drawAllPointsBox() {
        return control<QCheckBox>(QStringLiteral("chk_drawallpoints"));
    }
    void clickOk() { control<QPushButton>(QStringLiteral("btn_ok"))->click(); }
    void clickDefaults() { control<QPushButton>(QStringLiteral("btn_renew"))->click(); }

    Channels channels;
    // Built from references to the channels and the cursor, so it must stay declared below
    // `channels`.
    WaveSettingsDialog dialog{view, channels, cursor};
    QStringList errors;
};

TEST_F(DialogTest, HasItsTitleSizeAndControls) {
    dialog.showAndRaise();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TForm_wave_set"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("波形设置"));
    EXPECT_EQ(dialog.size(), QSize(361, 541));
    // The chart must stay usable while the dialog is open; the test of the menu's history limit
    // depends on it.
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(colorButton(14)->text(), QStringLiteral("曲线14"));
    EXPECT_EQ(scaleInput(20)->decimals(), 2);
    EXPECT_EQ(windowBox()->minimum(), 1);
    EXPECT_EQ(windowBox()->maximum(), 100000);
    // Widths outside the two listed can be typed, and so can text that is no number.
    EXPECT_TRUE(lineWidthBox()->isEditable());
    EXPECT_EQ(lineWidthBox()->count(), 2);
    EXPECT_NE(dialog.findChild<QWidget*>(QStringLiteral("grp_waveset")), nullptr);
}

TEST_F(DialogTest, ShowingFillsFromTheChartOnlyWhenItWasHidden) {
    view.setSeriesColor(4, 0x123456);
    view.setLineWidth(2);
    view.setDrawAllPoints(true);
    channels[6].Scale = 2.5f;
    cursor.window = 777;
    dialog.show();
    EXPECT_EQ(colorButton(4)->color(), 0x123456);
    EXPECT_EQ(scaleInput(7)->exactValue(), 2.5);
    EXPECT_EQ(lineWidthBox()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(windowBox()->value(), 777);
    EXPECT_TRUE(drawAllPointsBox()->isChecked());

    scaleInput(7)->setValue(9); // an edit in progress survives a second F9
    view.setSeriesColor(4, 0x654321);
    // The dialog is already visible, so nothing is refilled: the box keeps 9 and the button keeps
    // 0x123456 although the view now has 0x654321.
    dialog.show();
    EXPECT_EQ(scaleInput(7)->value(), 9);
    EXPECT_EQ(colorButton(4)->color(), 0x123456);

    dialog.close(); // the close box applies nothing; the next showing refills
    EXPECT_EQ(channels[6].Scale, 2.5f);
    dialog.show();
    EXPECT_EQ(scaleInput(7)->exactValue(), 2.5);
    EXPECT_EQ(colorButton(4)->color(), 0x654321);
}

TEST_F(DialogTest, OkAppliesEveryCurveAndHides) {
    dialog.show();
    colorButton(12)->setColor(0x0000FF);
    lineWidthBox()->setEditText(QStringLiteral("3")); // not in the list, typed
    drawAllPointsBox()->setChecked(true);
    scaleInput(3)->setValue(0.5);
    windowBox()->setValue(2000);
    clickOk();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(view.seriesColor(12), 0x0000FF);
    // Width and draw-all are single controls that apply to all curves, while colour and scale
    // belong to one curve.
    for (int n = 1; n <= kSeriesCount; ++n) {
        EXPECT_EQ(view.seriesLineWidth(n), 3) << n;
        EXPECT_EQ(view.chart().series(n)->pen().width(), 3) << n;
        EXPECT_TRUE(view.seriesDrawAllPoints(n)) << n;
    }
    EXPECT_EQ(channels[2].Scale, 0.5f);
    EXPECT_EQ(channels[3].Scale, 1.0f);
    EXPECT_EQ(cursor.window, 2000);
}

TEST_F(DialogTest, HistoryLimitIsShownAppliedAndResetByDefaults) {
    view.setHistoryLimit(100'000);
    dialog.show();
    QSpinBox* limit = control<QSpinBox>(QStringLiteral("iint_historylimit"));
    EXPECT_EQ(limit->value(), 100'000);
    limit->setValue(5);
    clickOk();
    EXPECT_EQ(view.historyLimit(), 5);
    // Eight samples against a limit of 5: the oldest three are dropped.
    tick(8);
    EXPECT_EQ(view.sampleCount(1), 5);

    dialog.show();
    clickDefaults();
    // Zero stands for no limit, and the box shows it as a word instead of a number.
    EXPECT_EQ(limit->value(), 0);
    EXPECT_EQ(limit->text(), QStringLiteral("不限"));
    EXPECT_EQ(view.historyLimit(), 5); // nothing applied before "确定"
    clickOk();
    EXPECT_EQ(view.historyLimit(), 0);
}

// The chart's menu changes the limit while the dialog is open: "确定"
// applies the limit only when it was changed in the dialog.
TEST_F(DialogTest, OkKeepsALimitTheMenuChangedWhileTheDialogWasOpen) {
    chooseFromMenu("act_history100000", "menu_historylimit");
    dialog.showAndRaise();
    QSpinBox* limit = control<QSpinBox>(QStringLiteral("iint_historylimit"));
    EXPECT_EQ(limit->value(), 100'000);
    chooseFromMenu("act_history0", "menu_historylimit");
    // 15 ticks of 10,000 make 150,000 samples, more than the 100,000 the dialog was opened with.
    // Had "确定" written that old limit back, the curve would have been cut and the count below
    // would fail.
    for (int i = 0; i < 15; ++i)
        tick(10'000);
    EXPECT_EQ(limit->text(), QStringLiteral("不限")); // the box follows the menu
    QTest::mouseClick(control<QPushButton>(QStringLiteral("btn_ok")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(view.historyLimit(), 0);
    EXPECT_EQ(view.sampleCount(1), 150'000);

    // A limit typed in the dialog is the operator's choice, whatever the menu did since.
    dialog.showAndRaise();
    limit->setValue(120'000);
    chooseFromMenu("act_history100000", "menu_historylimit");
    // The menu's limit acts at once and cuts the 150,000 samples to 100,000.
    EXPECT_EQ(view.sampleCount(1), 100'000);
    // Once edited, the box no longer follows the menu.
    EXPECT_EQ(limit->value(), 120'000);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("btn_ok")), Qt::LeftButton);
    EXPECT_EQ(view.historyLimit(), 120'000);
}

TEST_F(DialogTest, ScaleNotAboveZeroBecomesOne) {
    struct Case {
        double typed;
        float stored;
    };
    // Zero and a negative number are both stored as 1, while 0.25 passes unchanged, so small
    // positive scales remain possible.
    for (const Case c : {Case{0.0, 1.0f}, Case{-1.0, 1.0f}, Case{0.25, 0.25f}}) {
        dialog.show();
        scaleInput(5)->setValue(c.typed);
        clickOk();
        EXPECT_EQ(channels[4].Scale, c.stored) << c.typed;
        // Shown again to read back the stored scale: a typed 0 now appears as 1.00.
        dialog.show();
        EXPECT_EQ(scaleInput(5)->text(), QString::number(c.stored, 'f', 2)) << c.typed;
        // Showing refills a hidden dialog only, so the next case needs it closed.
        dialog.hide();
    }
}

TEST_F(DialogTest, UntouchedScalesKeepTheirDigitsBeyondTheTwoShown) {
    channels[0].Scale = 0.125f;
    channels[1].Scale = 0.001f; // shown as 0.00, still not zero
    dialog.show();
    EXPECT_EQ(scaleInput(2)->text(), QStringLiteral("0.00"));
    clickOk();
    EXPECT_EQ(channels[0].Scale, 0.125f);
    // Taken from the text, 0.00 would count as not above zero and be stored as 1. An untouched box
    // must hand back its exact value instead.
    EXPECT_EQ(channels[1].Scale, 0.001f);
}

TEST_F(DialogTest, BadLineWidthStopsAfterTheFirstCurvesColour) {
    dialog.show();
    // Puts known values into the controls, so the edits below are the only differences from the
    // defaults.
    clickDefaults();
    colorButton(1)->setColor(0x0000FF);
    colorButton(2)->setColor(0x00FF00);
    scaleInput(1)->setValue(4);
    windowBox()->setValue(3000);
    lineWidthBox()->setEditText(QStringLiteral("abc"));
    clickOk();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("''abc'' is not a valid integer value"));
    // Staying open lets the operator correct the width without losing the other edits.
    EXPECT_TRUE(dialog.isVisible());
    // Curve 1's colour is written before the width is read, and the bad width stops the rest.
    // Curve 2's colour, the scale and the window therefore keep their old values, and nothing is
    // rolled back.
    EXPECT_EQ(view.seriesColor(1), 0x0000FF);
    EXPECT_EQ(view.seriesColor(2), DefaultSeriesColors[1]);
    EXPECT_EQ(view.lineWidth(), 1);
    EXPECT_EQ(channels[0].Scale, 1.0f);
    EXPECT_EQ(cursor.window, 1500);
}

TEST_F(DialogTest, WiderWindowMovesTheAxisEndOnlyWhileNextXIsBelowIt) {
    struct Case {
        int nextX;
        double expectedUpper;
    };
    // With next_x at 200 the axis end moves from 1500 to 3000. With next_x at 5000 it stays at
    // 1500, since it lies beyond both windows.
    for (const Case c : {Case{200, 3000}, Case{5000, 1500}}) {
        // The first case leaves the window at 3000, so the start is restored; initWindow then puts
        // the axis back to 0 to 1500.
        cursor.window = 1500;
        view.initWindow();
        cursor.next_x = c.nextX;
        dialog.show();
        windowBox()->setValue(3000);
        clickOk();
        EXPECT_EQ(cursor.window, 3000);
        EXPECT_DOUBLE_EQ(bottom().upper, c.expectedUpper) << c.nextX;
        EXPECT_DOUBLE_EQ(bottom().lower, 0) << c.nextX;
    }
}

TEST_F(DialogTest, DefaultsThenCloseBoxChangeNothingDefaultsThenOkApplyThem) {
    view.setSeriesColor(9, 0x010203);
    view.setLineWidth(2);
    view.setDrawAllPoints(true);
    channels[8].Scale = 3.0f;
    cursor.window = 800;
    cursor.next_x = 5000;

    dialog.show();
    clickDefaults();
    EXPECT_EQ(colorButton(9)->color(), DefaultSeriesColors[8]);
    EXPECT_EQ(windowBox()->value(), 1500);
    dialog.close();
    EXPECT_EQ(view.seriesColor(9), 0x010203);
    EXPECT_EQ(view.lineWidth(), 2);
    EXPECT_TRUE(view.drawAllPoints());
    EXPECT_EQ(channels[8].Scale, 3.0f);
    EXPECT_EQ(cursor.window, 800);

    // This showing refills the controls with the old settings, so the defaults have to be chosen
    // again before "确定".
    dialog.show();
    clickDefaults();
    clickOk();
    for (int n = 1; n <= kSeriesCount; ++n) {
        EXPECT_EQ(view.seriesColor(n), DefaultSeriesColors[static_cast<std::size_t>(n - 1)]);
        EXPECT_EQ(view.seriesLineWidth(n), 1);
        EXPECT_FALSE(view.seriesDrawAllPoints(n));
        EXPECT_EQ(channels[n - 1].Scale, 1.0f);
    }
    EXPECT_EQ(cursor.window, 1500);
}

TEST_F(DialogTest, ColourButtonTakesThePickedColourAndIgnoresACancel) {
    ColorButton* button = colorButton(6);
    // Replaces the colour dialog, which would otherwise wait for a user.
    button->setColorPicker([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
    button->click();
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 is 0x030201.
    EXPECT_EQ(button->color(), 0x030201);
    // An invalid colour is how Qt's colour dialog reports a cancel.
    button->setColorPicker([](const QColor&, QWidget*) { return QColor(); });
    button->click();
    EXPECT_EQ(button->color(), 0x030201);
}

// A sink that plots into the view, as the window does.
class ViewSink final : public RxSink {
public:
    explicit ViewSink(WaveView& view) : m_view(view) {}
    void addSample(int series, double x, double y) override { m_view.addSample(series, x, y); }
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}

private:
    // Not owned; the view must outlive the sink.
    WaveView& m_view;
};

TEST_F(DialogTest, NewScaleAppliesToLaterSamplesOnly) {
    LinkState state;
    state.frames[0].Enabled = true;
    state.frames[0].ItemType[0] = kUint16;
    for (int c = 0; c < kChannelCount; ++c)
        state.channels[c].SourceItem = 29; // nothing else takes item 0
    // Set after the loop, which would overwrite it. Index 2 feeds Series3, the curve read at the
    // end.
    state.channels[2].SourceItem = 0;
    RxSwitches switches;
    switches.waveShow = true;
    ViewSink sink(view);
    DecodeContext context{state, switches, sink};
    const std::array<std::uint8_t, 6> frame{0x88, 0xA1, 0x02, 0x03, 0xE8, 0x00};

    // Works on the decoder's own channels and cursor, not on those of the fixture's dialog.
    WaveSettingsDialog stateDialog(view, state.channels, state.wave);
    decodeCustomFrame(frame.data(), 0, 0, 2, context);
    stateDialog.show();
    stateDialog.findChild<ScaleInput*>(QStringLiteral("iang_wavezoom3"))->setValue(0.5);
    stateDialog.btn_okClick();
    // The same bytes as before, so the scale is the only thing that differs between the two
    // samples.
    decodeCustomFrame(frame.data(), 0, 0, 2, context);

    const WaveGraph& curve = *view.chart().series(3);
    ASSERT_EQ(curve.sampleCount(), 2);
    EXPECT_EQ(curve.sample(0).key, 0);
    // The first sample keeps 1000 after the change to 0.5 and the second arrives as 500: the scale
    // is applied when a sample is stored, not when it is drawn.
    EXPECT_EQ(curve.sample(0).value, 1000);
    EXPECT_EQ(curve.sample(1).key, 1);
    EXPECT_EQ(curve.sample(1).value, 500);
}

} // namespace
} // namespace torvex::test
