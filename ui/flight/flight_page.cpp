/*
 * Builds the flight instruments once and afterwards only writes values into them. The constructor
 * runs four build functions, which create the widgets, arrange them and leave pointers in the
 * members that the show functions use. showTelemetry fills the sensors, voltage and attitude
 * instruments and then hands over to showRc, which can also run alone. The voltage limits live in
 * their own editable read-outs, and each refresh reads them from there to place the bar.
 */
#include "ui/flight/flight_page.h"

#include "ui/flight/flight_readings.h"
#include "ui/widgets/analog_output.h"
#include "ui/widgets/angular_gauge.h"
#include "ui/widgets/compass.h"
#include "ui/widgets/font_growth.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_bar.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/seven_segment.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace torvex {

namespace {

// Sizes in pixels. The dial and digit sizes are applied as they are, while the read-out width is a
// lower bound that a wider size hint overrides.
constexpr int kDialSide = 118;
constexpr int kDigitsHeight = 30;
constexpr int kReadoutWidth = 58;
constexpr int kReadoutHeight = 19;

struct RcChannel {
    const char* caption;
    const char* name; // iio_<name> and iled_<name>
};
// The position in this table is the channel index, so the order must match the values array in
// showRc: index 2 is ROLL here and rc_roll there.
constexpr RcChannel kRcChannelNames[FlightPage::kRcChannels] = {
    {"THROT", "throt"}, {"YAW", "yaw"},   {"ROLL", "roll"}, {"PITCH", "pitch"}, {"AUX1", "aux1"},
    {"AUX2", "aux2"},   {"AUX3", "aux3"}, {"AUX4", "aux4"}, {"AUX5", "aux5"},
};

// Returns the widget with its own type, so one expression can create it, name it and assign it to
// a typed member.
template <typename Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The build functions return groups without a parent; the page takes them over through its
// layouts. The stretch factors give spare width in the sensor row to the voltage group and spare
// height to the RC group.
FlightPage::FlightPage(QWidget* parent) : QWidget(parent) {
    auto* sensors = new QHBoxLayout;
    sensors->setSpacing(4);
    sensors->addWidget(buildSensorGroup("ACC", "iao_acc", m_acc));
    sensors->addWidget(buildSensorGroup("GYRO", "iao_gyro", m_gyro));
    sensors->addWidget(buildSensorGroup("MAG", "iao_mag", m_mag));
    sensors->addWidget(buildVoltageGroup(), 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 2, 4, 4);
    page->setSpacing(4);
    page->addWidget(buildAttitudeGroup());
    page->addLayout(sensors);
    page->addWidget(buildRcGroup(), 1);
}

QWidget* FlightPage::buildAttitudeGroup() {
    auto* group = new QGroupBox("ANGEL");
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(6, 2, 6, 6);

    // Puts an instrument above its digits, both equally wide so that they line up. The widgets
    // come in without a parent and get the group as theirs when the column joins its row.
    auto addColumn = [row](QWidget* instrument, SevenSegment* digits) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        instrument->setFixedSize(kDialSide, kDialSide);
        digits->setFixedSize(kDialSide, kDigitsHeight);
        column->addWidget(instrument, 0, Qt::AlignHCenter);
        column->addWidget(digits, 0, Qt::AlignHCenter);
        row->addLayout(column);
    };

    m_rollDial = named(new AngularGauge, "inglrg_roll");
    m_rollDial->setCaption("ROLL");
    m_pitchDial = named(new AngularGauge, "inglrg_pitch");
    m_pitchDial->setCaption("PITCH");
    m_yawCompass = named(new Compass, "icmps_yaw");
    m_rollDigits = named(new SevenSegment, "isa_roll");
    m_pitchDigits = named(new SevenSegment, "isa_pitch");
    m_yawDigits = named(new SevenSegment, "isa_yaw");
    addColumn(m_rollDial, m_rollDigits);
    addColumn(m_pitchDial, m_pitchDigits);
    addColumn(m_yawCompass, m_yawDigits);
    return group;
}

// Fills the caller's member array in the order x, y, z, which showTelemetry relies on. The object
// name is the prefix plus the axis letter, so "iao_acc" gives "iao_accx" for the first read-out.
QWidget* FlightPage::buildSensorGroup(const QString& title, const char* prefix,
                                      std::array<AnalogOutput*, 3>& outputs) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(4);
    const char* const axes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        auto* output = named(new AnalogOutput, QString::fromLatin1(prefix) + axes[axis]);
        output->setFixedSize(
            std::max(kReadoutWidth, output->sizeHint().width()),
            grownHeight(kReadoutHeight, output->minimumSizeHint().height(), output->font()));
        outputs[axis] = output;
        grid->addWidget(new QLabel(QString::fromLatin1(axes[axis]).toUpper() + ':'), axis, 0);
        grid->addWidget(output, axis, 1);
    }
    return group;
}

