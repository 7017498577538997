#include "ui/wave/chart/wave_plot.h"

#include <cmath>
#include <vector>

#include "ui/wave/chart/background_paint_buffer.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/chart/chart_gestures.h"
#include "ui/wave/chart/column_ticker.h"
#include "ui/wave/chart/series_legend_item.h"
#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/overlays/chart_statistics.h"
#include "ui/wave/overlays/data_labels.h"

namespace torvex {

namespace {

const QColor kBackground(38, 38, 38); // 2500134
const QColor kAxisLine(128, 128, 128);
const QColor kAxisLabels(255, 128, 0); // 33023
const QColor kGrid(70, 70, 70);
constexpr int kLegendRow = 1;

// What the flight-status frame puts on Series1 … Series12.
constexpr const char* kFlightNames[] = {"ACC_X", "ACC_Y", "ACC_Z", "GYRO_X", "GYRO_Y", "GYRO_Z",
                                        "MAG_X", "MAG_Y", "MAG_Z", "ROLL",   "PITCH",  "YAW"};

void styleAxis(QCPAxis& axis) {
    axis.setBasePen(QPen(kAxisLine));
    axis.setTickPen(QPen(kAxisLine));
    axis.setSubTickPen(QPen(kAxisLine));
    axis.setTickLabelColor(kAxisLabels);
    axis.setLabelColor(kAxisLabels);
    axis.grid()->setPen(QPen(kGrid, 0, Qt::DotLine));
    axis.grid()->setZeroLinePen(Qt::NoPen);
}

} // namespace

WavePlot::WavePlot(QWidget* parent)
    : QCustomPlot(parent), m_overlayLayout(new OverlayLayout(this)) {
    setObjectName(QStringLiteral("Chart1"));
    setAutoAddPlottableToLegend(false);
    setPlottingHint(QCP::phFastPolylines, true);
    // A replot is shown with the window's next repaint, together with the
    // status bar and scroll bar that changed in the same tick, not on its own.
    setPlottingHint(QCP::phImmediateRefresh, false);
    setNotAntialiasedElements(QCP::aePlottables);
    setUpLook();
    for (int n = 1; n <= kSeriesCount; ++n)
        m_series[static_cast<std::size_t>(n - 1)] = new WaveGraph(xAxis, yAxis, n);
    for (int n = 2; n <= kSeriesCount; ++n)
        series(n)->setVisible(false);
    setUpLegend();
    new DataLabelOverlay(*this);
    m_statistics = new ChartStatistics(*this);
    m_cursors = new ChartCursors(*this);
    m_gestures = std::make_unique<ChartGestures>(*this);
    connect(this, &QCustomPlot::beforeReplot, this, &WavePlot::prepareReplot);
    showWindow(0, 1);
}

WavePlot::~WavePlot() = default;

void WavePlot::setUpLook() {
    setBackground(QBrush(kBackground));
    axisRect()->setBackground(Qt::NoBrush);
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    axisRect()->setMargins(QMargins(0, 1, 0, 0));
    plotLayout()->setMargins(QMargins(0, 0, 0, 0));
    plotLayout()->setRowSpacing(0);
    styleAxis(*xAxis);
    styleAxis(*yAxis);
    m_ticker = QSharedPointer<ColumnTicker>::create();
    m_ticker->setTimeBase(&m_timeBase);
    xAxis->setTicker(m_ticker);
    // The top and right axes are never shown; without ticks or labels they
    // are not worked out at every replot either.
    for (QCPAxis* hidden : {xAxis2, yAxis2}) {
        hidden->setVisible(false);
        hidden->setTicks(false);
        hidden->setTickLabels(false);
        hidden->grid()->setVisible(false);
    }
    // Nothing is drawn on the chart library's own overlay (a zoom drags a
    // rubber band widget), so it needs no buffer of its own to clear and lay
    // over the window at every replot.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
}

void WavePlot::setUpLegend() {
    QFont font = legend->font();
    font.setBold(true);
    legend->setFont(font);
    legend->setBrush(Qt::NoBrush);
    legend->setBorderPen(Qt::NoPen);
    legend->setSelectableParts(QCPLegend::spNone);
    legend->setMargins(QMargins(4, 0, 4, 1));
    legend->setRowSpacing(-2);
    legend->setColumnSpacing(2);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setWrap(kSeriesCount / 2);
    for (WaveGraph* graph : m_series) {
        auto* item = new SeriesLegendItem(legend, graph, kBackground);
        item->setFont(font);
        legend->addItem(item);
    }
    plotLayout()->addElement(kLegendRow, 0, legend);
    plotLayout()->setRowStretchFactor(kLegendRow, 0.001);
    legend->setVisible(true);
}

void WavePlot::setFlightNames(bool on, int from) {
    for (int n = 1; n <= kSeriesCount; ++n) {
        // A flight value is no channel: its curve keeps the plain "SeriesN"
        // before the value's name, whatever the channel is called.
        const bool flight = on && n <= static_cast<int>(std::size(kFlightNames));
        const QString name =
            flight ? QStringLiteral("Series%1 %2").arg(n).arg(QLatin1String(kFlightNames[n - 1]))
                   : channelName(n);
        series(n)->renameFrom(from, name);
    }
    fitLegendColumns();
    requestReplot();
}

// As few rows as the chart's width allows (two of ten for the plain names at
// the design font), the entries spread evenly over them, so longer names or
// a larger font take another row instead of being cut or running off the
// chart; the plot gives up the height.
void WavePlot::fitLegendColumns() {
    const int available = width() - legend->margins().left() - legend->margins().right();
    std::vector<int> widths; // in order; the grid may hold empty cells after the last entry
    for (int i = 0; i < legend->itemCount(); ++i) {
        if (const QCPAbstractLegendItem* entry = legend->item(i))
            widths.push_back(entry->minimumOuterSizeHint().width());
    }
    const int count = static_cast<int>(widths.size());
    if (count == 0)
        return;
    const auto needed = [&](int columns) {
        int total = 0;
        for (int column = 0; column < columns; ++column) {
            int widest = 0;
            for (int i = column; i < count; i += columns)
                widest = std::max(widest, widths[static_cast<std::size_t>(i)]);
            total += widest + legend->columnSpacing();
        }
        return total;
    };
    int columns = 1;
    for (int rows = 2; rows < count; ++rows) {
        columns = (count + rows - 1) / rows;
        if (needed(columns) <= available)
            break;
    }
    if (columns != legend->wrap()) {
        legend->setWrap(columns);
        legend->setFillOrder(legend->fillOrder(), true); // re-places the entries
    }
}

void WavePlot::resizeEvent(QResizeEvent* event) {
    fitLegendColumns();
    QCustomPlot::resizeEvent(event);
    m_overlayLayout->changed();
}

WaveGraph* WavePlot::series(int number) const {
    if (number < 1 || number > kSeriesCount)
        return nullptr;
    return m_series[static_cast<std::size_t>(number - 1)];
}

void WavePlot::showWindow(double lower, double upper) {
    m_window = QCPRange(lower, upper);
    xAxis->setRange(m_window);
    // Labels count from the left edge of the window, not from a rounded value.
    xAxis->ticker()->setTickOrigin(lower);
    requestReplot();
}

void WavePlot::setWindowMaximum(double upper) {
    m_window.upper = upper;
    xAxis->setRangeUpper(upper);
    requestReplot();
}

void WavePlot::setTimeBase(const TimeBaseSettings& settings) {
    m_timeBase.setSettings(settings);
    const WaveGraph* clock = series(settings.channel);
    m_timeBase.setClock(clock ? &clock->samples() : nullptr);
    requestReplot();
}

QString WavePlot::timeTextAt(double column) const {
    const std::optional<double> seconds = m_timeBase.secondsAt(column);
    if (!seconds)
        return {};
    const std::optional<double> lower = m_timeBase.secondsAt(xAxis->range().lower);
    const std::optional<double> upper = m_timeBase.secondsAt(xAxis->range().upper);
    const std::optional<double> next = m_timeBase.secondsAt(column + 1);
    const double span = lower && upper ? *upper - *lower : *seconds;
    const double resolution = next ? *next - *seconds : span / 1000;
    return QString::fromStdString(timeText(*seconds, span, resolution));
}

bool WavePlot::analysisBetweenCursors() const {
    return m_cursors->isOn() && m_cursors->a() && m_cursors->b();
}

QCPRange WavePlot::analysisRange() const {
    if (!analysisBetweenCursors())
        return xAxis->range();
    const double a = *m_cursors->a();
    const double b = *m_cursors->b();
    return {std::min(a, b), std::max(a, b)};
}

void WavePlot::setLeftAxisAutomatic(bool on) {
    m_leftAutomatic = on;
    requestReplot();
}

void WavePlot::setFitVisible(bool on) {
    m_fitVisible = on;
    requestReplot();
}

void WavePlot::setStopX(double x) {
    m_stopX = x;
    requestReplot();
}

void WavePlot::restoreAxes() {
    xAxis->setRange(m_window);
    setLeftAxisAutomatic(true);
}

void WavePlot::resetValueRange() {
    for (WaveGraph* graph : m_series)
        graph->leaveOutOutliers();
    setLeftAxisAutomatic(true);
}

void WavePlot::setSeriesShown(WaveGraph& graph, bool shown) {
    graph.setVisible(shown);
    requestReplot();
}

void WavePlot::setLegendShown(bool shown) {
    if (shown == legendShown())
        return;
    // A hidden legend gives its row back to the plot.
    if (shown) {
        plotLayout()->addElement(kLegendRow, 0, legend);
        plotLayout()->setRowStretchFactor(kLegendRow, 0.001);
    } else {
        plotLayout()->take(legend);
        plotLayout()->simplify();
    }
    legend->setVisible(shown);
    requestReplot();
}

bool WavePlot::legendShown() const {
    return legend->visible();
}

void WavePlot::requestReplot() {
    if (!isVisible()) {
        m_replotWaiting = true;
        return;
    }
    replot(rpQueuedReplot);
}

void WavePlot::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (m_replotWaiting) {
        m_replotWaiting = false;
        replot(rpQueuedReplot);
    }
}

