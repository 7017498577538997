// The spectrum window and the step-response measurement through the chart's
// menu and real mouse and key events, on curves of known answers fed
// through the chart's own sample path.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>
#include <numbers>

#include "analysis/step_response.h"
#include "config/settings.h"
#include "tests/support/unit_step_figures.h"
#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/step_overlay.h"
#include "wave_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPeriodMs = 2.0;

class SignalAnalysisTest : public WaveFixture {
protected:
    SignalAnalysisTest() {
        view.initWindow();
        settle();
    }

    void useSamplePeriod(double ms) {
        TimeBaseSettings period;
        period.kind = TimeBaseKind::Period;
        period.periodMs = ms;
        view.setTimeBase(period);
    }

    // `count` samples of `f(t)` on `series`, t in seconds at kPeriodMs a
    // column, a refresh tick every 20 columns as frames would come.
    template <class F> void feed(int series, int count, F f) {
        for (int i = 0; i < count; ++i) {
            const int x = cursor.next_x++;
            view.addSample(series, x, f(x * kPeriodMs / 1000));
            if (x % 20 == 0)
                view.followStep(cursor.next_x);
        }
        view.followStep(cursor.next_x);
        settle();
    }

    // A key press on the wave view as the window passes it on.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return view.analysisKey(event);
    }

    // Opens the step-response submenu and then `inner` in it (or clicks
    // `name` in the submenu itself).
    void chooseInStepMenu(const char* name, const char* inner = nullptr) {
        QMenu* menu = openMenu();
        ASSERT_TRUE(menu);
        for (const char* sub : {"menu_stepresponse", inner}) {
            if (!sub)
                break;
            QMenu* next = menu->findChild<QMenu*>(QString::fromLatin1(sub));
            ASSERT_TRUE(next) << sub;
            menu->setActiveAction(next->menuAction());
            QTest::keyClick(menu, Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(next));
            menu = next;
        }
        QAction* action = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String(name) || a->text() == QLatin1String(name))
                action = a;
        }
        ASSERT_TRUE(action) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
    }

    void placeCursors(double a, double b) {
        if (!view.cursorsOn())
            chooseFromMenu("act_wavecursors");
        auto at = [&](double column) {
            return QPoint(qRound(chart.xAxis->coordToPixel(column)), plotPoint(0.5, 0.5).y());
        };
        QTest::mouseClick(&chart, Qt::LeftButton, {}, at(a));
        QTest::mouseClick(&chart, Qt::LeftButton, Qt::ShiftModifier, at(b));
        settle();
    }

    SignalAnalysis analysis{view};
};

TEST_F(SignalAnalysisTest, OffNothingFollowsTheChart) {
    useSamplePeriod(kPeriodMs);
    feed(1, 100, [](double t) { return std::sin(300 * t); });
    EXPECT_FALSE(analysis.step().isFollowing());
    ASSERT_TRUE(press(Qt::Key_F10));
    ASSERT_TRUE(press(Qt::Key_F11));
    SpectrumWindow& window = analysis.spectrumWindow();
    EXPECT_TRUE(window.isFollowing());
    EXPECT_TRUE(analysis.step().isFollowing());
    EXPECT_EQ(window.spectrum().sampleCount, 100u);

    ASSERT_TRUE(press(Qt::Key_F10));
    ASSERT_TRUE(press(Qt::Key_F11));
    EXPECT_FALSE(analysis.spectrumShown());
    EXPECT_FALSE(analysis.step().isOn());
    EXPECT_FALSE(window.isFollowing());
    EXPECT_FALSE(analysis.step().isFollowing());
    // Samples arrive and time passes: nothing is worked out.
    feed(1, 100, [](double t) { return std::sin(300 * t); });
    QTest::qWait(3 * SpectrumWindow::kRefreshMs);
    EXPECT_EQ(window.spectrum().sampleCount, 100u);
    EXPECT_FALSE(press(Qt::Key_F12)); // not a key of ours
}

