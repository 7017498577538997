/*
 * Computes the amplitude spectrum of one chosen curve and shows it as a plot with its strongest
 * peaks marked, a status line and a peak list. The combo boxes and the check box are the only
 * store of the operator's choice, and choice() reads them afresh. While the window is shown,
 * signals from the chart merely set a stale flag; the timer then calls refresh(), which recomputes
 * spectrum, peaks and problem and ends in draw(). The two text methods read those same members, so
 * they describe the last refresh and must run after it.
 */
#include "ui/wave/analysis/spectrum_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

#include "config/series_colors.h"
#include "ui/wave/analysis/curve_stretch.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/page/wave_view.h"
#include "wave/time_base.h"

namespace torvex {

namespace {

// The dB scale shows this far below its strongest bin, so the floor of an
// empty bin does not squash the picture.
constexpr double kDecibelSpan = 120.0;

QString windowName(WindowFunction window) {
    switch (window) {
    case WindowFunction::Hann:
        return QString::fromUtf8("汉宁 (Hann)");
    case WindowFunction::BlackmanHarris:
        return QString::fromUtf8("布莱克曼-哈里斯 (Blackman-Harris)");
    case WindowFunction::FlatTop:
        return QString::fromUtf8("平顶 (flat top)");
    // Leaves the switch instead of returning here, so the return below also covers a value that
    // matches no case.
    case WindowFunction::Rectangular:
        break;
    }
    return QString::fromUtf8("矩形（不加窗）");
}

// Enough decimals to tell two neighbouring bins apart.
QString frequencyText(double hz, double binWidth) {
    // The decimals follow the bin width: 0.5 Hz gives ceil(0.301) + 1 = 2 decimals, 0.02 Hz gives
    // ceil(1.699) + 1 = 3, and 10 Hz gives -1 + 1 = 0. The test for a positive width keeps log10
    // away from zero and negative values, which get 3 decimals.
    const int decimals =
        binWidth > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(binWidth))) + 1, 0, 6) : 3;
    return QStringLiteral("%1 Hz").arg(hz, 0, 'f', decimals);
}

QString amplitudeText(double amplitude, bool decibels) {
    if (decibels)
        return QStringLiteral("%1 dB").arg(amplitudeToDecibels(amplitude), 0, 'f', 1);
    // Four significant digits rather than fixed decimals, so 0.00012345 and 1234.5 both stay
    // readable.
    return QString::number(amplitude, 'g', 4);
}

} // namespace

SpectrumWindow::SpectrumWindow(WaveView& view, QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(view) {
    setObjectName(QStringLiteral("frm_spectrum"));
    setWindowTitle(QString::fromUtf8("频谱"));
    buildControls();
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &SpectrumWindow::onTimer);
    resize(640, 420);
}

SpectrumWindow::~SpectrumWindow() = default;

