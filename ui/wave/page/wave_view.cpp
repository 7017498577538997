/*
 * Joins the chart, its scroll bar, the hold, the read-out, the export and the menu into the wave
 * page. The scroll bar's value is the right edge of the visible window: followStep() moves it as
 * columns arrive, and its valueChanged leads to scr_wave_bChange(), which sets the axis. Since an
 * unchanged value sends no signal, code that must move the window calls that slot itself. A hold
 * stops this following and keeps the samples from the history limit until setHeld(false) or
 * clearWave() ends it. The shared WaveCursor supplies the newest column and the window width.
 */
#include "ui/wave/page/wave_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/overlays/cursor_readout.h"
#include "ui/wave/page/process_memory.h"
#include "ui/wave/page/wave_export.h"
#include "ui/wave/page/wave_hold.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/widgets/steady_scroll_bar.h"

namespace torvex {

// The menu is given *m_export and the hold and read-out are given *m_chart, so the class must
// declare those members in an order that creates the chart and the export first. The scroll bar
// gets its range before it is connected, so this setup moves no window.
WaveView::WaveView(WaveCursor& cursor, QWidget* parent)
    : QWidget(parent), m_cursor(cursor), m_chart(new WavePlot(this)),
      m_scroll(new SteadyScrollBar(Qt::Horizontal, this)), m_hold(new WaveHold(*m_chart)),
      m_readout(new CursorReadout(*m_chart)), m_export(new WaveExport(*this, this)),
      m_menu(new WaveMenu(*this, *m_export)) {
    m_chart->setGeometry(0, 0, kChartWidth, kChartHeight);
    m_scroll->setObjectName(QStringLiteral("scr_wave_b"));
    m_scroll->setGeometry(0, kChartHeight, kChartWidth, kScrollBarHeight);
    m_scroll->setRange(0, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    setMinimumSize(kChartWidth, kChartHeight + kScrollBarHeight);
    connect(m_scroll, &QScrollBar::valueChanged, this, &WaveView::scr_wave_bChange);
    connect(m_chart->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &WaveView::analysisRangeChanged);
    connect(&m_chart->cursors(), &ChartCursors::changed, this, &WaveView::analysisRangeChanged);
}

void WaveView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chart never gets lower than kChartHeight; the scroll bar sits directly below it and
    // follows the width.
    const int chartHeight = std::max(kChartHeight, height() - kScrollBarHeight);
    m_chart->setGeometry(0, 0, width(), chartHeight);
    m_scroll->setGeometry(0, chartHeight, width(), kScrollBarHeight);
}

// Functions that take a curve number from a caller check the result for null. The loops over 1 to
// kSeriesCount use it directly and rely on each of those curves being there.
WaveGraph* WaveView::graph(int series) const {
    return m_chart->series(series);
}

void WaveView::addSample(int series, double x, double y) {
    if (WaveGraph* g = graph(series))
        g->addSample(x, y);
}

void WaveView::scr_wave_bChange() {
    // A window below one sample can only come from a hand-edited settings
    // file; it is shown as one sample wide.
    const int window = std::max(1, m_cursor.window);
    // At position 3000 with a window of 1500 the chart shows columns 1500 to 3000.
    const int position = m_scroll->value();
    m_chart->showWindow(static_cast<double>(position) - window, position);
}

void WaveView::followStep(int nextX) {
    if (m_hold->held()) {
        m_hold->showArrived(nextX, notStoredFrom());
        emit samplesArrived();
        return;
    }
    // Once the columns pass the window's end, range and value grow together and valueChanged moves
    // the window: at a maximum of 1500, nextX 1501 shows 1 to 1501. Before that the window stands
    // still, so the new samples need a replot request of their own. The maximum must be raised
    // first, or setValue() would be cut off at the old one.
    const int maximum = m_scroll->maximum();
    if (maximum < nextX) {
        m_scroll->setMaximum(nextX);
        m_scroll->setValue(nextX);
    } else if (nextX < maximum) {
        m_chart->requestReplot();
    }
    emit samplesArrived();
}

// The first column whose samples a full held history did not store.
std::optional<int> WaveView::notStoredFrom() const {
    std::optional<int> first;
    for (const WaveGraph* g : m_chart->allSeries()) {
        const SampleStore& samples = g->samples();
        // The earliest column over all curves counts: if one curve refused samples from column
        // 9000 and another from 8500, the answer is 8500. With nothing refused it stays empty.
        if (samples.refused() > 0 && (!first || samples.firstRefusedColumn() < *first))
            first = samples.firstRefusedColumn();
    }
    return first;
}

// While held, the history limit takes nothing away: what the picture shows,
// and everything newer, stays until the hold ends.
void WaveView::setHeld(bool held) {
    if (held) {
        if (m_hold->held())
            return;
        // The samples are protected before the hold begins, so the limit can't remove any that the
        // held picture shows.
        for (WaveGraph* g : m_chart->allSeries())
            g->setSamplesKept(true);
        m_hold->hold(m_cursor.next_x);
        return;
    }
    if (!m_hold->held())
        return;
    // Measured before the limit applies again, because dropping the samples gathered during the
    // hold may free enough memory to be worth returning.
    const std::size_t bytesBefore = historyBytes();
    for (WaveGraph* g : m_chart->allSeries())
        g->setSamplesKept(false);
    returnMemoryFreedSince(bytesBefore);
    m_hold->release();
    // followStep() left the scroll bar alone during the hold, so its range has to catch up before
    // the value can jump to the newest column.
    if (m_scroll->maximum() < m_cursor.next_x)
        m_scroll->setMaximum(m_cursor.next_x);
    const int before = m_scroll->value();
    m_scroll->setValue(m_scroll->maximum());
    if (m_scroll->value() == before)
        scr_wave_bChange(); // a zoom or pan of the bottom axis ends as for any move
    m_chart->restoreAxes();
}

void WaveView::setTimeBase(const TimeBaseSettings& settings) {
    // Equal settings end here, so timeBaseChanged is sent only for a real change.
    if (settings == m_chart->timeBase().settings())
        return;
    m_chart->setTimeBase(settings);
    emit timeBaseChanged();
}

const TimeBaseSettings& WaveView::timeBaseSettings() const {
    return m_chart->timeBase().settings();
}

const TimeBase& WaveView::timeBase() const {
    return m_chart->timeBase();
}

void WaveView::setCursorsOn(bool on) {
    m_chart->cursors().setOn(on);
}

bool WaveView::cursorsOn() const {
    return m_chart->cursors().isOn();
}

ChartCursors& WaveView::cursors() const {
    return m_chart->cursors();
}

bool WaveView::analysisBetweenCursors() const {
    return m_chart->analysisBetweenCursors();
}

QCPRange WaveView::analysisRange() const {
    return m_chart->analysisRange();
}

void WaveView::setStatisticsOn(bool on) {
    m_chart->statistics().setOn(on);
}

bool WaveView::statisticsOn() const {
    return m_chart->statistics().isOn();
}

ChartStatistics& WaveView::statistics() const {
    return m_chart->statistics();
}

std::vector<int> WaveView::shownSeries() const {
    std::vector<int> shown;
    for (int n = 1; n <= kSeriesCount; ++n) {
        if (graph(n)->visible())
            shown.push_back(n);
    }
    return shown;
}

// Passing the stop column keeps analysis in step with the picture: during a hold it is the held
// column, otherwise infinity. The torvex:: prefix is needed because this member hides the free
// function of the same name.
std::vector<WaveSample> WaveView::samplesIn(int series, const QCPRange& columns) const {
    const WaveGraph* g = graph(series);
    if (!g)
        return {};
    return torvex::samplesIn(g->samples(), columns, m_chart->stopX());
}

// A control that takes typed text keeps its own Ctrl+C.
bool WaveView::typingFocus() {
    // With no widget in focus the pointer is null, each cast gives null and the answer is false.
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
}

// Left and Right move cursor A, with Shift cursor B; Ctrl makes the step ten columns.
bool WaveView::analysisKey(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (cursorsOn() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const int step =
            (key == Qt::Key_Left ? -1 : 1) * (modifiers.testFlag(Qt::ControlModifier) ? 10 : 1);
        m_chart->cursors().step(modifiers.testFlag(Qt::ShiftModifier) ? ChartCursors::Which::B
                                                                      : ChartCursors::Which::A,
                                step);
        return true;
    }
    // Auto-repeat is left out, or a key held down would switch the tool on and off over and over.
    // The arrow keys above do repeat, so a cursor can be run along the curve.
    if ((key == Qt::Key_F5 || key == Qt::Key_F6) && !event.isAutoRepeat()) {
        if (key == Qt::Key_F5)
            setCursorsOn(!cursorsOn());
        else
            setStatisticsOn(!statisticsOn());
        return true;
    }
    if (event.matches(QKeySequence::Copy) && statisticsOn() && !typingFocus()) {
        m_chart->statistics().copyToClipboard();
        return true;
    }
    // Handlers are asked in the order they were added, and the first to return true ends the
    // search. They see only keys the page's own tools did not take.
    for (const auto& handler : m_keyHandlers) {
        if (handler(event))
            return true;
    }
    return false;
}

void WaveView::addKeyHandler(std::function<bool(const QKeyEvent&)> handler) {
    m_keyHandlers.push_back(std::move(handler));
}

void WaveView::setReadoutOn(bool on) {
    m_readout->setOn(on);
}

bool WaveView::readoutOn() const {
    return m_readout->isOn();
}

bool WaveView::held() const {
    return m_hold->held();
}

// Negative limits become 0. The limit is handed to the curves even when it is unchanged, but only
// a change sends historyLimitChanged, which the settings dialog listens to.
void WaveView::setHistoryLimit(int limit) {
    limit = std::max(limit, 0);
    const bool changed = limit != m_historyLimit;
    m_historyLimit = limit;
    const std::size_t before = historyBytes();
    for (int n = 1; n <= kSeriesCount; ++n)
        graph(n)->setSampleLimit(m_historyLimit);
    returnMemoryFreedSince(before);
    m_chart->requestReplot();
    if (changed)
        emit historyLimitChanged(m_historyLimit);
}

void WaveView::returnMemoryFreedSince(std::size_t bytesBefore) const {
    // Written as a sum because the sizes are unsigned: if the history had grown meanwhile,
    // bytesBefore minus the new size would wrap to a huge number and pass the test.
    if (bytesBefore >= historyBytes() + kReturnMemoryAfterBytes)
        returnFreedMemory();
}

std::size_t WaveView::historyBytes() const {
    std::size_t bytes = 0;
    for (int n = 1; n <= kSeriesCount; ++n)
        bytes += graph(n)->samples().bytesHeld();
    return bytes;
}

void WaveView::setFlightNames(bool on) {
    m_flightNames = on;
    m_chart->setFlightNames(on, m_cursor.next_x);
}

void WaveView::clearWave(int window) {
    m_hold->release(); // the clear below moves the window itself
    const std::size_t before = historyBytes();
    // A hold ended by clearWave() bypasses setHeld(false), so the protection from the limit is
    // lifted here. Clearing first means there are no old samples left for the limit to work on.
    for (WaveGraph* g : m_chart->allSeries()) {
        g->clearSamples();
        g->setSamplesKept(false);
    }
    returnMemoryFreedSince(before);
    m_chart->resetTimeBase();
    m_cursor.next_x = 0;
    m_scroll->setRange(window, window); // moves the window when the position changes
    m_chart->requestReplot();
}

void WaveView::initWindow(int window) {
    // Both ends are set to window, which forces the value there too: from a range of 0 to 0,
    // window 1500 leaves the value at 0 after setMaximum() and moves it to 1500 with setMinimum().
    // The old value is kept to tell whether a signal was sent.
    const int before = m_scroll->value();
    m_scroll->setMaximum(window);
    m_scroll->setMinimum(window);
    if (m_scroll->value() == before)
        scr_wave_bChange(); // no position change, but the axis still shows 0 … window
    m_chart->setLeftAxisAutomatic(true);
}

void WaveView::setBottomAxisMaximum(int maximum) {
    m_chart->setWindowMaximum(maximum);
}

// Goes through the chart rather than the curve itself; a number without a curve is ignored.
void WaveView::setSeriesVisible(int series, bool visible) {
    if (WaveGraph* g = graph(series))
        m_chart->setSeriesShown(*g, visible);
}

bool WaveView::seriesVisible(int series) const {
    const WaveGraph* g = graph(series);
    return g && g->visible();
}

void WaveView::setSeriesColor(int series, int color) {
    if (WaveGraph* g = graph(series)) {
        g->setColor(color);
        m_chart->requestReplot();
    }
}

int WaveView::seriesColor(int series) const {
    // A number without a curve reads as colour 0; the other getters likewise fall back to width 1,
    // false or a count of 0.
    const WaveGraph* g = graph(series);
    return g ? g->color() : 0;
}

void WaveView::setSeriesLineWidth(int series, int width) {
    if (WaveGraph* g = graph(series)) {
        g->setLineWidth(width);
        m_chart->requestReplot();
    }
}

int WaveView::seriesLineWidth(int series) const {
    const WaveGraph* g = graph(series);
    return g ? g->lineWidth() : 1;
}

void WaveView::setSeriesDrawAllPoints(int series, bool on) {
    if (WaveGraph* g = graph(series)) {
        g->setDrawAllPoints(on);
        m_chart->requestReplot();
    }
}

bool WaveView::seriesDrawAllPoints(int series) const {
    const WaveGraph* g = graph(series);
    return g && g->drawAllPoints();
}

void WaveView::setDataLabelsVisible(int series, bool visible) {
    if (WaveGraph* g = graph(series)) {
        g->setDataLabelsVisible(visible);
        m_chart->requestReplot();
    }
}

bool WaveView::dataLabelsVisible(int series) const {
    const WaveGraph* g = graph(series);
    return g && g->dataLabelsVisible();
}

int WaveView::sampleCount(int series) const {
    const WaveGraph* g = graph(series);
    return g ? g->sampleCount() : 0;
}

void WaveView::setLineWidth(int width) {
    // Uses the single-curve setter, so each curve is null-checked and asks for a replot just as
    // when it is set alone.
    for (int n = 1; n <= kSeriesCount; ++n)
        setSeriesLineWidth(n, width);
}

void WaveView::setDrawAllPoints(bool on) {
    for (int n = 1; n <= kSeriesCount; ++n)
        setSeriesDrawAllPoints(n, on);
}

void WaveView::setLegendVisible(bool visible) {
    m_chart->setLegendShown(visible);
}

bool WaveView::legendVisible() const {
    return m_chart->legendShown();
}

} // namespace torvex
