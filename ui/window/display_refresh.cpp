/*
 * Carries what the link has gathered in the shared state over to the widgets. Pending texts are
 * inserted and emptied, the counters are copied on each call, and telemetry is shown only when its
 * flag is set. The texts and the flag are used up here, so a second call with nothing new inserts
 * no text and leaves the instruments alone.
 */
#include "ui/window/display_refresh.h"

#include <QCoreApplication>

#include "link/ansi_codec.h"
#include "link/float_text.h"
#include "ui/flight/flight_page.h"
#include "ui/panes/text_pane.h"
#include "ui/wave/page/wave_view.h"
#include "ui/window/status_bar.h"

namespace torvex {

namespace {

// Moves a pending code-page text into its pane and empties it.
void insertPending(std::string& pending, TextPane* pane) {
    if (pending.empty())
        return;
    // The text stays in code-page bytes until now; it becomes UTF-8 first, because that is what
    // fromStdString() expects.
    pane->insertAtCaret(QString::fromStdString(AnsiCodec::toUtf8(pending)));
    pending.clear();
}

} // namespace

void runDisplayRefresh(LinkState& state, const RefreshTargets& t, bool waveSwitchOn) {
    PendingText& pending = state.pending;
    if (!pending.rx1_text.empty()) {
        insertPending(pending.rx1_text, t.rx1);
        t.rx1->scrollToBottom();
    }
    // These two panes are handled as a pair: text for either one scrolls both to the bottom.
    if (!pending.rx2_text.empty() || !pending.datashow_text.empty()) {
        insertPending(pending.rx2_text, t.rx2);
        insertPending(pending.datashow_text, t.datashow);
        t.rx2->scrollToBottom();
        t.datashow->scrollToBottom();
    }

    if (waveSwitchOn)
        t.wave->followStep(state.wave.next_x);

    const LinkCounters& c = state.counters;
    t.status->setPanelText(StatusPanels::kRx, QStringLiteral("RX:%1").arg(c.rx));
    t.status->setPanelText(StatusPanels::kTx, QStringLiteral("TX:%1").arg(c.tx));
    t.status->setPanelText(StatusPanels::kRe, QStringLiteral("RE:%1").arg(c.re));
    t.status->setPanelText(StatusPanels::kTemp, QStringLiteral("TEMP:%1").arg(c.temp));

    Telemetry& telemetry = state.telemetry;
    // The flag is taken down as the data is used, so the instruments rest until new telemetry
    // raises it again.
    if (telemetry.updated) {
        telemetry.updated = false;
        t.flight->showTelemetry(telemetry);
        t.status->setPanelText(
            StatusPanels::kVoltage,
            QCoreApplication::translate("torvex::StatusPanels", "电压:") +
                QString::fromStdString(FloatText(static_cast<double>(telemetry.voltage))));
    }
}

} // namespace torvex
