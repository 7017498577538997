#pragma once

#include <QWidget>

#include <array>

#include "link/shared_state.h"

namespace torvex {

class AnalogOutput;
class AngularGauge;
class Compass;
class IntegerOutput;
class LedBar;
class LinearGauge;
class SevenSegment;

// The right half of the flight-status page: sensor read-outs, the nine RC
// bars, the voltage with its limits and bar, and the attitude dials,
// compass and seven-segment read-outs. Every control carries its name as
// its objectName. The page only shows what it is given; the caller decides
// when (Telemetry.updated) and clears the flag.
class FlightPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRcChannels = 9;
    static constexpr int kRcStart = 1500;

    explicit FlightPage(QWidget* parent = nullptr);

    // Rewrites every instrument from the telemetry, in the refresh order:
    // sensors, voltage and its bar, roll, pitch, yaw, then the RC channels.
    void showTelemetry(const Telemetry& telemetry);
    // The nine RC read-outs and bars alone (the keyboard-control tick).
    void showRc(const Telemetry& telemetry);

    // The limits the operator can type into; the voltage bar uses them as
    // they are at the moment of each refresh.
    [[nodiscard]] double voltageMin() const;
    [[nodiscard]] double voltageMax() const;
    void setVoltageLimits(double low, double high);

    // The design size, wider where a larger font needs more room.
    [[nodiscard]] QSize sizeHint() const override {
        return QSize(440, 530).expandedTo(QWidget::minimumSizeHint());
    }

signals:
    // The operator typed a new limit.
    void voltageLimitsEdited();

private:
    QWidget* buildAttitudeGroup();
    QWidget* buildSensorGroup(const QString& title, const char* prefix,
                              std::array<AnalogOutput*, 3>& outputs);
    QWidget* buildVoltageGroup();
    QWidget* buildRcGroup();

    std::array<AnalogOutput*, 3> m_acc{};
    std::array<AnalogOutput*, 3> m_gyro{};
    std::array<AnalogOutput*, 3> m_mag{};
    AnalogOutput* m_voltage = nullptr;
    AnalogOutput* m_voltageMin = nullptr;
    AnalogOutput* m_voltageMax = nullptr;
    LinearGauge* m_voltageBar = nullptr;
    AngularGauge* m_rollDial = nullptr;
    AngularGauge* m_pitchDial = nullptr;
    Compass* m_yawCompass = nullptr;
    SevenSegment* m_rollDigits = nullptr;
    SevenSegment* m_pitchDigits = nullptr;
    SevenSegment* m_yawDigits = nullptr;
    std::array<IntegerOutput*, kRcChannels> m_rcOutputs{};
    std::array<LedBar*, kRcChannels> m_rcBars{};
};

} // namespace torvex
