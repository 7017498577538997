// Sharing the flight over an MQTT broker, where the build has it: the
// receive tick reads through the publisher's collector while it publishes.

#include "serial/link_tap.h"
#include "wave/time_base.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/main_window.h"
#include "ui/window/status_bar.h"

#ifdef TORVEX_HAS_MQTT
#include "ui/share/share_controls.h"
#endif

namespace torvex {

RxSink& TForm1::buildShareParts(RxSink& windowSink) {
#ifdef TORVEX_HAS_MQTT
    const auto show = [this](const QString& text, const QString& detail) {
        const int panel = StatusPanels::kHint;
        m_status->setPanelText(panel, text.isEmpty() ? StatusPanels::initialText(panel) : text);
        m_status->setPanelToolTip(panel, detail);
    };
    m_share = new ShareControls(m_state, windowSink, m_status->panelMenu(StatusPanels::kPort),
                                m_settingsFile.parent_path() / "mqtt-passwords", this, show);
    // Seconds of a column where the wave's time base is a fixed sample period.
    m_share->setTimeOf([this](double x) -> std::optional<double> {
        const TimeBaseSettings& time = m_wave->timeBaseSettings();
        if (time.kind != TimeBaseKind::Period)
            return std::nullopt;
        return x * time.periodMs / 1000.0;
    });
    return m_share->sink();
#else
    return windowSink;
#endif
}

void TForm1::runReceive(ByteSource& source) {
#ifdef TORVEX_HAS_MQTT
    if (m_share->publishing()) {
        TappedSource shared(source, m_share->tap());
        m_pipeline->CommRxProcess(shared, readSwitches());
        m_share->afterTick(m_wave->flightNames());
        return;
    }
#endif
    m_pipeline->CommRxProcess(source, readSwitches());
}

void TForm1::applyShareSettings([[maybe_unused]] const TorvexSettings& settings) {
#ifdef TORVEX_HAS_MQTT
    m_share->load(settings);
#endif
}

void TForm1::storeShareSettings([[maybe_unused]] TorvexSettings& settings) const {
#ifdef TORVEX_HAS_MQTT
    m_share->save(settings);
#endif
}

} // namespace torvex