void SpectrumWindow::buildControls() {
    m_curve = new QComboBox(this);
    m_curve->setObjectName(QStringLiteral("cmb_spectrumcurve"));
    // Filled before the signals are connected, so the first entry becoming current triggers no
    // refresh.
    fillCurveList();
    m_windowKind = new QComboBox(this);
    m_windowKind->setObjectName(QStringLiteral("cmb_spectrumwindow"));
    // The enum value travels as item data, which lets choice() and setChoice() work without
    // knowing the order of the list.
    for (WindowFunction window : kAllWindowFunctions)
        m_windowKind->addItem(windowName(window), static_cast<int>(window));
    m_windowKind->setCurrentIndex(m_windowKind->findData(static_cast<int>(WindowFunction::Hann)));
    m_decibels = new QCheckBox(QStringLiteral("dB"), this);
    m_decibels->setObjectName(QStringLiteral("chk_spectrumdb"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QString::fromUtf8("曲线"), this));
    controls->addWidget(m_curve);
    controls->addSpacing(12);
    controls->addWidget(new QLabel(QString::fromUtf8("窗函数"), this));
    controls->addWidget(m_windowKind);
    controls->addSpacing(12);
    controls->addWidget(m_decibels);
    controls->addStretch();

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("lbl_spectrumstatus"));
    m_statusLabel->setWordWrap(true);
    m_peakList = new QLabel(this);
    m_peakList->setObjectName(QStringLiteral("lbl_spectrumpeaks"));
    m_peakList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_peakList->setWordWrap(true);

    m_plot = new QCustomPlot(this);
    m_plot->setObjectName(QStringLiteral("plot_spectrum"));
    m_plot->setMinimumSize(400, 240);
    m_plot->xAxis->setLabel(QString::fromUtf8("频率 (Hz)"));
    m_graph = m_plot->addGraph();
    m_graph->setPen(QPen(QColor(0, 90, 200)));
    // With more bins than pixel columns the plot draws a reduced outline that keeps the extremes,
    // so narrow peaks stay visible.
    m_graph->setAdaptiveSampling(true);
    // The marks and labels are made once, hidden, and reused by draw(). The plot owns them; the
    // two vectors only point to them and share one index per peak.
    for (int i = 0; i < kPeakCount; ++i) {
        auto* mark = new QCPItemTracer(m_plot);
        mark->setStyle(QCPItemTracer::tsCircle);
        mark->setSize(8);
        mark->setPen(QPen(QColor(220, 40, 40), 1.5));
        mark->setVisible(false);
        m_peakMarks.push_back(mark);
        auto* label = new QCPItemText(m_plot);
        label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // Anchoring the label to the mark turns its coordinates into pixel offsets, so the anchor
        // has to be set before the coordinates. The label then sits 6 pixels above the mark at any
        // zoom and needs no placing of its own in draw().
        label->position->setParentAnchor(mark->position);
        label->position->setCoords(0, -6);
        label->setColor(QColor(180, 20, 20));
        label->setVisible(false);
        m_peakLabels.push_back(label);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_plot, 1);
    layout->addWidget(m_peakList);

    // Connected last, because refresh() uses the labels, the plot and the graph made above.
    // Filling the lists and choosing the default window therefore neither computes nor reports a
    // change.
    auto changed = [this] {
        refresh();
        emit choiceChanged();
    };
    connect(m_curve, &QComboBox::currentIndexChanged, this, changed);
    connect(m_windowKind, &QComboBox::currentIndexChanged, this, changed);
    connect(m_decibels, &QCheckBox::toggled, this, changed);
}

void SpectrumWindow::fillCurveList() {
    for (int n = 1; n <= kSeriesCount; ++n)
        m_curve->addItem(channelName(n), n);
}

// A channel named since the list was filled (a text line, the operator)
// shows its name at the next refresh.
void SpectrumWindow::renameCurves() {
    // The channel number comes from the item data, not from the row or the old text. Only texts
    // that differ are written, as this runs at each refresh.
    for (int i = 0; i < m_curve->count(); ++i) {
        const QString name = channelName(m_curve->itemData(i).toInt());
        if (m_curve->itemText(i) != name)
            m_curve->setItemText(i, name);
    }
}

// Takes over a choice from outside without emitting choiceChanged(), which is meant for the
// operator's own changes. The blockers also avoid three separate refreshes for one call; one
// follows below if the window is visible, otherwise showEvent() does it.
void SpectrumWindow::setChoice(const SpectrumChoice& choice) {
    const QSignalBlocker blockCurve(m_curve);
    const QSignalBlocker blockWindow(m_windowKind);
    const QSignalBlocker blockScale(m_decibels);
    // findData() gives -1 for a series that is not in the list. Raising that to 0 selects the
    // first entry instead of leaving the box empty, and the window function below is treated
    // alike.
    m_curve->setCurrentIndex(std::max(0, m_curve->findData(choice.series)));
    m_windowKind->setCurrentIndex(
        std::max(0, m_windowKind->findData(static_cast<int>(choice.window))));
    m_decibels->setChecked(choice.decibels);
    markStale();
    if (isVisible())
        refresh();
}