void WavePlot::setBackgroundBuffered(bool on) {
    m_backgroundBuffered = on;
    requestReplot();
}

BackgroundPaintBuffer* WavePlot::backgroundBuffer() const {
    if (mPaintBuffers.isEmpty())
        return nullptr;
    return dynamic_cast<BackgroundPaintBuffer*>(mPaintBuffers.first().data());
}

// The chart library keeps the buffers it finds and adds only those missing,
// so the bottom one, put in place before each replot lays the buffers out,
// stays ours.
void WavePlot::keepBackgroundBuffer() {
    BackgroundPaintBuffer* bottom = backgroundBuffer();
    if (!bottom) {
        bottom = new BackgroundPaintBuffer(viewport().size(), bufferDevicePixelRatio());
        const QSharedPointer<QCPAbstractPaintBuffer> owned(bottom);
        if (mPaintBuffers.isEmpty())
            mPaintBuffers.append(owned);
        else
            mPaintBuffers.first() = owned;
    }
    const bool solid = mBackgroundBrush.style() == Qt::SolidPattern &&
                       mBackgroundBrush.color().alpha() == 255 && mBackgroundPixmap.isNull();
    const bool buffered = m_backgroundBuffered && solid;
    bottom->setBackground(buffered ? mBackgroundBrush.color() : QColor());
}

