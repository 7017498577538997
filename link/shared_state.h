#pragma once
// The state that the receive pipeline, the senders, the editors and the
// window share. One LinkState lives as long as the program and is passed by
// reference; every test starts from a fresh one.

#include <array>
#include <cstdint>
#include <string>

#include "link/channel_names.h"
#include "link/frame_tables.h"

namespace torvex {

inline constexpr int kSendSlotCount = 6;

// Texts waiting for the next display refresh, in the 8-bit code page, CR LF line ends.
struct PendingText {
    std::string rx1_text;      // echo for the basic receive pane
    std::string rx2_text;      // frame traces for the advanced receive pane
    std::string datashow_text; // value lines for the data pane
    std::string frame_text;    // trace of the custom frame being decoded
};

struct LinkCounters {
    std::int32_t rx = 0;   // bytes received
    std::int32_t tx = 0;   // bytes sent
    std::int32_t re = 0;   // shown as "RE:"; nothing counts into it
    std::int32_t temp = 0; // size of the last non-empty batch
};

struct Telemetry {
    std::int32_t acc_x = 0, acc_y = 0, acc_z = 0;
    std::int32_t gyro_x = 0, gyro_y = 0, gyro_z = 0;
    std::int32_t mag_x = 0, mag_y = 0, mag_z = 0;
    float roll = 0, pitch = 0, yaw = 0; // degrees
    float voltage = 0;                  // volts
    // Remote-control values: written by RC frames and by keyboard control alike.
    std::int32_t rc_throt = 0, rc_yaw = 0, rc_roll = 0, rc_pitch = 0;
    std::int32_t rc_aux1 = 0, rc_aux2 = 0, rc_aux3 = 0, rc_aux4 = 0, rc_aux5 = 0;
    std::array<bool, 6> debug_led{};         // LED 1 … 6 at index 0 … 5
    std::array<std::int32_t, 6> debug_num{}; // number output 1 … 6 at index 0 … 5
    bool updated = false; // a flight-status or RC frame arrived since the last refresh
};

struct WaveCursor {
    std::int32_t next_x = 0;    // x of the next wave sample column
    std::int32_t window = 1500; // visible window width in samples
};

struct KeyControl {
    int held_key = 0;       // virtual-key code of the last key pressed, 0 after any release
    bool aux_latch = false; // a number key already stepped its AUX channel in this press
    int origin_x = 0;       // cursor position when control was switched on
    int origin_y = 0;
};

struct LinkState {
    PendingText pending;
    LinkCounters counters;
    Telemetry telemetry;
    WaveCursor wave;
    KeyControl keys;
    FrameDefs frames;
    Channels channels;
    ChannelNames channelNames; // empty where a channel has no name of its own
    int CloseBlinkCount = 0;   // 40 ms ticks left of the refused-close blink
};

} // namespace torvex