SpectrumChoice SpectrumWindow::choice() const {
    return {m_curve->currentData().toInt(),
            static_cast<WindowFunction>(m_windowKind->currentData().toInt()),
            m_decibels->isChecked()};
}

void SpectrumWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Follow the chart only while open.
    auto stale = [this] { markStale(); };
    // The handles are kept so that hideEvent() can cut exactly these connections. Each signal only
    // marks the result stale, so however many sample batches arrive within one timer interval,
    // they cost one computation.
    m_followers = {connect(&m_view, &WaveView::samplesArrived, this, stale),
                   connect(&m_view, &WaveView::analysisRangeChanged, this, stale),
                   connect(&m_view, &WaveView::timeBaseChanged, this, stale)};
    m_timer.start();
    // The chart may have changed while nothing was connected, so the picture is brought up to date
    // at once instead of a timer interval later.
    refresh();
    emit shownChanged(true);
}

void SpectrumWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
    for (const QMetaObject::Connection& c : m_followers)
        disconnect(c);
    // isFollowing() looks at this list too, so it must not keep handles that were already
    // disconnected.
    m_followers.clear();
    emit shownChanged(false);
}

// The key that opened it closes it, wherever the focus is.
void SpectrumWindow::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is passed over, so holding down the key that opened the window does not close it
    // again.
    if (event->key() == Qt::Key_F10 && !event->isAutoRepeat()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpectrumWindow::onTimer() {
    if (m_stale)
        refresh();
}

// Recomputes from the chart's present state and always ends in draw(), also when there is nothing
// to show, so that the reason appears in the status line.
void SpectrumWindow::refresh() {
    m_stale = false;
    renameCurves();
    // Remembered here because the cursors may change before the next refresh, while statusText()
    // has to name the range this result was computed from.
    m_betweenCursors = m_view.analysisBetweenCursors();
    // Peaks and problem are reset first, since the failing branches below do not fill the peaks
    // and old marks would otherwise remain.
    m_peaks.clear();
    m_problem = Problem::None;
    if (!m_view.timeBase().active()) {
        m_problem = Problem::NoTimeBase;
        // Emptied so that draw() clears the curve instead of leaving the spectrum of an earlier
        // time base on the plot.
        m_spectrum = {};
    } else {
        const CurveStretch stretch = curveStretch(m_view, choice().series, m_view.analysisRange());
        // The mean sample period turns bin numbers into hertz, which is why this branch needs an
        // active time base.
        m_status =
            m_analyser.compute(stretch.y, meanSamplePeriod(stretch), choice().window, m_spectrum);
        if (m_status == SpectrumStatus::Ok)
            m_peaks = strongestPeaks(m_spectrum, kPeakCount);
        else
            m_problem = Problem::TooFewSamples;
    }
    draw();
}

QString SpectrumWindow::statusText() const {
    switch (m_problem) {
    case Problem::NoTimeBase:
        return QString::fromUtf8("频谱需要时间轴：在波形图的右键菜单中选择「时间轴…」，"
                                 "设定采样周期或时间通道。");
    case Problem::TooFewSamples:
        return QString::fromUtf8("%1 中的点数太少（至少 %2 点）。")
            .arg(m_betweenCursors ? QString::fromUtf8("A、B 光标之间")
                                  : QString::fromUtf8("可见范围"))
            .arg(kMinSpectrumSamples);
    case Problem::None:
        break;
    }
    // The resolution is the bin width, formatted by its own size: a width of 0.5 reads "0.50 Hz".
    QString text =
        QString::fromUtf8("%1 · %2 · %3 点 · 分辨率 %4")
            .arg(channelName(choice().series))
            .arg(m_betweenCursors ? QString::fromUtf8("A、B 光标之间")
                                  : QString::fromUtf8("可见范围"))
            .arg(m_spectrum.sampleCount)
            .arg(frequencyText(m_spectrum.binWidth, m_spectrum.binWidth));
    if (m_spectrum.outliersDominate)
        text += QStringLiteral("\n") +
                tr("少数离群点占了信号的大部分功率：频谱主要是它们的，几乎平坦，"
                   "其余信号看不清。请把范围放在离群点之外。");
    return text;
}

QString SpectrumWindow::peaksText() const {
    if (m_peaks.empty())
        return {};
    QStringList parts;
    for (const SpectrumPeak& peak : m_peaks)
        parts << frequencyText(peak.frequency, m_spectrum.binWidth) + QStringLiteral("  ") +
                     amplitudeText(peak.amplitude, choice().decibels);
    return QString::fromUtf8("最强峰值：") + parts.join(QStringLiteral(" · "));
}

// Carries the members set by refresh() over to the plot and the labels; it computes no spectrum
// itself, so the peaks and the curve come from the same result.
void SpectrumWindow::draw() {
    const bool decibels = choice().decibels;
    m_plot->yAxis->setLabel(decibels ? QString::fromUtf8("幅值 (dB)") : QString::fromUtf8("幅值"));
    QVector<double> keys, values;
    const std::vector<double>& amplitude = m_spectrum.amplitude;
    keys.reserve(static_cast<qsizetype>(amplitude.size()));
    values.reserve(static_cast<qsizetype>(amplitude.size()));
    // Tracks the linear amplitude even in dB mode; it is converted once below for the top of the
    // axis.
    double highest = 0.0;
    for (std::size_t k = 0; k < amplitude.size(); ++k) {
        // Bin k stands at k times the bin width, so with 0.5 Hz bins the fifth one (k = 4) lies at
        // 2 Hz.
        keys.push_back(static_cast<double>(k) * m_spectrum.binWidth);
        values.push_back(decibels ? amplitudeToDecibels(amplitude[k]) : amplitude[k]);
        highest = std::max(highest, amplitude[k]);
    }
    // The last argument promises keys in ascending order, which the loop above ensures, and spares
    // the plot a sort.
    m_graph->setData(keys, values, true);

    // With three peaks, the first three marks are placed and the other two hidden, which also
    // removes marks left from an earlier refresh.
    for (std::size_t i = 0; i < m_peakMarks.size(); ++i) {
        const bool shown = i < m_peaks.size();
        m_peakMarks[i]->setVisible(shown);
        m_peakLabels[i]->setVisible(shown);
        if (!shown)
            continue;
        const SpectrumPeak& peak = m_peaks[i];
        m_peakMarks[i]->position->setCoords(
            peak.frequency, decibels ? amplitudeToDecibels(peak.amplitude) : peak.amplitude);
        m_peakLabels[i]->setText(frequencyText(peak.frequency, m_spectrum.binWidth));
    }

    // Without bins there is no last key to read, so both axes keep their former ranges.
    if (!amplitude.empty()) {
        m_plot->xAxis->setRange(0, keys.back());
        if (decibels) {
            // The axis hangs from the strongest bin: with that bin at 0 dB it runs from -120 to
            // 10, leaving room for the peak labels.
            const double top = amplitudeToDecibels(highest);
            m_plot->yAxis->setRange(top - kDecibelSpan, top + 10);
        } else {
            // The extra 15 % makes room for the labels, and an all-zero spectrum gets 0 to 1, as a
            // range of no height could not be shown.
            m_plot->yAxis->setRange(0, highest > 0 ? highest * 1.15 : 1);
        }
    }
    m_statusLabel->setText(statusText());
    m_peakList->setText(peaksText());
    // Queued, so several calls before the event loop runs again end in one repaint.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace torvex
