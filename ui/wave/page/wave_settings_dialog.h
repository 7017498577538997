#pragma once
// "波形设置": colour and scale of each curve, one line width and one
// draw-all-points flag for all curves, and the width of the visible window.
// Also the history limit (samples kept per curve), which "确定" applies
// only when it was changed here: the chart's menu may change the limit while
// the dialog is open, and the box then follows it unless it was edited.
// Modeless; nothing changes until "确定". Showing it (from hidden) refills
// the controls from the chart, the channel table and the cursor.

#include <QDialog>

#include <array>
#include <functional>

#include "config/series_colors.h"
#include "link/shared_state.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace torvex {

class ColorButton;
class ScaleInput;
class WaveView;

class WaveSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows a failure to the operator; the default is a warning box.
    using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

    WaveSettingsDialog(WaveView& view, Channels& channels, WaveCursor& cursor,
                       QWidget* parent = nullptr);

    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

    // Shows the dialog, or brings it to the front when it is already shown.
    void showAndRaise();

    void FormShow();
    void btn_okClick();
    void btn_renewClick();

    static constexpr int kClientWidth = 361;
    static constexpr int kClientHeight = 541;
    static constexpr int kDefaultWindow = 1500;
    static constexpr int kMaxWindow = 100000;
    static constexpr int kMaxHistoryLimit = 100'000'000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    WaveView& m_view;
    Channels& m_channels;
    WaveCursor& m_cursor;
    ErrorReporter m_reportError;
    bool m_centred = false;

    std::array<ColorButton*, kSeriesCount> m_colors{};
    std::array<ScaleInput*, kSeriesCount> m_scales{};
    QCheckBox* m_drawAllPoints = nullptr;
    QSpinBox* m_window = nullptr;
    QComboBox* m_lineWidth = nullptr;
    QSpinBox* m_historyLimit = nullptr;
    int m_shownHistoryLimit = 0; // the chart's limit the box last showed
};

} // namespace torvex
