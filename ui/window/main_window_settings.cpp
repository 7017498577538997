// Moving the settings file's values into the window's controls and tables at
// start, and gathering them back for the save at close.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>
#include <limits>

#include "config/settings.h"
#include "config/settings_file.h"
#include "ui/editor/frame_channel_editor.h"
#include "ui/flight/flight_page.h"
#include "ui/wave/chart/wave_plot.h"
#include "ui/wave/overlays/chart_cursors.h"
#include "ui/wave/page/wave_tool.h"
#include "ui/wave/page/wave_view.h"
#include "ui/widgets/switch_led.h"
#include "ui/window/advanced_page.h"
#include "ui/window/basic_page.h"
#include "ui/window/control_bar.h"
#include "ui/window/main_window.h"
#include "ui/window/port_list.h"
#include "ui/window/reconnect.h"
#include "ui/window/side_tabs.h"
#include "ui/window/text_lines_control.h"

namespace torvex {

namespace {

// The settings hold the time base as five flat fields, the wave page as one struct;
// gatherSettings() writes the same five back, so the two places must change together. The kind
// travels as its enum number, so renumbering TimeBaseKind would change what saved files mean.
TimeBaseSettings timeBaseOf(const TorvexSettings& t) {
    TimeBaseSettings time;
    time.kind = static_cast<TimeBaseKind>(t.waveTimeBase);
    time.periodMs = t.waveSamplePeriodMs;
    time.channel = t.waveTimeChannel;
    time.channelMicros = t.waveTimeChannelMicros;
    time.channelBits = t.waveTimeChannelBits;
    return time;
}

// A typed rate that is no list entry is kept as typed.
QString typedText(const QComboBox* list) {
    // Pairs with entryIndex(): a listed rate gives its position and an empty text here, while a
    // typed 12345 that is not listed gives -1 there and "12345" here.
    const QString text = list->currentText();
    return list->findText(text, Qt::MatchExactly) < 0 ? text : QString();
}

// Only the fixed entries of the port list are kept by their position: the
// devices after them come and go. Any other port is kept by its name.
int fixedPortIndex(const QComboBox* list, int fixedCount) {
    // With twenty fixed entries, position 3 is returned as 3, a device at 22 becomes -1, and a
    // name that is not listed is -1 already, since findText() says so. findText() takes the first
    // match, so a device named like a fixed entry is kept by the fixed position.
    const int index = list->findText(list->currentText(), Qt::MatchExactly);
    return index < fixedCount ? index : -1;
}

// The complement of fixedPortIndex(): the name is empty when a position is kept, so
// applySettings() can tell from the name alone which of the two to use.
QString portNameToKeep(const QComboBox* list, int fixedCount) {
    return fixedPortIndex(list, fixedCount) < 0 ? list->currentText() : QString();
}

// A cursor stands on a whole column of the 32-bit column numbers.
std::optional<std::int32_t> storedColumn(std::optional<double> column) {
    // A cursor that was not placed stays unset, and applySettings() then places nothing for it.
    if (!column)
        return std::nullopt;
    // The clamp comes before the cast because converting a double outside the 32-bit range is
    // undefined in C++. A column of 3e9 is stored as 2147483647; within the range the cast drops
    // the fraction, so 7.9 becomes 7.
    return static_cast<std::int32_t>(std::clamp(*column,
                                                double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

// Looks the shown text up instead of asking currentIndex(), because typing into an editable combo
// box can leave the index on an entry that is no longer shown.
int entryIndex(const QComboBox* list) {
    return list->findText(list->currentText(), Qt::MatchExactly);
}

} // namespace

// A file that is there but cannot be read is said once, in a box that blocks
// nothing; the program starts with the defaults.
void TForm1::SettingsLoad() {
    Settings settings;
    const std::string notice = m_settingsStore->load(settings);
    // Applied whether or not there is a notice, so the window already holds its values when the
    // message appears.
    applySettings(settings);
    if (!notice.empty())
        m_reportError(QString::fromStdString(notice));
}

// The values are read from the live controls, so this has to run while the pages still exist. A
// failed save is reported with the store's own error text.
void TForm1::SettingsSave() {
    const SaveResult result = m_settingsStore->save(gatherSettings());
    if (!result)
        m_reportError(QString::fromStdString(result.error));
}

// In the file's order; a control set to a new value runs its change handler as
// the operator's change would.
void TForm1::applySettings(const Settings& s) {
    m_pages->setActivePageIndex(s.activePage);
    SerialSettingsGroup* serial = m_basic->serialSettings();
    // The position goes first: setting index -1 empties the edit field, so a kept port name has to
    // be written after it or it would be lost.
    serial->cbb_comname->setCurrentIndex(s.portIndex);
    if (!s.portName.empty())
        serial->cbb_comname->setEditText(QString::fromStdString(s.portName));
    // Same order as for the port: position first, then the typed rate if there is one.
    serial->cbb_baudrate->setCurrentIndex(s.baudRateIndex);
    if (!s.baudRateText.empty())
        serial->cbb_baudrate->setEditText(QString::fromStdString(s.baudRateText));
    // These four lists are kept by position alone, without a text to fall back on, so reordering
    // their entries would change what saved files select.
    serial->tcomcbb_databits->setCurrentIndex(s.dataBitsIndex);
    serial->tcomcbb_stopbits->setCurrentIndex(s.stopBitsIndex);
    serial->tcomcbb_parity->setCurrentIndex(s.parityIndex);
    serial->tcomcbb_folowcontrol->setCurrentIndex(s.flowControlIndex);
    serial->rdb_commrx1hex->setChecked(s.receiveHex);
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group;
    // checking the other one is what switches it. Only the hex button is read back on saving.
    serial->rdb_commrx1chr->setChecked(!s.receiveHex);

    for (int slot = 1; slot <= kSendSlotCount; ++slot) {
        // Slots count from 1 and the stored array from 0, so slot 1 is sendSlots[0].
        const SendSlotSettings& stored = s.sendSlots[static_cast<std::size_t>(slot - 1)];
        SendSlotGroup* group = m_basic->slotGroup(slot);
        group->memo()->setPlainText(QString::fromStdString(stored.text));
        group->hexButton()->setChecked(stored.hex);
        group->chrButton()->setChecked(!stored.hex);
        group->autoSendBox()->setChecked(stored.autoSend);
        group->intervalEdit()->setText(QString::fromStdString(stored.interval));
    }

    // The frame and channel tables go into the window's state, not into controls, and
    // gatherSettings() reads them from there: an edit must reach m_state to be saved.
    m_state.frames = s.frames;
    m_state.channels = s.channels;
    m_advanced->editor()->sumCheckSwitch()->setActive(s.sumCheck);

    for (int n = 1; n <= kChannelCount; ++n) {
        const SeriesSettings& series = s.series[static_cast<std::size_t>(n - 1)];
        m_wave->setSeriesVisible(n, series.visible);
        m_wave->setSeriesColor(n, series.color);
    }
    m_wave->setLineWidth(s.lineWidth);
    m_wave->setDrawAllPoints(s.drawAllPoints);

    m_wave->setLegendVisible(s.legendVisible);
    // Set before the four switches below, as are the tables and series above, so a change handler
    // run by a switch already finds the restored values.
    m_state.wave.window = s.waveWindow;
    m_controlBar->swc_rxtx1->setActive(s.basicEcho);
    m_controlBar->swc_rx2->setActive(s.advancedReceive);
    m_controlBar->swc_rxshow->setActive(s.frameTraces);
    m_controlBar->swc_waveshow->setActive(s.waveShow);

    m_flight->setVoltageLimits(s.voltageMin, s.voltageMax);

    m_wave->setHistoryLimit(s.torvex.waveHistoryLimit);
    m_wave->setReadoutOn(s.torvex.waveReadout);
    m_wave->chart().setFitVisible(s.torvex.waveFitVisible);
    m_reconnect->setEnabled(s.torvex.reconnect);
    // Does nothing in a build without MQTT.
    applyShareSettings(s.torvex);
    m_textLines->setOn(s.torvex.textLines);
    // The names must be in the state first, since showChannelNames() is given none.
    m_state.channelNames = s.channelNames;
    showChannelNames();
    m_wave->setTimeBase(timeBaseOf(s.torvex));
    // Where the cursors stood, before they are switched on, so they come back there.
    if (s.torvex.waveCursorA)
        m_wave->cursors().place(ChartCursors::Which::A, *s.torvex.waveCursorA);
    if (s.torvex.waveCursorB)
        m_wave->cursors().place(ChartCursors::Which::B, *s.torvex.waveCursorB);
    m_wave->setCursorsOn(s.torvex.waveCursors);
    m_wave->setStatisticsOn(s.torvex.waveStatistics);
    // The tools come last, when the time base and cursors are in place. Each picks its own fields
    // from the same block, and gatherSettings() walks the same list, so a tool in tools() is both
    // loaded and saved.
    for (WaveTool* tool : m_wave->tools())
        tool->apply(s.torvex);
}

// The mirror of applySettings(), starting from a fresh Settings: a field not filled here goes to
// the store with its default, so a new setting needs a line in both methods.
Settings TForm1::gatherSettings() const {
    Settings s;
    s.activePage = m_pages->ActivePageIndex();
    const SerialSettingsGroup* serial = m_basic->serialSettings();
    s.portIndex = fixedPortIndex(serial->cbb_comname, m_portList->fixedCount());
    s.portName = portNameToKeep(serial->cbb_comname, m_portList->fixedCount()).toStdString();
    s.baudRateIndex = entryIndex(serial->cbb_baudrate);
    s.baudRateText = typedText(serial->cbb_baudrate).toStdString();
    s.dataBitsIndex = serial->tcomcbb_databits->currentIndex();
    s.stopBitsIndex = serial->tcomcbb_stopbits->currentIndex();
    s.parityIndex = serial->tcomcbb_parity->currentIndex();
    s.flowControlIndex = serial->tcomcbb_folowcontrol->currentIndex();
    s.receiveHex = serial->rdb_commrx1hex->isChecked();

    for (int slot = 1; slot <= kSendSlotCount; ++slot) {
        SendSlotSettings& stored = s.sendSlots[static_cast<std::size_t>(slot - 1)];
        const SendSlotGroup* group = m_basic->slotGroup(slot);
        // The editor separates lines with a bare line feed and the file gets CR LF, so "a\nb" is
        // stored as "a\r\nb". On loading, setPlainText() takes the pair as one break, so repeated
        // saves do not add lines.
        stored.text = group->memo()->toPlainText().replace('\n', "\r\n").toStdString();
        stored.hex = group->hexButton()->isChecked();
        stored.autoSend = group->autoSendBox()->isChecked();
        stored.interval = group->intervalEdit()->text().toStdString();
    }

    s.frames = m_state.frames;
    s.channels = m_state.channels;
    s.sumCheck = m_advanced->editor()->sumCheckOn();

    for (int n = 1; n <= kChannelCount; ++n) {
        SeriesSettings& series = s.series[static_cast<std::size_t>(n - 1)];
        series.visible = m_wave->seriesVisible(n);
        series.color = m_wave->seriesColor(n);
    }
    s.lineWidth = m_wave->lineWidth();
    s.drawAllPoints = m_wave->drawAllPoints();
    s.legendVisible = m_wave->legendVisible();
    s.waveWindow = m_state.wave.window;
    s.basicEcho = m_controlBar->swc_rxtx1->isActive();
    s.advancedReceive = m_controlBar->swc_rx2->isActive();
    s.frameTraces = m_controlBar->swc_rxshow->isActive();
    s.waveShow = m_controlBar->swc_waveshow->isActive();

    s.voltageMin = m_flight->voltageMin();
    s.voltageMax = m_flight->voltageMax();

    s.torvex.waveHistoryLimit = m_wave->historyLimit();
    s.torvex.waveReadout = m_wave->readoutOn();
    s.torvex.waveFitVisible = m_wave->chart().fitVisible();
    s.torvex.reconnect = m_reconnect->enabled();
    // applySettings() has no counterpart for this: runMainWindow() installs the language before
    // the window is built.
    s.torvex.language = static_cast<std::int32_t>(m_language);
    storeShareSettings(s.torvex);
    s.torvex.textLines = m_textLines->isOn();
    s.channelNames = m_state.channelNames;
    // Writes nothing when the window is not maximized, was not moved or resized and had no kept
    // place; the fields then stay unset and the next start uses the design size. Restoring is done
    // by placeOnScreen(), not by applySettings().
    storePlacement(s.torvex);
    // The reverse of timeBaseOf(), field for field.
    const TimeBaseSettings& time = m_wave->timeBaseSettings();
    s.torvex.waveTimeBase = static_cast<std::int32_t>(time.kind);
    s.torvex.waveSamplePeriodMs = time.periodMs;
    s.torvex.waveTimeChannel = time.channel;
    s.torvex.waveTimeChannelMicros = time.channelMicros;
    s.torvex.waveTimeChannelBits = time.channelBits;
    s.torvex.waveCursors = m_wave->cursorsOn();
    s.torvex.waveCursorA = storedColumn(m_wave->cursors().a());
    s.torvex.waveCursorB = storedColumn(m_wave->cursors().b());
    s.torvex.waveStatistics = m_wave->statisticsOn();
    for (const WaveTool* tool : m_wave->tools())
        tool->store(s.torvex);
    return s;
}

} // namespace torvex
