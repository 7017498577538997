#pragma once
// Taking the wave away: the shown curves as CSV (the visible range or the
// whole stored history) and the chart as a PNG image. What an export holds is
// taken when it is chosen, before the file dialog asks for a name: the range
// and picture that were on screen then, however long the dialog stays open
// while the chart moves on. The CSV is written by
// a worker thread from a snapshot of the curves, so the window and its 40 ms
// tick go on while millions of samples are written; a progress box shows
// how far it is and can stop it. Every file is written under a temporary
// name and renamed into place only when complete: a failed or stopped export
// leaves no half-written file under the chosen name, and a failure is told
// once.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPixmap;
class QProgressDialog;
class QThread;
class QTimer;
class QWidget;

#include "wave/wave_csv.h"

namespace torvex {

class WaveView;

class WaveExport : public QObject {
    Q_OBJECT
public:
    // Asks for a file name to save under; an empty answer cancels.
    using PathChooser = std::function<QString(const QString& caption, const QString& filter)>;
    using ErrorReporter = std::function<void(const QString& message)>;

    // Dialogs and progress boxes are shown over `dialogParent`.
    WaveExport(WaveView& view, QWidget* dialogParent);
    ~WaveExport() override;

    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

    // Takes the curves or the picture now, then (once the caller, a menu, has
    // returned) asks for the file name and writes.
    void exportCsv(bool visibleOnly);
    void exportPng();

    // Starts writing at once; false when an export is still running or no curve is shown.
    bool startCsv(const QString& path, bool visibleOnly);
    bool savePng(const QString& path);
    [[nodiscard]] bool busy() const { return m_worker != nullptr; }
    // Stops a running CSV export; nothing is left under its name.
    void cancel();
    // Stops it and waits until the worker has ended and csvFinished was emitted.
    void stop();
    // Waits until the running CSV export is written (or failed) and csvFinished was emitted.
    void finish();
    [[nodiscard]] QString path() const { return m_path; }
    // How much of the running CSV export is written, 0 … 100.
    [[nodiscard]] int percentDone() const;

    // Runs on the worker before it writes; lets a test hold the worker.
    void setWorkerStartHook(std::function<void()> hook) { m_workerStartHook = std::move(hook); }

signals:
    void csvFinished(bool ok, const QString& path);

private:
    // The shown curves as they are now; empty (and said) when none is shown.
    [[nodiscard]] std::vector<CsvCurve> takeCurves(bool visibleOnly) const;
    // The time column for the chart's time base; nothing for the column axis.
    [[nodiscard]] std::shared_ptr<const CsvTime> takeTime() const;
    bool startWriting(const QString& path, std::vector<CsvCurve> curves,
                      std::shared_ptr<const CsvTime> time);
    bool writePng(const QString& path, const QPixmap& picture);
    void showProgress();
    void finishCsv();

    WaveView& m_view;
    QWidget* m_dialogParent;
    PathChooser m_choosePath;
    ErrorReporter m_reportError;
    std::function<void()> m_workerStartHook;

    QThread* m_worker = nullptr;
    std::shared_ptr<CsvProgress> m_progress;
    std::int64_t m_total = 0;
    QString m_path;
    std::shared_ptr<QString> m_error; // set by the worker, read once it has ended
    QPointer<QProgressDialog> m_progressBox;
    QTimer* m_progressTimer;
};

} // namespace torvex