void WavePlot::paintEvent(QPaintEvent* event) {
    const BackgroundPaintBuffer* bottom = backgroundBuffer();
    if (!bottom || !bottom->opaque() || bottom->size() != viewport().size() ||
        viewport().topLeft() != QPoint(0, 0)) {
        QCustomPlot::paintEvent(event);
        return;
    }
    QCPPainter painter(this);
    if (!painter.isActive())
        return;
    for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : std::as_const(mPaintBuffers))
        buffer->draw(&painter);
}

void WavePlot::prepareReplot() {
    m_overlayLayout->invalidate();
    keepBackgroundBuffer();
    for (WaveGraph* graph : m_series) {
        if (graph->visible())
            graph->prepareDrawing(xAxis->range(), m_stopX);
    }
    applyAutomaticValueRange();
}

void WavePlot::applyAutomaticValueRange() {
    if (!m_leftAutomatic)
        return;
    bool anyShown = false;
    for (const WaveGraph* graph : m_series)
        anyShown = anyShown || graph->visible();
    ValueRange values;
    for (const WaveGraph* graph : m_series) {
        if (!anyShown || graph->visible())
            values.add(shownValues(*graph));
    }
    if (values.empty())
        return;
    double lowest = values.low;
    double highest = values.high;
    if (highest - lowest < 1e-12 * qMax(1.0, qAbs(highest))) {
        // A flat line sits in the middle of the chart.
        lowest -= 1;
        highest += 1;
    }
    // How tall the plot is depends on the chart's size and the legend's rows;
    // the last replot laid the chart out for them unless they changed since.
    const LayoutShape shape{size(), legendShown(), legend->rowCount(), legend->font(),
                            xAxis->tickLabelFont()};
    if (!(shape == m_laidOutShape)) {
        updateLayout();
        m_laidOutShape = shape;
    }
    const double roomPixels = kValueRoomPixels;
    const double usable = axisRect()->height() - 2 * roomPixels;
    const double room = usable > 1 ? (highest - lowest) * roomPixels / usable : 0;
    yAxis->setRange(lowest - room, highest + room);
}

