/*
 * Writes the shown curves to CSV on a worker thread and the chart's picture to PNG on the calling
 * thread. For a CSV, takeCurves and takeTime collect the data, startWriting hands it to the
 * worker, and finishCsv cleans up and emits csvFinished, either when the thread ends or when
 * finish calls it. The two threads share a progress object and an error string, both made anew for
 * each export. A set m_worker marks an export as running and keeps a second one from starting.
 */
#include "ui/wave/page/wave_export.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPixmap>
#include <QProgressDialog>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "ui/wave/chart/wave_graph.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/page/wave_view.h"
#include "wave/wave_csv.h"

namespace torvex {

namespace {

constexpr int kProgressSteps = 1000;
constexpr int kProgressPollMs = 100;
constexpr int kProgressDelayMs = 400;

QString writeFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Unable to write to %1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

// The system writes as much as fits and says why only when asked for the
// rest: a short write is followed until a write fails, so the file's error
// then carries the system's own reason ("No space left on device", "File too
// large"), not an unknown one.
bool writeWhole(QSaveFile& file, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        // Zero counts as a failure too, since a loop without progress would not end.
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// One CSV column per name the curve's samples were stored under, in the
// order the names first came; a curve without samples to write is one empty
// column under its present name.
void appendCurveColumns(const WaveGraph& graph, const WavePlot& chart, bool visibleOnly,
                        std::vector<CsvCurve>& curves) {
    const SampleStore& samples = graph.samples();
    auto [first, end] = std::pair{0, samples.size()};
    if (visibleOnly)
        std::tie(first, end) = graph.shownIndexes(chart.xAxis->range(), chart.stopX());
    const SampleSnapshot snapshot = samples.snapshot();
    // The name search below starts here, so two curves of the same name keep separate columns.
    const std::size_t before = curves.size();
    const auto& spans = graph.nameSpans();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // A span runs to the start of the next one, cut to the half-open range being exported.
        // With spans starting at indexes 0 and 500 and a range of 400 to 700, the pieces are 400
        // to 500 and 500 to 700.
        const int spanFirst = std::max(first, samples.lowerBound(spans[i].from));
        const int spanEnd =
            i + 1 < spans.size() ? std::min(end, samples.lowerBound(spans[i + 1].from)) : end;
        if (spanFirst >= spanEnd)
            continue;
        const std::string name = spans[i].name.toStdString();
        auto column =
            std::find_if(curves.begin() + static_cast<std::ptrdiff_t>(before), curves.end(),
                         [&](const CsvCurve& curve) { return curve.name == name; });
        // A name that returns after another reuses its column: A, B, A gives two columns, the
        // first with two ranges.
        if (column == curves.end())
            column = curves.insert(curves.end(), CsvCurve{name, snapshot, {}});
        column->ranges.emplace_back(spanFirst, spanEnd);
    }
    if (curves.size() == before)
        curves.push_back({graph.name().toStdString(), snapshot, {}});
}

QString suggestedName(const QString& suffix) {
    return QDir::home().filePath(
        QStringLiteral("wave_%1.%2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")), suffix));
}

} // namespace

WaveExport::WaveExport(WaveView& view, QWidget* dialogParent)
    : QObject(&view), m_view(view), m_dialogParent(dialogParent),
      m_progressTimer(new QTimer(this)) {
    m_choosePath = [this](const QString& caption, const QString& filter) {
        const QString suffix =
            filter.contains(QLatin1String("png")) ? QStringLiteral("png") : QStringLiteral("csv");
        return QFileDialog::getSaveFileName(m_dialogParent, caption, suggestedName(suffix), filter);
    };
    m_reportError = [](const QString&) {};
    m_progressTimer->setInterval(kProgressPollMs);
    connect(m_progressTimer, &QTimer::timeout, this, &WaveExport::showProgress);
}

