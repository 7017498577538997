/*
 * Gives values to the gauge widgets and compares what they report back, without looking at a drawn
 * picture. The widgets keep their default ranges, sections and colours, so a changed default fails
 * here too. Most tests run a table of inputs and expected results. Where one widget serves a whole
 * table, a row must not depend on what the row before it left behind. The widgets differ in how
 * they treat a value out of range: the bars clamp it, the dial keeps it, the compass folds it and
 * the digits give way to dashes.
 */
#include "ui/widgets/angular_gauge.h"
#include "ui/widgets/compass.h"
#include "ui/widgets/led_bar.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/seven_segment.h"

#include <gtest/gtest.h>

#include <limits>

namespace torvex {
namespace {

const QColor kYellow(255, 255, 0);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);

TEST(LedBar, PositionIsClampedToTheRange) {
    LedBar bar;
    EXPECT_EQ(bar.position(), 1500);
    const std::pair<double, double> cases[] = {
        {1500, 1500}, {900, 900},   {2100, 2100},  {899, 900},
        {0, 900},     {2101, 2100}, {65535, 2100}, {-5, 900},
    };
    for (const auto& [set, shown] : cases) {
        bar.setPosition(set);
        EXPECT_EQ(bar.position(), shown) << set;
    }
}

TEST(LedBar, LitSegmentsFollowThePosition) {
    LedBar bar; // 24 segments of 50 over 900 … 2100
    // The count is (position − 900) / 50, so 1500 lights 600 / 50 = 12. 3000 is clamped to 2100
    // first and lights 24, not 42.
    const std::pair<double, int> cases[] = {
        {900, 0}, {1000, 2}, {1500, 12}, {2000, 22}, {2100, 24}, {3000, 24}, {950, 1},
    };
    for (const auto& [position, lit] : cases) {
        bar.setPosition(position);
        EXPECT_EQ(bar.litSegments(), lit) << position;
    }
}

TEST(LedBar, SegmentsTakeTheirSectionColour) {
    LedBar bar;
    // Segment i starts at 900 + 50·i, so the section borders at 1000 and 2000 fall exactly between
    // two segments and none has to show two colours.
    EXPECT_EQ(bar.segmentColor(0), kYellow);  // 900 … 950
    EXPECT_EQ(bar.segmentColor(1), kYellow);  // 950 … 1000
    EXPECT_EQ(bar.segmentColor(2), kLime);    // 1000 … 1050
    EXPECT_EQ(bar.segmentColor(21), kLime);   // 1950 … 2000
    EXPECT_EQ(bar.segmentColor(22), kYellow); // 2000 … 2050
    EXPECT_EQ(bar.segmentColor(23), kYellow);
}

TEST(LinearGauge, ClampsAndColoursBySection) {
    LinearGauge gauge;
    const std::pair<double, double> positions[] = {
        {50, 50}, {120, 100}, {-25, 0}, {0, 0}, {100, 100}};
    for (const auto& [set, shown] : positions) {
        gauge.setPosition(set);
        EXPECT_EQ(gauge.position(), shown) << set;
    }
    // A section includes its lower border: 19.9 is still red and 20 already yellow. The top value
    // 100 belongs to the last section.
    const std::pair<double, QColor> colours[] = {{0, kRed},     {19.9, kRed}, {20, kYellow},
                                                 {39, kYellow}, {40, kLime},  {100, kLime}};
    for (const auto& [position, colour] : colours)
        EXPECT_EQ(gauge.colorAt(position), colour) << position;
}

TEST(LinearGauge, MarkersKeepTheLowestAndHighestShown) {
    LinearGauge gauge;
    // The position before the first setPosition does not count as reached; a start at 0 would hold
    // the lowest marker at 0 instead of 30.
    EXPECT_FALSE(gauge.lowestReached());
    EXPECT_FALSE(gauge.highestReached());
    for (double p : {60.0, 85.0, 70.0, 140.0, 30.0, 55.0}) // 140 shows as 100
        gauge.setPosition(p);
    EXPECT_EQ(gauge.lowestReached(), 30.0);
    EXPECT_EQ(gauge.highestReached(), 100.0);
    // The 55 still shown at the reset is forgotten too, otherwise the highest would stay at 55
    // after the 50.
    gauge.resetMinMax();
    gauge.setPosition(50);
    EXPECT_EQ(gauge.lowestReached(), 50.0);
    EXPECT_EQ(gauge.highestReached(), 50.0);
}

TEST(AngularGauge, PointersStartAcrossTheDialAndTakeAnyValue) {
    AngularGauge dial;
    EXPECT_EQ(dial.pointerPosition(0), 0);
    EXPECT_EQ(dial.pointerPosition(1), 180);
    // No clamping and no folding here: 500 is more than a full turn and still comes back as 500.
    dial.setPointerPosition(0, 500);
    dial.setPointerPosition(1, -147.5);
    EXPECT_EQ(dial.pointerPosition(0), 500);
    EXPECT_EQ(dial.pointerPosition(1), -147.5);
}

TEST(AngularGauge, ReversedScaleRisesCounterClockwiseFromThreeOClock) {
    AngularGauge dial;
    EXPECT_TRUE(dial.isReversed());
    for (double value : {0.0, 30.0, 90.0, 210.0, 360.0})
        EXPECT_DOUBLE_EQ(dial.angleFor(value), value);
    // Without the reversal the angle only changes its sign, so 90 moves from twelve o'clock to six
    // o'clock.
    dial.setReversed(false);
    EXPECT_DOUBLE_EQ(dial.angleFor(90), -90);
}

TEST(Compass, HeadingFoldsAnyDirection) {
    // Whole turns are added or taken away: −3276.8 + 10·360 = 323.2. −1e-20 is the trap, since
    // adding 360 to it rounds to exactly 360, which must read 0.
    const std::pair<double, double> cases[] = {
        {0, 0},    {90, 90},   {359.5, 359.5},   {360, 0},
        {450, 90}, {-90, 270}, {-3276.8, 323.2}, {-1e-20, 0},
    };
    for (const auto& [direction, heading] : cases)
        EXPECT_NEAR(Compass::heading(direction), heading, 1e-9) << direction;
    Compass compass;
    // The direction is kept as given; only heading() folds it.
    compass.setDirection(-90);
    EXPECT_EQ(compass.direction(), -90);
}

TEST(SevenSegment, ShowsTwoDecimalsAndGivesThemUpWhenDigitsRunOut) {
    // There is room for five digits, and the sign takes none of them. Decimals are dropped until
    // the rounded number fits: 12345.6 becomes 12346, while 99999.5 would round to 100000 and
    // shows dashes.
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},          {30, "30.00"},
        {-2, "-2.00"},        {180, "180.00"},
        {327.67, "327.67"},   {-327.68, "-327.68"},
        {999.99, "999.99"},   {999.996, "1000.0"}, // rounding carries into a sixth digit
        {3276.7, "3276.7"},                        // largest yaw
        {-3276.8, "-3276.8"}, {12345.6, "12346"},
        {99999.4, "99999"},   {99999.5, "-----"},
        {-1e6, "-----"},      {-0.001, "0.00"}, // no minus on a shown zero
        {-0.005, "-0.01"},    {std::numeric_limits<double>::infinity(), "-----"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(SevenSegment::displayText(value), QString(shown)) << value;
}

} // namespace
} // namespace torvex