ValueRange WavePlot::shownValues(const WaveGraph& graph) const {
    if (m_fitVisible) {
        const auto [first, end] = graph.shownIndexes(xAxis->range(), m_stopX);
        return graph.samples().valueRange(first, end);
    }
    if (std::isinf(m_stopX))
        return graph.valueRange(); // kept up to date, no walk
    return graph.samples().valueRange(0, graph.samples().lowerBound(m_stopX));
}

WaveGraph* WavePlot::seriesAt(const QPointF& pos) const {
    WaveGraph* nearest = nullptr;
    double nearestDistance = selectionTolerance();
    for (WaveGraph* graph : m_series) {
        if (!graph->visible())
            continue;
        const double distance = graph->selectTest(pos, false);
        if (distance >= 0 && distance <= nearestDistance) {
            nearest = graph;
            nearestDistance = distance;
        }
    }
    return nearest;
}

SeriesLegendItem* WavePlot::legendEntryAt(const QPointF& pos) const {
    if (!legend->visible())
        return nullptr;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = qobject_cast<SeriesLegendItem*>(legend->item(i));
        if (item && item->outerRect().contains(pos.toPoint()))
            return item;
    }
    return nullptr;
}

void WavePlot::Chart1ClickSeries(WaveGraph& graph, Qt::KeyboardModifiers modifiers) {
    if (!modifiers.testFlag(Qt::ControlModifier))
        return;
    graph.setDataLabelsVisible(!graph.dataLabelsVisible());
    requestReplot();
}

void WavePlot::Chart1DblClick() {
    setLegendShown(!legendShown());
}

void WavePlot::mousePressEvent(QMouseEvent* event) {
    m_gestures->press(*event);
}

void WavePlot::mouseMoveEvent(QMouseEvent* event) {
    m_gestures->move(*event);
}

void WavePlot::mouseReleaseEvent(QMouseEvent* event) {
    m_gestures->release(*event);
}

void WavePlot::wheelEvent(QWheelEvent* event) {
    m_gestures->wheel(*event);
}

void WavePlot::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    Chart1DblClick();
}

} // namespace torvex