TEST_F(SignalAnalysisTest, SpectrumOfASineFindsItsFrequencyAndAmplitude) {
    view.setSeriesVisible(1, true);
    const double hz = 37.3;
    feed(1, 1500, [&](double t) { return 0.5 + 2.0 * std::sin(2 * std::numbers::pi * hz * t); });

    chooseFromMenu("act_wavespectrum");
    ASSERT_TRUE(analysis.spectrumShown());
    SpectrumWindow& window = analysis.spectrumWindow();
    // The x axis is still in columns: the window says what it needs.
    EXPECT_TRUE(window.peaks().empty());
    EXPECT_TRUE(window.statusText().contains(QString::fromUtf8("时间轴")));

    useSamplePeriod(kPeriodMs);
    // Within a few refreshes of the window's own timer.
    QTRY_VERIFY_WITH_TIMEOUT(!window.peaks().empty(), 5000);
    EXPECT_EQ(window.spectrum().sampleCount, 1500u); // the visible window
    const double bin = window.spectrum().binWidth;
    EXPECT_NEAR(bin, 1.0 / (1500 * kPeriodMs / 1000), 1e-9);
    EXPECT_NEAR(window.peaks()[0].frequency, hz, bin);
    EXPECT_NEAR(window.spectrum().amplitude[0], 0.5, 0.05);
    // Hann reads low between bins; the flat top window reads the amplitude.
    auto* kind = window.findChild<QComboBox*>(QStringLiteral("cmb_spectrumwindow"));
    ASSERT_TRUE(kind);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_End);
    ASSERT_EQ(window.choice().window, WindowFunction::FlatTop);
    EXPECT_NEAR(window.peaks()[0].amplitude, 2.0, 0.04);
    // The list names the peak's frequency first, to a fraction of a bin.
    const QString listed = window.peaksText();
    const QRegularExpressionMatch first =
        QRegularExpression(QStringLiteral("([0-9.]+) Hz")).match(listed);
    ASSERT_TRUE(first.hasMatch()) << listed.toStdString();
    EXPECT_NEAR(first.captured(1).toDouble(), hz, bin) << listed.toStdString();

    // dB: the same peak at 20·log10(2).
    auto* db = window.findChild<QCheckBox*>(QStringLiteral("chk_spectrumdb"));
    QTest::mouseClick(db, Qt::LeftButton, {}, QPoint(5, db->height() / 2));
    ASSERT_TRUE(window.choice().decibels);
    EXPECT_TRUE(window.peaksText().contains(QStringLiteral("6.0 dB")))
        << window.peaksText().toStdString();

    // Between the cursors only their stretch counts.
    placeCursors(400, 1423);
    ASSERT_TRUE(view.analysisBetweenCursors());
    QTRY_COMPARE_WITH_TIMEOUT(window.spectrum().sampleCount, 1024u, 5000);
    EXPECT_TRUE(window.statusText().contains(QString::fromUtf8("光标之间")));

    // Live: a new tone arrives and the peak follows it.
    chooseFromMenu("act_wavecursors");
    feed(1, 1500, [&](double t) { return 3.0 * std::sin(2 * std::numbers::pi * 110 * t); });
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(window.peaks()[0].frequency - 110) < bin, 5000);

    // Closed, it no longer follows the chart.
    window.close();
    EXPECT_FALSE(analysis.spectrumShown());
    const std::size_t before = window.spectrum().sampleCount;
    feed(1, 300, [](double) { return 0.0; });
    QTest::qWait(3 * SpectrumWindow::kRefreshMs);
    EXPECT_EQ(window.spectrum().sampleCount, before);
    EXPECT_NEAR(window.peaks()[0].frequency, 110, bin);
}

