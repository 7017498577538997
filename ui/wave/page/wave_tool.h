#pragma once
// A tool of the wave page (the spectrum and step response today, the flight
// tuning tools next): it gives the chart's menu its entries, takes the page's
// keys it answers to, and reads and stores its settings in the settings
// file's own section. The page keeps the list and asks each tool in turn; a
// tool is made once, by its line in wave_tools.cpp, and lives as long as the
// page. What a tool draws on the chart goes through the overlay layout
// (ChartOverlay, OverlayLayout), so it lands clear of the others.

#include <QObject>

class QKeyEvent;
class QMenu;

namespace torvex {

class WaveView;
struct TorvexSettings;

class WaveTool : public QObject {
    Q_OBJECT
public:
    // Joins the page's list: its menu entries and keys from now on.
    explicit WaveTool(WaveView& view);

    // Called at each opening of the chart's menu, after the page's own entries.
    virtual void addMenuEntries(QMenu& menu) { (void)menu; }
    // A key on the wave page; true when the tool took it.
    virtual bool key(const QKeyEvent& event) {
        (void)event;
        return false;
    }
    // The tool's settings, at start and at close.
    virtual void apply(const TorvexSettings& settings) { (void)settings; }
    virtual void store(TorvexSettings& settings) const { (void)settings; }

protected:
    WaveView& m_view;
};

// Makes every tool of the page, in the order of their menu entries.
void addWaveTools(WaveView& view);

} // namespace torvex
