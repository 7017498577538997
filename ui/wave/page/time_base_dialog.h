#pragma once
// "时间轴": how the chart's x axis reads: in columns (the classic axis), from
// a sample period the operator gives ("一列 = 2 ms"), or from a channel that
// carries the controller's clock (a millisecond or microsecond counter of 16
// or 32 bits). Modeless; "确定" applies, and showing it refills it from the chart.

#include <QDialog>

#include "wave/time_base.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace torvex {

class TimeBaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeBaseDialog(QWidget* parent = nullptr);

    // Fills the controls and shows the dialog in front.
    void showFor(const TimeBaseSettings& settings);
    [[nodiscard]] TimeBaseSettings chosen() const;

    static constexpr double kPeriodMinMs = 0.001;
    static constexpr double kPeriodMaxMs = 100000;

signals:
    void applied(const TimeBaseSettings& settings);

private:
    void updateEnabled();

    QRadioButton* m_columns;
    QRadioButton* m_period;
    QRadioButton* m_channel;
    QDoubleSpinBox* m_periodMs;
    QComboBox* m_clock;
    QComboBox* m_unit;
    QComboBox* m_bits;
};

} // namespace torvex