TEST_F(SignalAnalysisTest, TooFewSamplesAreSaidNotShown) {
    useSamplePeriod(kPeriodMs);
    feed(1, 5, [](double t) { return t; });
    ASSERT_TRUE(press(Qt::Key_F10));
    SpectrumWindow& window = analysis.spectrumWindow();
    EXPECT_EQ(window.status(), SpectrumStatus::TooFewSamples);
    EXPECT_TRUE(window.peaks().empty());
    EXPECT_TRUE(window.statusText().contains(QString::fromUtf8("点数太少")));
}

struct StepCase {
    const char* name;
    double zeta; // 0: first order
    double omega;
    double tau;
};

double unitStep(const StepCase& c, double t) {
    if (t <= 0)
        return 0;
    if (c.zeta == 0)
        return 1 - std::exp(-t / c.tau);
    const double root = std::sqrt(1 - c.zeta * c.zeta);
    return 1 - std::exp(-c.zeta * c.omega * t) / root *
                   std::sin(c.omega * root * t + std::acos(c.zeta));
}

TEST_F(SignalAnalysisTest, StepResponsesOfKnownSystemsAreMeasuredAndDrawn) {
    const StepCase cases[] = {
        {"first order, 20 ms", 0, 0, 0.020},
        {"second order, zeta 0.3 at 8 Hz", 0.3, 2 * std::numbers::pi * 8, 0},
        {"second order, zeta 0.6 at 12 Hz", 0.6, 2 * std::numbers::pi * 12, 0},
    };
    view.setSeriesVisible(1, true);
    view.setSeriesVisible(3, true);
    useSamplePeriod(kPeriodMs);
    // Setpoint on Series3, response on Series1: not the default pair.
    chooseInStepMenu("act_stepresponse");
    ASSERT_TRUE(analysis.step().isOn());
    chooseInStepMenu("Series3", "menu_stepsetpoint");
    chooseInStepMenu("Series1", "menu_stepcurve");
    ASSERT_EQ(analysis.step().setpointCurve(), 3);
    ASSERT_EQ(analysis.step().responseCurve(), 1);

    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 0.5 s at rest, then a step of 150 held for 1 s.
        const int stepColumn = cursor.next_x + 250;
        for (int i = 0; i < 750; ++i) {
            const int x = cursor.next_x++;
            const double t = (x - stepColumn) * kPeriodMs / 1000;
            view.addSample(3, x, x >= stepColumn ? 150.0 : 0.0);
            view.addSample(1, x, 150.0 * unitStep(c, t));
            if (x % 20 == 0)
                view.followStep(cursor.next_x);
        }
        view.followStep(cursor.next_x);
        settle();
        placeCursors(stepColumn - 100, stepColumn + 490);
        QTRY_VERIFY_WITH_TIMEOUT(
            analysis.step().result().status == StepStatus::Ok &&
                std::abs(analysis.step().result().stepTime - stepColumn * kPeriodMs / 1000) < 1e-9,
            5000);
        const StepResponse& r = analysis.step().result();
        // The analytic figures, read finely off the unit response.
        const testing::UnitStepFigures want =
            testing::unitStepFigures([&](double t) { return unitStep(c, t); }, 1.5);
        EXPECT_NEAR(*r.riseTime, want.riseTime, 0.02 * want.riseTime);
        EXPECT_NEAR(*r.delay, want.delay, 0.02 * want.delay);
        EXPECT_NEAR(*r.settlingTime, want.settlingTime, 0.02 * want.settlingTime);
        EXPECT_NEAR(r.overshootPercent, want.overshootPercent,
                    std::max(0.02 * want.overshootPercent, 0.1));
        EXPECT_NEAR(r.finalValue, 150, 0.5);

        // Drawn where it happened: the marks in columns.
        const auto& marks = analysis.step().overlay().marks();
        ASSERT_TRUE(marks);
        EXPECT_DOUBLE_EQ(marks->stepColumn, stepColumn);
        ASSERT_TRUE(marks->riseFromColumn && marks->riseToColumn);
        EXPECT_NEAR(*marks->riseToColumn - *marks->riseFromColumn, want.riseTime * 1000 / kPeriodMs,
                    0.02 * want.riseTime * 1000 / kPeriodMs);
        const QStringList table = analysis.step().tableLines();
        EXPECT_EQ(table[0], QString::fromUtf8("阶跃响应\tSeries3 → Series1"));
        EXPECT_TRUE(table.join('\n').contains(
            QString::fromUtf8("超调\t%1 %").arg(r.overshootPercent, 0, 'f', 1)));
    }

    // The figures go to the clipboard as text.
    QApplication::clipboard()->clear();
    chooseInStepMenu("act_stepcopy");
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QString::fromUtf8("阶跃响应\tSeries3 → Series1\n")));
    EXPECT_TRUE(copied.contains(QString::fromUtf8("上升 (10–90 %)\t")));

    // The overlay is on the picture; off, the picture is the plain chart again.
    chart.replot();
    const QImage on = chart.grab().toImage();
    ASSERT_TRUE(press(Qt::Key_F11));
    EXPECT_FALSE(analysis.step().isOn());
    chart.replot();
    EXPECT_NE(chart.grab().toImage(), on);
}

