/*
 * Feeds Telemetry values to a FlightPage and reads the result back from its instruments, which are
 * found by object name. showTelemetry() is the main path: it copies sensor values to readouts,
 * turns roll and pitch into two opposite dial pointers, and turns the voltage into a percentage of
 * two limits. showRc() refreshes the RC readouts and bars alone. Expected values allow for
 * telemetry being held in single precision, which shifts some truncated percentages by one.
 */
#include "ui/flight/flight_page.h"

#include "ui/widgets/analog_output.h"
#include "ui/widgets/angular_gauge.h"
#include "ui/widgets/compass.h"
#include "ui/widgets/integer_output.h"
#include "ui/widgets/led_bar.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/seven_segment.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace torvex {
namespace {

// Shared suffixes of the iio_ and iled_ names. The order matters: the test of the RC values pairs
// these by index with its expected numbers.
const char* const kRcNames[] = {"throt", "yaw",  "roll", "pitch", "aux1",
                                "aux2",  "aux3", "aux4", "aux5"};

// Values as the flight-status handler stores them: the word over 100 (or
// 10), in double, rounded to single precision.
float fromWord(int word, double scale = 100.0) {
    // Dividing in double and rounding once gives the nearest float: 420 becomes about 4.1999998, a
    // little below 4.2.
    return float(word / scale);
}

class FlightPageTest : public ::testing::Test {
protected:
    template <typename Widget> Widget* find(const QString& name) {
        auto* widget = page.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    AngularGauge* dial(const char* name) { return find<AngularGauge>(name); }
    LinearGauge* voltageBar() { return find<LinearGauge>("iLinearGauge_votage"); }

    FlightPage page;
    Telemetry telemetry;
};

TEST_F(FlightPageTest, EveryControlCarriesItsName) {
    for (const char* axis : {"x", "y", "z"}) {
        for (const char* sensor : {"acc", "gyro", "mag"})
            find<AnalogOutput>(QString("iao_%1%2").arg(sensor, axis));
    }
    for (const char* name : {"iao_votage", "iao_votagemin", "iao_votagemax"})
        find<AnalogOutput>(name);
    find<LinearGauge>("iLinearGauge_votage");
    find<AngularGauge>("inglrg_roll");
    find<AngularGauge>("inglrg_pitch");
    find<Compass>("icmps_yaw");
    for (const char* name : {"isa_roll", "isa_pitch", "isa_yaw"})
        find<SevenSegment>(name);
    for (const char* name : kRcNames) {
        find<IntegerOutput>(QString("iio_") + name);
        find<LedBar>(QString("iled_") + name);
    }
    QStringList groups;
    for (auto* group : page.findChildren<QGroupBox*>())
        groups << group->title();
    for (const char* title : {"ACC", "GYRO", "MAG", "RC", "电压", "ANGEL"})
        EXPECT_TRUE(groups.contains(QString::fromUtf8(title))) << title;
}

TEST_F(FlightPageTest, StartValues) {
    // Nothing has been shown yet, so these are the values the page is built with.
    for (const char* name : kRcNames) {
        EXPECT_EQ(find<IntegerOutput>(QString("iio_") + name)->value(), 1500);
        EXPECT_EQ(find<LedBar>(QString("iled_") + name)->position(), 1500);
    }
    EXPECT_EQ(dial("inglrg_roll")->pointerPosition(0), 0);
    EXPECT_EQ(dial("inglrg_roll")->pointerPosition(1), 180);
    EXPECT_EQ(find<AngularGauge>("inglrg_roll")->caption(), QString("ROLL"));
    EXPECT_EQ(find<AngularGauge>("inglrg_pitch")->caption(), QString("PITCH"));
    EXPECT_EQ(find<AnalogOutput>("iao_accx")->text(), QString("0"));
    EXPECT_EQ(page.voltageMin(), 2.0);
    EXPECT_EQ(page.voltageMax(), 4.0);
    EXPECT_EQ(find<AnalogOutput>("iao_votagemin")->text(), QString("2.0"));
}

TEST_F(FlightPageTest, SensorsAndVoltageReachTheirReadouts) {
    // The nine numbers differ, so two crossed readouts cannot go unnoticed; -32768 and 32767 are
    // the ends of a signed 16-bit word.
    telemetry.acc_x = -32768, telemetry.acc_y = 1, telemetry.acc_z = 4096;
    telemetry.gyro_x = 2, telemetry.gyro_y = -3, telemetry.gyro_z = 4;
    telemetry.mag_x = 5, telemetry.mag_y = 6, telemetry.mag_z = 32767;
    telemetry.voltage = fromWord(370);
    page.showTelemetry(telemetry);
    const std::pair<const char*, const char*> shown[] = {
        {"iao_accx", "-32768"}, {"iao_accy", "1"},        {"iao_accz", "4096"}, {"iao_gyrox", "2"},
        {"iao_gyroy", "-3"},    {"iao_gyroz", "4"},       {"iao_magx", "5"},    {"iao_magy", "6"},
        {"iao_magz", "32767"},  {"iao_votage", "3.70 V"},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(find<AnalogOutput>(name)->text(), QString(text)) << name;
}

TEST_F(FlightPageTest, DialPointersDrawALineThroughTheCentre) {
    struct Case {
        int word; // hundredths of a degree, as sent
        double first;
        double second;
    };
    // The first pointer is the angle if above 0, otherwise the angle plus 360; so 0 gives 360 and
    // -30 gives 330. The second subtracts 180 above 180 and adds it otherwise: 190 gives 10, but
    // 180 gives 360. Nothing is wrapped a second time, which is why -327.68 gives 32.32 and
    // -147.68.
    const Case cases[] = {
        {3000, 30, 210},   {0, 360, 180},    {-3000, 330, 150},       {19000, 190, 10},
        {18000, 180, 360}, {-18000, 180, 0}, {32767, 327.67, 147.67}, {-32768, 32.32, -147.68},
    };
    for (const Case& c : cases) {
        telemetry.roll = fromWord(c.word);
        // The opposite sign sets the dials apart, so a page that mixed up roll and pitch would
        // fail.
        telemetry.pitch = fromWord(-c.word);
        page.showTelemetry(telemetry);
        // The angle went through a float, which near 327 is exact to about 0.00002 only, hence the
        // tolerance.
        EXPECT_NEAR(dial("inglrg_roll")->pointerPosition(0), c.first, 1e-4) << c.word;
        EXPECT_NEAR(dial("inglrg_roll")->pointerPosition(1), c.second, 1e-4) << c.word;
        EXPECT_EQ(find<SevenSegment>("isa_roll")->value(), double(telemetry.roll));
        EXPECT_EQ(find<SevenSegment>("isa_pitch")->value(), double(telemetry.pitch));
        const double pitch = telemetry.pitch;
        EXPECT_EQ(dial("inglrg_pitch")->pointerPosition(0), pitch > 0 ? pitch : pitch + 360);
        EXPECT_EQ(dial("inglrg_pitch")->pointerPosition(1),
                  pitch > 180 ? pitch - 180 : pitch + 180);
    }
}

TEST_F(FlightPageTest, YawDrivesTheCompassAndItsDigits) {
    telemetry.yaw = fromWord(-1800, 10);
    page.showTelemetry(telemetry);
    // The compass takes the signed angle; it is not turned into 180 as a dial pointer would be.
    EXPECT_EQ(find<Compass>("icmps_yaw")->direction(), -180.0);
    EXPECT_EQ(find<SevenSegment>("isa_yaw")->text(), QString("-180.00"));
}

TEST_F(FlightPageTest, VoltageBarIsTheTruncatedPercentageOfTheLimits) {
    struct Case {
        double low, high;
        int word;
        double shown;
    };
    // The share is (voltage - low) / (high - low) times 100, cut to a whole number and held
    // between 0 and 100: 3.69 V between 2 and 4 gives 84.5 and shows 84. Equal limits would divide
    // by zero and must show 0 whatever the voltage. With the limits swapped to 4 and 2, 3 V gives
    // -1 / -2, so 50.
    const Case cases[] = {
        {2.0, 4.0, 370, 85}, {2.0, 4.0, 369, 84},  // 84.5 truncated, not rounded
        {2.0, 4.0, 150, 0},  {2.0, 4.0, 440, 100}, // -25 and 120 shown at the ends
        {2.0, 4.0, 200, 0},  {2.0, 4.0, 400, 100},   {2.0, 4.2, 420, 99}, // 4.2 as single is just
                                                                          // below 4.2
        {3.3, 4.2, 0, 0},    {3.3, 4.2, 65535, 100}, {2.0, 2.0, 200, 0},  {2.0, 2.0, 400, 0},
        {2.0, 2.0, 100, 0},  // equal limits
        {4.0, 2.0, 300, 50}, // swapped limits still place the voltage between them
    };
    for (const Case& c : cases) {
        page.setVoltageLimits(c.low, c.high);
        telemetry.voltage = fromWord(c.word);
        page.showTelemetry(telemetry);
        EXPECT_EQ(voltageBar()->position(), c.shown)
            << c.low << " … " << c.high << " word " << c.word;
    }
}

TEST_F(FlightPageTest, VoltageBarMarksTheLowestAndHighestShown) {
    // With the limits of 2 and 4 these show 85, 64, 97 and 79. The lowest and highest come in the
    // middle, so marks that merely copied the first or the last value would be wrong.
    for (int word : {370, 330, 395, 360}) {
        telemetry.voltage = fromWord(word);
        page.showTelemetry(telemetry);
    }
    // 3.3 and 3.6 as single lie just below, so they truncate to 64 and 79.
    EXPECT_EQ(voltageBar()->position(), 79);
    EXPECT_EQ(voltageBar()->lowestReached(), 64.0);
    EXPECT_EQ(voltageBar()->highestReached(), 97.0);
}

TEST_F(FlightPageTest, TypedLimitIsUsedByTheNextRefresh) {
    QSignalSpy edited(&page, &FlightPage::voltageLimitsEdited);
    auto* editor = find<AnalogOutput>("iao_votagemax")->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // setText() only fills the field; the Return key is what makes the page take the limit over
    // and signal it once.
    editor->setText("4.2");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(page.voltageMax(), 4.2);

    telemetry.voltage = fromWord(420);
    page.showTelemetry(telemetry);
    // With the old limit of 4.0 the bar would stand at 100, so 99 shows that the typed 4.2 was
    // used.
    EXPECT_EQ(voltageBar()->position(), 99);
}

TEST_F(FlightPageTest, RcValuesReachReadoutsAndClampedBars) {
    telemetry.rc_throt = 1000, telemetry.rc_yaw = 1500, telemetry.rc_roll = 2000;
    telemetry.rc_pitch = 0, telemetry.rc_aux1 = 65535, telemetry.rc_aux2 = 1234;
    telemetry.rc_aux3 = 2100, telemetry.rc_aux4 = 899, telemetry.rc_aux5 = 1750;
    // First the readout, which shows the raw value, then the bar, which is held to 900 to 2100:
    // 899 is raised to 900 and 65535 lowered to 2100.
    const std::pair<int, int> expected[] = {{1000, 1000}, {1500, 1500},  {2000, 2000},
                                            {0, 900},     {65535, 2100}, {1234, 1234},
                                            {2100, 2100}, {899, 900},    {1750, 1750}};
    page.showTelemetry(telemetry);
    for (int channel = 0; channel < 9; ++channel) {
        const QString name = kRcNames[channel];
        EXPECT_EQ(find<IntegerOutput>("iio_" + name)->value(), expected[channel].first)
            << name.toStdString();
        EXPECT_EQ(find<LedBar>("iled_" + name)->position(), expected[channel].second)
            << name.toStdString();
    }
}

TEST_F(FlightPageTest, ShowRcLeavesTheOtherInstrumentsAlone) {
    telemetry.acc_x = 77;
    telemetry.roll = 30;
    telemetry.voltage = fromWord(370);
    telemetry.rc_throt = 1111;
    telemetry.rc_aux5 = 1999;
    page.showRc(telemetry);
    EXPECT_EQ(find<IntegerOutput>("iio_throt")->value(), 1111);
    EXPECT_EQ(find<LedBar>("iled_aux5")->position(), 1999);
    // These are still the start values, although the telemetry holds 77, 3.70 V and 30 degrees.
    EXPECT_EQ(find<AnalogOutput>("iao_accx")->text(), QString("0"));
    EXPECT_EQ(find<AnalogOutput>("iao_votage")->value(), 0.0);
    EXPECT_EQ(dial("inglrg_roll")->pointerPosition(0), 0);
    // No percentage has been shown, so the bar has no highest mark yet.
    EXPECT_FALSE(voltageBar()->highestReached());
}

} // namespace
} // namespace torvex