WaveExport::~WaveExport() {
    // The worker is told to stop and waited for, because a QThread must not be deleted while it
    // runs. finishCsv is not called, so no csvFinished follows.
    if (m_worker) {
        m_progress->cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

// The file dialog opens once the menu that chose the entry has closed.
void WaveExport::exportCsv(bool visibleOnly) {
    if (busy())
        return;
    std::vector<CsvCurve> curves = takeCurves(visibleOnly);
    if (curves.empty())
        return;
    // mutable lets the lambda move the captured curves on to startWriting. With this object as
    // context, the call is dropped if the object is destroyed first.
    QTimer::singleShot(
        0, this, [this, visibleOnly, curves = std::move(curves), time = takeTime()]() mutable {
            const QString caption = visibleOnly ? QString::fromUtf8("导出可见范围为 CSV")
                                                : QString::fromUtf8("导出全部历史为 CSV");
            const QString path = m_choosePath(caption, QStringLiteral("CSV (*.csv)"));
            if (!path.isEmpty())
                startWriting(path, std::move(curves), std::move(time));
        });
}

void WaveExport::exportPng() {
    QTimer::singleShot(0, this, [this, picture = m_view.chart().grab()] {
        const QString path =
            m_choosePath(QString::fromUtf8("导出图像为 PNG"), QStringLiteral("PNG (*.png)"));
        if (!path.isEmpty())
            writePng(path, picture);
    });
}

bool WaveExport::startCsv(const QString& path, bool visibleOnly) {
    if (busy())
        return false;
    std::vector<CsvCurve> curves = takeCurves(visibleOnly);
    return !curves.empty() && startWriting(path, std::move(curves), takeTime());
}

std::vector<CsvCurve> WaveExport::takeCurves(bool visibleOnly) const {
    const WavePlot& chart = m_view.chart();
    std::vector<CsvCurve> curves;
    for (const WaveGraph* graph : chart.allSeries()) {
        if (graph->visible())
            appendCurveColumns(*graph, chart, visibleOnly, curves);
    }
    // Each visible curve adds at least one column, even without samples, so an empty list means
    // that none is visible.
    if (curves.empty())
        m_reportError(QString::fromUtf8("没有显示的曲线可导出。"));
    return curves;
}

std::shared_ptr<const CsvTime> WaveExport::takeTime() const {
    const TimeBase& base = m_view.chart().timeBase();
    if (!base.active())
        return nullptr;
    auto time = std::make_shared<CsvTime>();
    time->settings = base.settings();
    if (const WaveGraph* clock = m_view.chart().series(base.settings().channel);
        clock && base.settings().kind == TimeBaseKind::Channel) {
        time->clock = clock->samples().snapshot();
        // The first sample must exist before its key can be turned into a time; an empty clock
        // leaves clockFirstSeconds at its default.
        if (time->clock.size() > 0)
            time->clockFirstSeconds = base.secondsAt(time->clock.keyAt(0));
    }
    return time;
}

bool WaveExport::startWriting(const QString& path, std::vector<CsvCurve> curves,
                              std::shared_ptr<const CsvTime> time) {
    // Asked again because another export may have started while the file dialog was open.
    if (busy())
        return false;
    m_path = path;
    // Counted before the curves are moved into the worker's lambda.
    m_total = csvSampleCount(curves);
    m_progress = std::make_shared<CsvProgress>();
    m_error = std::make_shared<QString>();
    // The lambda owns its inputs and shares progress and error, so the worker does not touch this
    // object.
    m_worker = QThread::create([curves = std::move(curves), time = std::move(time), path,
                                progress = m_progress, error = m_error, hook = m_workerStartHook] {
        if (hook)
            hook();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            *error = file.errorString();
            return;
        }
        const bool written = writeWaveCsv(
            curves,
            [&file](std::string_view piece) {
                return writeWhole(file, piece.data(), static_cast<qint64>(piece.size()));
            },
            *progress, time.get());
        // A stop leaves the error empty and a failed write fills it; finishCsv tells the two apart
        // by that.
        if (!written || progress->cancel) {
            if (!progress->cancel)
                *error = file.errorString();
            file.cancelWriting();
            return;
        }
        if (!file.commit())
            *error = file.errorString();
    });
    connect(m_worker, &QThread::finished, this, &WaveExport::finishCsv);
    m_worker->start(QThread::LowPriority);

    m_progressBox =
        new QProgressDialog(QString::fromUtf8("正在导出 %1 个点…").arg(m_total),
                            QString::fromUtf8("停止"), 0, kProgressSteps, m_dialogParent);
    m_progressBox->setObjectName(QStringLiteral("dlg_waveexport"));
    m_progressBox->setWindowTitle(QString::fromUtf8("导出 CSV"));
    m_progressBox->setWindowModality(Qt::NonModal);
    m_progressBox->setMinimumDuration(kProgressDelayMs);
    // Reaching the last step must not reset or hide the box, as the file is still to be committed;
    // finishCsv closes it.
    m_progressBox->setAutoReset(false);
    m_progressBox->setAutoClose(false);
    m_progressBox->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_progressBox, &QProgressDialog::canceled, this, &WaveExport::cancel);
    m_progressBox->setValue(0);
    m_progressTimer->start();
    return true;
}

void WaveExport::cancel() {
    if (m_progress)
        m_progress->cancel = true;
}

void WaveExport::stop() {
    cancel();
    finish();
}

void WaveExport::finish() {
    if (!m_worker)
        return;
    // finishCsv is called directly below, so the thread's end must not call it as well.
    disconnect(m_worker, nullptr, this, nullptr);
    m_worker->wait();
    finishCsv();
}

int WaveExport::percentDone() const {
    if (!m_progress || m_total <= 0)
        return 0;
    // Rounds down: 1999 of 2000 samples give 99. The check above keeps a zero total out of the
    // division.
    return static_cast<int>(m_progress->done.load(std::memory_order_relaxed) * 100 / m_total);
}

void WaveExport::showProgress() {
    if (!m_progressBox || !m_progress || m_total <= 0)
        return;
    const auto done = m_progress->done.load(std::memory_order_relaxed);
    m_progressBox->setValue(static_cast<int>(done * kProgressSteps / m_total));
}

void WaveExport::finishCsv() {
    if (!m_worker)
        return;
    m_progressTimer->stop();
    m_worker->wait();
    m_worker->deleteLater();
    // busy() is false from here on, so a csvFinished handler can start the next export.
    m_worker = nullptr;
    if (m_progressBox) {
        // Closing the box emits canceled; still connected, it would set the cancel flag read below
        // and turn a finished export into a cancelled one.
        m_progressBox->disconnect(this);
        m_progressBox->close();
    }
    const bool cancelled = m_progress->cancel;
    const QString error = *m_error;
    m_progress.reset();
    m_error.reset();
    if (!error.isEmpty())
        m_reportError(writeFailure(m_path, error));
    emit csvFinished(error.isEmpty() && !cancelled, m_path);
}

bool WaveExport::savePng(const QString& path) {
    return writePng(path, m_view.chart().grab());
}

bool WaveExport::writePng(const QString& path, const QPixmap& picture) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first leaves the disk to writeWhole, which brings out the system's
    // reason for a failure.
    picture.save(&buffer, "PNG");
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        writeWhole(file, encoded.constData(), encoded.size()) && file.commit())
        return true;
    // Read before cancelWriting, which sets an error of its own.
    const QString reason = file.errorString();
    file.cancelWriting();
    m_reportError(writeFailure(path, reason));
    return false;
}

} // namespace torvex