TEST_F(SignalAnalysisTest, WhatCannotBeMeasuredIsSaidOnTheChart) {
    view.setSeriesVisible(1, true);
    for (int i = 0; i < 600; ++i) {
        const int x = cursor.next_x++;
        view.addSample(1, x, x < 300 ? 0.0 : 1.0); // the setpoint steps at column 300
        view.addSample(2, x, 5.0);                 // the response never moves
    }
    view.followStep(cursor.next_x);
    settle();
    ASSERT_TRUE(press(Qt::Key_F11));
    EXPECT_EQ(analysis.step().result().status, StepStatus::NoResponse);
    EXPECT_FALSE(analysis.step().overlay().marks());
    EXPECT_TRUE(analysis.step().tableLines().join(' ').contains(QString::fromUtf8("没有变化")));
    EXPECT_FALSE(analysis.step().inSeconds()); // no time base: columns

    // Both cursors after the step: no step between them.
    placeCursors(350, 550);
    QTRY_COMPARE_WITH_TIMEOUT(analysis.step().result().status, StepStatus::NoStep, 5000);
    EXPECT_TRUE(analysis.step().tableLines().join(' ').contains(QString::fromUtf8("没有阶跃")));
}

TEST_F(SignalAnalysisTest, ChoicesAreKeptInTheSettings) {
    TorvexSettings s;
    EXPECT_FALSE(s.waveSpectrum);
    EXPECT_FALSE(s.waveStep);
    s.waveSpectrum = true;
    s.waveSpectrumCurve = 4;
    s.waveSpectrumWindow = static_cast<int>(WindowFunction::BlackmanHarris);
    s.waveSpectrumDecibels = true;
    s.waveStep = true;
    s.waveStepSetpoint = 7;
    s.waveStepResponse = 9;
    analysis.apply(s);
    EXPECT_TRUE(analysis.spectrumShown());
    EXPECT_EQ(analysis.spectrumWindow().choice(),
              (SpectrumChoice{4, WindowFunction::BlackmanHarris, true}));
    EXPECT_TRUE(analysis.step().isOn());

    TorvexSettings back;
    analysis.store(back);
    EXPECT_TRUE(back.waveSpectrum);
    EXPECT_EQ(back.waveSpectrumCurve, 4);
    EXPECT_EQ(back.waveSpectrumWindow, static_cast<int>(WindowFunction::BlackmanHarris));
    EXPECT_TRUE(back.waveSpectrumDecibels);
    EXPECT_TRUE(back.waveStep);
    EXPECT_EQ(back.waveStepSetpoint, 7);
    EXPECT_EQ(back.waveStepResponse, 9);

    // A file without them: everything off, as before.
    analysis.apply(TorvexSettings{});
    EXPECT_FALSE(analysis.spectrumShown());
    EXPECT_FALSE(analysis.step().isOn());
}

} // namespace
} // namespace torvex::test
