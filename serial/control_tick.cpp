/*
 * Computes one step of keyboard and cursor control and packs the resulting channels into the
 * downlink frame. The step works on a copy of the channels and returns it, so nothing shared
 * changes until the result is stored back into the telemetry.
 */
#include "serial/control_tick.h"

#include <algorithm>

#include "link/frames.h"

namespace torvex {

namespace {

std::int32_t limited(std::int32_t value) {
    return std::clamp(value, kChannelMin, kChannelMax);
}

std::int32_t nextAuxPosition(std::int32_t value) {
    switch (value) {
    case 1000:
        return 1500;
    case 1500:
        return 2000;
    default: // 2000 and anything off the three positions
        return 1000;
    }
}

} // namespace

RcChannels rcChannels(const Telemetry& t) {
    return {t.rc_throt,
            t.rc_yaw,
            t.rc_roll,
            t.rc_pitch,
            {t.rc_aux1, t.rc_aux2, t.rc_aux3, t.rc_aux4, t.rc_aux5}};
}

void storeRcChannels(Telemetry& t, const RcChannels& c) {
    t.rc_throt = c.throt;
    t.rc_yaw = c.yaw;
    t.rc_roll = c.roll;
    t.rc_pitch = c.pitch;
    t.rc_aux1 = c.aux[0];
    t.rc_aux2 = c.aux[1];
    t.rc_aux3 = c.aux[2];
    t.rc_aux4 = c.aux[3];
    t.rc_aux5 = c.aux[4];
}

ControlStep controlTick(const RcChannels& channels, int heldKey, bool auxLatch, bool controlOn,
                        ScreenPoint origin, ScreenPoint cursor) {
    ControlStep step{channels, auxLatch};
    RcChannels& c = step.channels;

    // Throttle follows the cursor only above the origin row and holds below it.
    if (controlOn && cursor.y < origin.y)
        c.throt = kChannelMin + kUnitsPerPixel * (origin.y - cursor.y);
    // Applied even with control off, since an RC frame may have stored any 16-bit value.
    c.throt = limited(c.throt);

    // An offset of exactly kYawDeadZone still centres yaw. Beyond it the whole dx counts, so yaw
    // jumps at the edge of the zone.
    const int dx = cursor.x - origin.x;
    c.yaw = (controlOn && (dx > kYawDeadZone || dx < -kYawDeadZone))
                ? kChannelCentre + kUnitsPerPixel * dx
                : kChannelCentre;
    c.yaw = limited(c.yaw);

    if (heldKey >= kKeyAux1 && heldKey <= kKeyAux5) {
        // A held key steps its channel once. The caller must pass the returned latch into the next
        // tick; it is not cleared here.
        if (!step.auxLatch) {
            step.auxLatch = true;
            std::int32_t& aux = c.aux[static_cast<std::size_t>(heldKey - kKeyAux1)];
            aux = nextAuxPosition(aux);
        }
    } else if (heldKey == kKeyA) {
        // Holding A or D leaves pitch where it is, as S and W leave roll.
        c.roll = limited(c.roll - kStickStep);
    } else if (heldKey == kKeyD) {
        c.roll = limited(c.roll + kStickStep);
    } else if (heldKey == kKeyS) {
        c.pitch = limited(c.pitch - kStickStep);
    } else if (heldKey == kKeyW) {
        c.pitch = limited(c.pitch + kStickStep);
    } else {
        // No key, or one without a function here, springs both sticks back to centre.
        c.roll = kChannelCentre;
        c.pitch = kChannelCentre;
    }
    return step;
}

ControlFrame buildControlFrame(const RcChannels& c) {
    ControlFrame frame{};
    frame[0] = kFrameHead;
    frame[1] = kFunControl;
    frame[2] = 0x1C;
    std::size_t at = 3;
    const auto put16 = [&](std::int32_t value) {
        // High byte first: 1500 is 0x05DC and goes out as 05 DC.
        frame[at++] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        frame[at++] = static_cast<std::uint8_t>(value & 0xFF);
    };
    put16(c.throt);
    put16(c.yaw);
    put16(c.roll);
    put16(c.pitch);
    for (const std::int32_t aux : c.aux)
        put16(aux);
    // The nine channels end at byte 20, so the fillers start at 21.
    while (at < kControlFrameSize - 1)
        frame[at++] = kFrameHead; // the fillers are 0x88, not 0x00
    // Must come after the fillers, because the sum covers them too.
    frame[kControlFrameSize - 1] = frameSum(frame.data(), kControlFrameSize - 1);
    return frame;
}

} // namespace torvex
