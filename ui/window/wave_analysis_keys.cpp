/*
 * Filters the events of the whole application, since a key press goes to whichever widget has the
 * focus, and lets the wave view's answer decide whether that widget still gets it.
 */
#include "ui/window/wave_analysis_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/wave/page/wave_view.h"

namespace torvex {

WaveAnalysisKeys::WaveAnalysisKeys(QWidget& window, WaveView& view,
                                   std::function<bool()> wavePageShown)
    : m_window(window), m_view(view), m_wavePageShown(std::move(wavePageShown)) {
    QCoreApplication::instance()->installEventFilter(this);
}

WaveAnalysisKeys::~WaveAnalysisKeys() {
    // At shutdown the application object may already be gone.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool WaveAnalysisKeys::eventFilter(QObject* watched, QEvent* event) {
    // A dialog is its own window(), so keys typed there pass by.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &m_window && m_wavePageShown())
        return m_view.analysisKey(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

} // namespace torvex
