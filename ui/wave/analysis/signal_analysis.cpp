/*
 * Connects the spectrum window and the step response measurement to the wave view's menu, keys and
 * settings. Menu entries and keys end in the same calls, setSpectrumShown and StepMeasure::setOn,
 * so both routes behave alike. The spectrum window is created on first showing; until then its
 * choice lives in m_spectrumDefaults, and afterwards in the window itself. apply and store have to
 * handle both cases.
 */
#include "ui/wave/analysis/signal_analysis.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include <algorithm>

#include "config/settings.h"
#include "ui/wave/analysis/spectrum_window.h"
#include "ui/wave/analysis/step_measure.h"
#include "ui/wave/chart/channel_name.h"
#include "ui/wave/overlays/step_overlay.h"
#include "ui/wave/page/wave_menu.h"
#include "ui/wave/page/wave_view.h"

namespace torvex {

SignalAnalysis::SignalAnalysis(WaveView& view) : WaveTool(view), m_step(new StepMeasure(view)) {}

SignalAnalysis::~SignalAnalysis() {
    delete m_spectrum;
}

// The defaults are set first because setSpectrumShown may create the window from them. A window
// that already exists no longer reads them and gets the choice directly.
void SignalAnalysis::apply(const TorvexSettings& s) {
    m_spectrumDefaults = {s.waveSpectrumCurve, s.waveSpectrumWindow, s.waveSpectrumDecibels};
    if (m_spectrum)
        m_spectrum->setChoice({s.waveSpectrumCurve,
                               static_cast<WindowFunction>(s.waveSpectrumWindow),
                               s.waveSpectrumDecibels});
    setSpectrumShown(s.waveSpectrum);
    m_step->setCurves(s.waveStepSetpoint, s.waveStepResponse);
    m_step->setOn(s.waveStep);
}

// If the window was never created, the loaded defaults are written back, so saving does not lose
// the user's choice.
void SignalAnalysis::store(TorvexSettings& s) const {
    s.waveSpectrum = spectrumShown();
    if (m_spectrum) {
        const SpectrumChoice choice = m_spectrum->choice();
        s.waveSpectrumCurve = choice.series;
        s.waveSpectrumWindow = static_cast<int>(choice.window);
        s.waveSpectrumDecibels = choice.decibels;
    } else {
        s.waveSpectrumCurve = m_spectrumDefaults.series;
        s.waveSpectrumWindow = m_spectrumDefaults.window;
        s.waveSpectrumDecibels = m_spectrumDefaults.decibels;
    }
    s.waveStep = m_step->isOn();
    s.waveStepSetpoint = m_step->setpointCurve();
    s.waveStepResponse = m_step->responseCurve();
}

// Creates the window on first use and reuses it afterwards; hiding it keeps both the window and
// its choice.
SpectrumWindow& SignalAnalysis::spectrumWindow() {
    if (!m_spectrum) {
        m_spectrum = new SpectrumWindow(m_view, m_view.window());
        m_spectrum->setChoice({m_spectrumDefaults.series,
                               static_cast<WindowFunction>(m_spectrumDefaults.window),
                               m_spectrumDefaults.decibels});
    }
    return *m_spectrum;
}

bool SignalAnalysis::spectrumShown() const {
    return m_spectrum && m_spectrum->isVisible();
}

void SignalAnalysis::setSpectrumShown(bool shown) {
    if (!shown) {
        if (m_spectrum)
            m_spectrum->hide();
        return;
    }
    SpectrumWindow& window = spectrumWindow();
    // Placed only when it is about to appear, so a window already on screen stays where the user
    // put it.
    if (!window.isVisible()) {
        // Beside the main window, where the screen has room for it.
        const QWidget* main = m_view.window();
        QPoint at = main->frameGeometry().topRight() + QPoint(8, 0);
        if (const QScreen* screen = main->screen()) {
            const QRect room = screen->availableGeometry();
            // With the main window's right edge at 1500, the screen's at 1919 and a spectrum 600
            // wide, x is min(1508, 1319) = 1319: it overlaps the main window rather than leaving
            // the screen.
            at.setX(std::min(at.x(), room.right() - window.width()));
            // std::clamp needs its lower bound not to exceed the upper one. For a window taller
            // than the screen the inner max makes both equal to the top, which keeps the title bar
            // reachable.
            at.setY(std::clamp(at.y(), room.top(),
                               std::max(room.top(), room.bottom() - window.height())));
        }
        window.move(at);
    }
    window.show();
    window.raise();
}

void SignalAnalysis::copyStepFigures() const {
    QStringList lines = m_step->tableLines();
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Check marks and current curves are read while the entries are added; a menu kept open longer
// would not follow later changes. The key names after the tab are only label text, since key()
// handles the presses.
void SignalAnalysis::addMenuEntries(QMenu& menu) {
    QAction* spectrum = menu.addAction(QString::fromUtf8("频谱…\tF10"));
    spectrum->setObjectName(QStringLiteral("act_wavespectrum"));
    spectrum->setCheckable(true);
    // Set before the connection below, so that showing the present state does not trigger
    // setSpectrumShown.
    spectrum->setChecked(spectrumShown());
    connect(spectrum, &QAction::toggled, this, [this](bool on) { setSpectrumShown(on); });

    QMenu* step = menu.addMenu(QString::fromUtf8("阶跃响应"));
    step->setObjectName(QStringLiteral("menu_stepresponse"));
    QAction* measure = step->addAction(QString::fromUtf8("测量阶跃响应\tF11"));
    measure->setObjectName(QStringLiteral("act_stepresponse"));
    measure->setCheckable(true);
    measure->setChecked(m_step->isOn());
    connect(measure, &QAction::toggled, this, [this](bool on) { m_step->setOn(on); });

    auto curveMenu = [&](const QString& title, const QString& name, bool setpoint) {
        QMenu* curves = step->addMenu(title);
        curves->setObjectName(name);
        auto* group = new QActionGroup(curves);
        const int current = setpoint ? m_step->setpointCurve() : m_step->responseCurve();
        for (int n = 1; n <= kSeriesCount; ++n) {
            QAction* entry = curves->addAction(channelName(n));
            entry->setCheckable(true);
            entry->setChecked(n == current);
            entry->setData(n);
            group->addAction(entry);
            // Uses triggered because the exclusive group also unchecks the previous entry, which
            // would fire toggled a second time. n and setpoint are captured by value since this
            // runs after the loop has ended; the other curve is read at click time and passed on
            // unchanged.
            connect(entry, &QAction::triggered, this, [this, n, setpoint] {
                if (setpoint)
                    m_step->setCurves(n, m_step->responseCurve());
                else
                    m_step->setCurves(m_step->setpointCurve(), n);
            });
        }
    };
    curveMenu(QString::fromUtf8("设定值曲线"), QStringLiteral("menu_stepsetpoint"), true);
    curveMenu(QString::fromUtf8("响应曲线"), QStringLiteral("menu_stepcurve"), false);
    QAction* copy = step->addAction(QString::fromUtf8("复制测量结果"));
    copy->setObjectName(QStringLiteral("act_stepcopy"));
    copy->setEnabled(m_step->isOn());
    connect(copy, &QAction::triggered, this, &SignalAnalysis::copyStepFigures);
}

// Returns true when the key was used. Auto-repeat is turned away first, so holding F10 or F11
// switches once instead of flickering.
bool SignalAnalysis::key(const QKeyEvent& event) {
    if (event.isAutoRepeat())
        return false;
    if (event.key() == Qt::Key_F10) {
        setSpectrumShown(!spectrumShown());
        return true;
    }
    if (event.key() == Qt::Key_F11) {
        m_step->setOn(!m_step->isOn());
        return true;
    }
    return false;
}

} // namespace torvex
