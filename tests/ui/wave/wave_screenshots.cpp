// Renders the wave page with a few curves and the wave dialog to PNG files:
// wave_screenshots <folder>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <cmath>

#include "ui/wave/analysis/signal_analysis.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/step_overlay.h"
#include "ui/wave/page/time_base_dialog.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_settings_dialog.h"
#include "ui/wave/page/wave_view.h"

using namespace torvex;

// Fills a wave view with computed curves, drives it from one state to the next and saves a grab of
// each as a PNG in the folder given as the first argument, or in the current one. The first shots
// share one view, so later stages switch off what earlier ones switched on; the shots with every
// tool use a cursor and view of their own. Samples go in at next_x, which the code here advances
// itself, and followStep then lets the window follow. Events are processed after a popup, a dialog
// or a tool appears, so that pending layout and painting reach the picture.
int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin while it is constructed. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    WaveCursor cursor;
    Channels channels;
    WaveView view(cursor);
    view.resize(WaveView::kChartWidth, WaveView::kChartHeight + WaveView::kScrollBarHeight);
    view.initWindow();
    for (int n = 1; n <= 6; ++n)
        view.setSeriesVisible(n, true);
    view.show();

    // Three attitude-like curves and three noisy sensor-like ones.
    while (cursor.next_x < 2600) {
        const double t = cursor.next_x / 60.0;
        // Takes the column before advancing, so all six curves share one x and next_x stays the
        // first free column.
        const int x = cursor.next_x++;
        view.addSample(1, x, 30 * std::sin(t));
        view.addSample(2, x, 20 * std::sin(0.7 * t + 1));
        view.addSample(3, x, 45 * std::cos(0.31 * t));
        view.addSample(4, x, -40 + 6 * std::sin(7.3 * t) + 3 * std::sin(31 * t));
        view.addSample(5, x, 55 + 4 * std::sin(5.1 * t));
        // Integer division makes blocks of 200 columns: 0 to 199 give -15, 200 to 399 give 15, so
        // one period is 400 columns.
        view.addSample(6, x, (x / 200) % 2 ? 15.0 : -15.0);
        if (x % 40 == 0)
            view.followStep(cursor.next_x);
    }
    // The last step inside the loop came at x 2560; this one takes in the remaining 39 columns.
    view.followStep(cursor.next_x);
    view.setDataLabelsVisible(3, true);
    view.chart().replot();
    view.grab().save(folder.filePath(QStringLiteral("wave_page.png")));

    // Held, with samples still arriving, and the read-out at the mouse.
    view.setDataLabelsVisible(3, false);
    view.setHeld(true);
    for (int i = 0; i < 137; ++i) {
        const int x = cursor.next_x++;
        view.addSample(1, x, 0);
    }
    view.followStep(cursor.next_x);
    view.setReadoutOn(true);
    WavePlot& chart = view.chart();
    // Column 2180 lies before the hold at 2600, where all six curves have samples.
    const QPointF mouse(chart.xAxis->coordToPixel(2180), chart.axisRect()->rect().center().y());
    // No button is pressed, so the chart sees a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, mouse, chart.mapToGlobal(mouse), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    chart.replot();
    QApplication::processEvents();
    view.grab().save(folder.filePath(QStringLiteral("wave_hold_readout.png")));

    // The menu of a right click, drawn where it opens.
    view.setReadoutOn(false);
    chart.replot();
    const QPoint click = chart.axisRect()->rect().topLeft() + QPoint(250, 10);
    view.menu().popup(click);
    QApplication::processEvents();
    // The menu is a window of its own and is not part of the view's grab, so it is painted into
    // the picture afterwards.
    QPixmap page = view.grab();
    {
        // The inner scope ends the painter before the pixmap is saved.
        QPainter painter(&page);
        QMenu* menu = view.menu().menu();
        // Both windows meet in global coordinates: the menu's corner is mapped to the screen and
        // from there into the view.
        painter.drawPixmap(view.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    page.save(folder.filePath(QStringLiteral("wave_menu.png")));
    view.menu().menu()->close();

    // A time axis of 2 ms a column, the two cursors over one period of the
    // square wave, and the statistics between them.
    view.setHeld(false);
    TimeBaseSettings time;
    time.kind = TimeBaseKind::Period;
    time.periodMs = 2;
    view.setTimeBase(time);
    for (int n : {2, 3, 5})
        view.setSeriesVisible(n, false);
    view.setCursorsOn(true);
    // 2200 / 200 is 11, so columns 2200 to 2399 are at 15 and 2400 to 2599 at -15. The cursors
    // span that one period: 400 columns at 2 ms, or 800 ms.
    view.cursors().place(ChartCursors::Which::A, 2200);
    view.cursors().place(ChartCursors::Which::B, 2600);
    view.setStatisticsOn(true);
    chart.replot();
    QApplication::processEvents();
    view.grab().save(folder.filePath(QStringLiteral("wave_cursors_statistics.png")));
    view.setCursorsOn(false);
    view.setStatisticsOn(false);
    for (int n : {2, 3, 5})
        view.setSeriesVisible(n, true);

    // The time-axis dialog as the menu opens it, a 16-bit millisecond clock
    // on Series3 chosen.
    TimeBaseSettings clock;
    clock.kind = TimeBaseKind::Channel;
    clock.channel = 3;
    clock.channelBits = 16;
    clock.periodMs = 2;
    TimeBaseDialog& timeDialog = view.menu().timeBaseDialog();
    timeDialog.showFor(clock);
    QApplication::processEvents();
    timeDialog.grab().save(folder.filePath(QStringLiteral("time_base_dialog.png")));
    timeDialog.close();

    // Every tool at once: held, the read-out by the cursors' table, cursors,
    // statistics and the step response of Series7 to the square wave of
    // Series6, at the design font and at 12 points.
    {
        WaveCursor allCursor;
        WaveView all(allCursor);
        all.resize(WaveView::kChartWidth, WaveView::kChartHeight + WaveView::kScrollBarHeight);
        all.initWindow();
        for (int n : {1, 6, 7})
            all.setSeriesVisible(n, true);
        // Declared after the view it works on, so it is destroyed first.
        SignalAnalysis analysis(all);
        analysis.step().setCurves(6, 7);
        all.show();
        // y starts on the first set point with no speed, so the loop rests at -15 until the step
        // at column 500.
        double y = -15, speed = 0;
        while (allCursor.next_x < 1500) {
            const int x = allCursor.next_x++;
            const double setpoint = x < 500 ? -15.0 : 15.0;
            // At column 500 the error is 30, so speed becomes 0.6 and y -14.4; at 501 speed gains
            // 0.02 * 29.4 - 0.15 * 0.6 = 0.498, which makes 1.098, and y reaches -13.302.
            speed += 0.02 * (setpoint - y) - 0.15 * speed; // a lightly damped loop
            y += speed;
            all.addSample(1, x, 30 * std::sin(x / 60.0));
            all.addSample(6, x, setpoint);
            all.addSample(7, x, y);
        }
        all.followStep(allCursor.next_x);
        all.setCursorsOn(true);
        // 420 and 1300 enclose the step at column 500.
        all.cursors().place(ChartCursors::Which::A, 420);
        all.cursors().place(ChartCursors::Which::B, 1300);
        all.setStatisticsOn(true);
        analysis.step().setOn(true);
        all.setReadoutOn(true);
        all.setHeld(true);
        WavePlot& plot = all.chart();
        // The list is built once before the loop, so its first entry is the font size from before
        // setFont.
        for (const double points : {QApplication::font().pointSizeF(), 12.0}) {
            QFont font = QApplication::font();
            font.setPointSizeF(points);
            QApplication::setFont(font);
            QApplication::processEvents();
            // Read again on each pass, after events ran, because the new font can change the
            // plot's size.
            const QRect area = plot.axisRect()->rect();
            const QPointF at(area.left() + 60, area.top() + 40);
            QMouseEvent over(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&plot, &over);
            // The step marks appear while events run. The wait ends as soon as they exist, or
            // after 40 rounds with a 10 ms pause in each, so the program cannot hang here.
            for (int i = 0; i < 40 && !analysis.step().overlay().marks(); ++i) {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
                QThread::msleep(10);
            }
            plot.replot();
            QApplication::processEvents();
            all.grab().save(folder.filePath(points == 12.0
                                                ? QStringLiteral("wave_all_tools_12pt.png")
                                                : QStringLiteral("wave_all_tools.png")));
        }
        all.setHeld(false);
    }

    WaveSettingsDialog dialog(view, channels, cursor);
    // Set before the dialog is shown, because showing is what copies the scales into its boxes;
    // index 2 belongs to curve 3.
    channels[2].Scale = 0.5f;
    dialog.showAndRaise();
    QApplication::processEvents();
    dialog.grab().save(folder.filePath(QStringLiteral("wave_dialog.png")));
    return 0;
}
