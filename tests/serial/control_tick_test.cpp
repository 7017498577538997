#include <gtest/gtest.h>

#include <vector>

#include "link/frames.h"
#include "serial/control_tick.h"

namespace torvex {
namespace {

constexpr ScreenPoint kOrigin{500, 400};

RcChannels switchedOn() {
    return {1000, 1500, 1500, 1500, {1000, 1000, 1000, 1000, 1000}};
}

// Runs ticks with one cursor and one held key, as the timer would.
struct Flight {
    RcChannels channels = switchedOn();
    bool latch = false;

    void tick(int key, ScreenPoint cursor = kOrigin, bool on = true) {
        const ControlStep step = controlTick(channels, key, latch, on, kOrigin, cursor);
        channels = step.channels;
        latch = step.auxLatch;
    }
    // The key handlers clear the latch on every release.
    void release() {
        latch = false;
        tick(0);
    }
};

TEST(ControlTick, ThrottleFollowsTheCursorAboveTheOriginAndHoldsBelowIt) {
    struct Case {
        int pixelsAbove;
        int throttle;
    };
    for (const Case c : {Case{100, 1200}, Case{250, 1500}, Case{600, 2000}, Case{1, 1002}}) {
        Flight f;
        f.tick(0, {kOrigin.x, kOrigin.y - c.pixelsAbove});
        EXPECT_EQ(f.channels.throt, c.throttle) << c.pixelsAbove << " px above";
    }

    Flight f;
    f.tick(0, {kOrigin.x, kOrigin.y - 300});
    EXPECT_EQ(f.channels.throt, 1600);
    for (const int below : {50, 0, 200}) {
        f.tick(0, {kOrigin.x, kOrigin.y + below});
        EXPECT_EQ(f.channels.throt, 1600) << below << " px below";
    }
}

TEST(ControlTick, YawHasADeadZoneAndIsLimited) {
    struct Case {
        int dx;
        int yaw;
    };
    for (const Case c : {Case{30, 1500}, Case{-30, 1500}, Case{31, 1562}, Case{-100, 1300},
                         Case{250, 2000}, Case{400, 2000}, Case{-400, 1000}}) {
        Flight f;
        f.tick(0, {kOrigin.x + c.dx, kOrigin.y});
        EXPECT_EQ(f.channels.yaw, c.yaw) << "dx " << c.dx;
    }
}

TEST(ControlTick, WasdMovePitchAndRollAndSnapBackOnRelease) {
    Flight f;
    for (int i = 0; i < 10; ++i)
        f.tick(kKeyW);
    EXPECT_EQ(f.channels.pitch, 1750);
    f.tick(0);
    EXPECT_EQ(f.channels.pitch, 1500); // no ramp back

    // W held, then A pressed as well: A is the held key now.
    for (int i = 0; i < 4; ++i)
        f.tick(kKeyW);
    for (int i = 0; i < 3; ++i)
        f.tick(kKeyA);
    EXPECT_EQ(f.channels.pitch, 1600);
    EXPECT_EQ(f.channels.roll, 1425);
    f.tick(0);
    EXPECT_EQ(f.channels.pitch, 1500);
    EXPECT_EQ(f.channels.roll, 1500);

    for (int i = 0; i < 40; ++i)
        f.tick(kKeyD);
    EXPECT_EQ(f.channels.roll, 2000);
    for (int i = 0; i < 40; ++i)
        f.tick(kKeyS);
    EXPECT_EQ(f.channels.pitch, 1000);
    EXPECT_EQ(f.channels.roll, 2000); // S leaves roll alone
}

TEST(ControlTick, NumberKeysStepTheirAuxChannelOncePerPress) {
    Flight f;
    std::vector<int> aux1;
    for (int press = 0; press < 3; ++press) {
        f.tick(kKeyAux1);
        f.tick(kKeyAux1); // still held: latched
        aux1.push_back(f.channels.aux[0]);
        f.release();
    }
    EXPECT_EQ(aux1, (std::vector<int>{1500, 2000, 1000}));

    // Key 5 steps AUX5; roll and pitch keep what W gave them.
    f.tick(kKeyW);
    f.tick(kKeyAux5);
    EXPECT_EQ(f.channels.aux[4], 1500);
    EXPECT_EQ(f.channels.pitch, 1525);

    // A value off the three positions (as an RC frame may store) goes to 1000.
    f.release();
    f.channels.aux[2] = 1234;
    f.tick(kKeyAux1 + 2);
    EXPECT_EQ(f.channels.aux[2], 1000);

    // Keypad digits are other keys: they centre roll and pitch and step nothing.
    f.release();
    f.channels.pitch = 1800;
    f.tick(0x61);
    EXPECT_EQ(f.channels.aux[0], 1000);
    EXPECT_EQ(f.channels.pitch, 1500);
}

TEST(ControlTick, StartsFromValuesAnRcFrameStored) {
    Flight f;
    f.channels = {1700, 1600, 1100, 1900, {1000, 1500, 2000, 1000, 1000}};
    f.tick(0);
    EXPECT_EQ(f.channels.throt, 1700); // held at or below the origin row
    EXPECT_EQ(f.channels.yaw, 1500);   // computed afresh
    EXPECT_EQ(f.channels.roll, 1500);
    EXPECT_EQ(f.channels.pitch, 1500);
    // An out-of-range throttle is limited; AUX values are never limited.
    f.channels.throt = 2500;
    f.channels.aux[1] = 2600;
    f.tick(0);
    EXPECT_EQ(f.channels.throt, 2000);
    EXPECT_EQ(f.channels.aux[1], 2600);
}

TEST(ControlTick, TheLastTickAfterSwitchOffIgnoresTheCursor) {
    Flight f;
    f.channels = {1500, 1500, 1500, 1500, {1500, 1500, 1500, 1500, 1500}};
    f.tick(0, {kOrigin.x + 300, kOrigin.y - 300}, /*on=*/false);
    EXPECT_EQ(f.channels, (RcChannels{1500, 1500, 1500, 1500, {1500, 1500, 1500, 1500, 1500}}));
}

TEST(ControlFrame, MatchesTheKnownFrames) {
    ControlFrame centred{0x88, 0xA1, 0x1C};
    for (int i = 0; i < 9; ++i) {
        centred[3 + 2 * i] = 0x05;
        centred[4 + 2 * i] = 0xDC;
    }
    for (int i = 21; i < 31; ++i)
        centred[i] = 0x88;
    centred[31] = 0x7E;
    EXPECT_EQ(buildControlFrame({1500, 1500, 1500, 1500, {1500, 1500, 1500, 1500, 1500}}), centred);

    const ControlFrame first{0x88, 0xA1, 0x1C, 0x03, 0xE8, 0x05, 0xDC, 0x05, 0xDC, 0x05, 0xDC,
                             0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x88,
                             0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xBA};
    EXPECT_EQ(buildControlFrame(switchedOn()), first);

    // The sum covers everything before it, whatever the values.
    const ControlFrame odd = buildControlFrame({2000, 1000, 1234, 1999, {0, 65535, 1, 2, 3}});
    EXPECT_EQ(odd[31], frameSum(odd.data(), 31));
    EXPECT_EQ(readU16(&odd[5]), 1000);
    EXPECT_EQ(readU16(&odd[13]), 65535);
}

} // namespace
} // namespace torvex