QWidget* FlightPage::buildVoltageGroup() {
    auto* group = new QGroupBox(tr("电压"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(3, 2, 3, 6);
    column->setSpacing(4);

    // Makes one editable limit, at least 32 pixels wide and wider if "00.0" plus 8 pixels needs
    // it. The signal is connected after the starting value is set, so that value cannot reach
    // voltageLimitsEdited.
    auto makeLimit = [this](const char* name, double volts, const QString& hint) {
        auto* limit = named(new AnalogOutput, name);
        limit->setDecimals(1);
        limit->setValue(volts);
        limit->setEditable(true);
        limit->setToolTip(hint);
        limit->setFixedSize(
            std::max(32, limit->fontMetrics().horizontalAdvance(QStringLiteral("00.0")) + 8),
            grownHeight(kReadoutHeight, limit->minimumSizeHint().height(), limit->font()));
        connect(limit, &AnalogOutput::valueChanged, this, &FlightPage::voltageLimitsEdited);
        return limit;
    };
    m_voltageMin = makeLimit("iao_votagemin", 2.0, tr("低电压"));
    m_voltageMax = makeLimit("iao_votagemax", 4.0, tr("高电压"));
    m_voltage = named(new AnalogOutput, "iao_votage");
    m_voltage->setDecimals(2);
    m_voltage->setUnit("V");
    m_voltage->setFixedHeight(
        grownHeight(kReadoutHeight, m_voltage->minimumSizeHint().height(), m_voltage->font()));
    // Only a minimum width, unlike the limits' fixed one: this read-out has the stretch in its row
    // and takes the space left between them.
    m_voltage->setMinimumWidth(
        m_voltage->fontMetrics().horizontalAdvance(QStringLiteral("00.00 V")) + 8);

    auto* limits = new QHBoxLayout;
    limits->setSpacing(1);
    limits->addWidget(m_voltageMin);
    limits->addWidget(m_voltage, 1);
    limits->addWidget(m_voltageMax);
    column->addLayout(limits);

    m_voltageBar = named(new LinearGauge, "iLinearGauge_votage");
    m_voltageBar->setMinimumHeight(40);
    // Room for its six scale numbers apart, half a number's margin at each end.
    m_voltageBar->setMinimumWidth(
        6 * m_voltageBar->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 16);
    column->addWidget(m_voltageBar, 1);
    return group;
}

// Builds one column per channel and stores the bar and read-out under the same index, so showRc
// can update both in one loop. Both start at kRcStart and therefore agree before the first
// telemetry. The bar alone has a stretch factor and takes the spare height.
QWidget* FlightPage::buildRcGroup() {
    auto* group = new QGroupBox("RC");
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(2);
    for (int channel = 0; channel < kRcChannels; ++channel) {
        const RcChannel& names = kRcChannelNames[channel];
        auto* bar = named(new LedBar, QStringLiteral("iled_") + names.name);
        bar->setFixedWidth(16);
        bar->setMinimumHeight(80);
        bar->setPosition(kRcStart);
        auto* output = named(new IntegerOutput, QStringLiteral("iio_") + names.name);
        output->setFixedSize(
            std::max(44, output->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8),
            grownHeight(kReadoutHeight, output->minimumSizeHint().height(), output->font()));
        output->setValue(kRcStart);
        auto* caption = new QLabel(QString::fromLatin1(names.caption));
        caption->setAlignment(Qt::AlignHCenter);

        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        column->addWidget(bar, 1, Qt::AlignHCenter);
        column->addWidget(output, 0, Qt::AlignHCenter);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        row->addLayout(column);
        m_rcBars[channel] = bar;
        m_rcOutputs[channel] = output;
    }
    return group;
}

// The two local arrays are paired by position: sensors[4] is gyro_y and goes to m_gyro[1]. A
// change to the order of one needs the same change in the other.
void FlightPage::showTelemetry(const Telemetry& t) {
    const int sensors[9] = {t.acc_x,  t.acc_y, t.acc_z, t.gyro_x, t.gyro_y,
                            t.gyro_z, t.mag_x, t.mag_y, t.mag_z};
    AnalogOutput* const readouts[9] = {m_acc[0],  m_acc[1], m_acc[2], m_gyro[0], m_gyro[1],
                                       m_gyro[2], m_mag[0], m_mag[1], m_mag[2]};
    for (int i = 0; i < 9; ++i)
        readouts[i]->setValue(sensors[i]);

    m_voltage->setValue(t.voltage);
    // With limits of 2.0 and 4.0, a voltage of 3.5 gives 1.5 / 2.0 * 100 = 75. The limits are read
    // at this point, so a newly typed one moves the bar at the next refresh.
    m_voltageBar->setPosition(voltagePercent(t.voltage, voltageMin(), voltageMax()));

    // The digits get the angle unchanged, while the dial gets two opposite pointers: -30 gives 330
    // and 150, and 200 gives 200 and 20.
    auto showAngle = [](double angle, SevenSegment* digits, AngularGauge* dial) {
        digits->setValue(angle);
        const auto [first, second] = dialPointers(angle);
        dial->setPointerPosition(0, first);
        dial->setPointerPosition(1, second);
    };
    showAngle(t.roll, m_rollDigits, m_rollDial);
    showAngle(t.pitch, m_pitchDigits, m_pitchDial);
    // Yaw goes to the compass as a single direction, without the pointer pair used for roll and
    // pitch.
    m_yawDigits->setValue(t.yaw);
    m_yawCompass->setDirection(t.yaw);

    showRc(t);
}

// Writes the same raw value to a channel's read-out and bar. The values must stay in the order of
// kRcChannelNames, or they would appear under the wrong captions.
void FlightPage::showRc(const Telemetry& t) {
    const int values[kRcChannels] = {t.rc_throt, t.rc_yaw,  t.rc_roll, t.rc_pitch, t.rc_aux1,
                                     t.rc_aux2,  t.rc_aux3, t.rc_aux4, t.rc_aux5};
    for (int channel = 0; channel < kRcChannels; ++channel) {
        m_rcOutputs[channel]->setValue(values[channel]);
        m_rcBars[channel]->setPosition(values[channel]);
    }
}

double FlightPage::voltageMin() const {
    return m_voltageMin->value();
}

double FlightPage::voltageMax() const {
    return m_voltageMax->value();
}

// Changes the two limit read-outs only; the bar keeps its position until showTelemetry works out
// the percentage again.
void FlightPage::setVoltageLimits(double low, double high) {
    m_voltageMin->setValue(low);
    m_voltageMax->setValue(high);
}

} // namespace torvex
