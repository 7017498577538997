#pragma once
// Closing the window while a CSV export runs: the operator chooses to wait
// for it (the window then closes by itself once the file is complete, or
// once a failure was read), to stop it (nothing is left under its name), or
// to keep the window open. When the desktop ends the program there is nobody
// to ask: the export is finished first. A running export is never dropped in
// silence.

#include <QObject>

class QWidget;

namespace torvex {

class WaveExport;

class ExportOnClose : public QObject {
    Q_OBJECT
public:
    ExportOnClose(WaveExport& exporter, QWidget& window);

    // True when no export runs, the operator stopped it, or (without an
    // operator to ask) it was finished; false keeps the window open for now
    // (it closes itself later when the operator waits).
    [[nodiscard]] bool allowsClose(bool operatorPresent);
    // The operator chose to wait: the window closes when the export ends.
    [[nodiscard]] bool closePending() const { return m_closeWhenDone; }

private:
    void exportEnded();

    WaveExport& m_export;
    QWidget& m_window;
    bool m_closeWhenDone = false;
};

} // namespace torvex
