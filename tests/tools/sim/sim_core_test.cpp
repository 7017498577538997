/*
 * Checks the simulator's parts one by one, without a real line and without waiting: points in time
 * are passed in as arguments. Hand-made byte streams go into the control decoder, and pushes and
 * writes of known sizes into the output queue, so every expected count can be worked out from the
 * input. The flight model's frames run through the program's receive pipeline instead, which puts
 * its results in a link state and a recording sink that the test then reads. The stats line and
 * the option parser are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frames.h"
#include "link/receive_pipeline.h"
#include "tools/sim/control_decoder.h"
#include "tests/tools/sim/demo_receive.h"
#include "tools/sim/demo_layout.h"
#include "tools/sim/flight_model.h"
#include "tools/sim/line_pacer.h"
#include "tools/sim/output_queue.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_stats.h"

namespace torvex::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Nine big-endian channels count up from value, so a channel read from the wrong place shows a
// wrong number: 1700 gives 1700 to 1708. The ten bytes behind them equal the frame head, which
// gives a decoder that is out of step false starts to fall for. 18 + 10 data bytes make a 32-byte
// frame.
Bytes controlFrame(int value) {
    Bytes data;
    for (int i = 0; i < 9; ++i)
        appendBigEndian16(data, static_cast<std::uint16_t>(value + i));
    data.insert(data.end(), 10, 0x88);
    return buildFrame(kFunControl, data);
}

// Holds three good control frames, one frame of another function and one control frame with a bad
// sum, between stray bytes. The pair 0x88, 0x34 begins like a frame but is followed by a real one.
Bytes mixedStream() {
    Bytes s = {0x01, 0x02};
    for (const Bytes& part : {controlFrame(1000), Bytes{0x88, 0x34}, controlFrame(1500),
                              buildFrame(0xAD, Bytes{0x01, 0x01})}) {
        s.insert(s.end(), part.begin(), part.end());
    }
    Bytes bad = controlFrame(1200);
    // Flipping every bit makes the sum wrong whatever it was.
    bad.back() ^= 0xFF;
    s.insert(s.end(), bad.begin(), bad.end());
    // A good frame right behind the bad one shows that the decoder finds its way back; its 1700
    // also tells it apart from the rejected 1200.
    const Bytes last = controlFrame(1700);
    s.insert(s.end(), last.begin(), last.end());
    return s;
}

TEST(ControlDecoder, CountsTheSameWhereverTheStreamIsCut) {
    const Bytes stream = mixedStream();
    // Both ends are included, so one of the two pieces is also tried empty.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        ControlDecoder decoder;
        decoder.feed(stream.data(), cut);
        decoder.feed(stream.data() + cut, stream.size() - cut);
        const ReceiveCounts& c = decoder.counts();
        EXPECT_EQ(c.bytes, static_cast<std::int64_t>(stream.size()));
        EXPECT_EQ(c.controlFrames, 3) << "cut " << cut;
        EXPECT_EQ(c.otherFrames, 1) << "cut " << cut;
        EXPECT_EQ(c.badSums, 1) << "cut " << cut;
        ASSERT_TRUE(decoder.lastChannels().has_value());
        EXPECT_EQ((*decoder.lastChannels())[0], 1700);
        EXPECT_EQ((*decoder.lastChannels())[8], 1708);
    }
}

TEST(OutputQueue, CountsAFrameOnceItsLastByteIsWrittenAndRefusesWhatDoesNotFit) {
    OutputQueue queue(40);
    EXPECT_TRUE(queue.push(FrameKind::Flight, Bytes(32, 1)));
    // 32 + 22 = 54 passes the limit of 40. The refusal leaves the queue usable: the 5 bytes pushed
    // next still fit, 37 in all.
    EXPECT_FALSE(queue.push(FrameKind::Rc, Bytes(22, 2))); // would pass the limit
    EXPECT_TRUE(queue.push(FrameKind::Noise, Bytes(5, 3)));
    EXPECT_EQ(queue.size(), 37u);
    queue.written(31);
    EXPECT_EQ(queue.sent(FrameKind::Flight), 0);
    // 34 bytes are out now: the flight frame's 32 and 2 of noise. Noise is counted by the byte,
    // not by the push, so its count is already 2.
    queue.written(3);
    EXPECT_EQ(queue.sent(FrameKind::Flight), 1);
    EXPECT_EQ(queue.sent(FrameKind::Noise), 2);
    EXPECT_EQ(queue.data()[0], 3);
    queue.written(3);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.bytesWritten(), 37);
}

TEST(OutputQueue, AGroupGoesInWholeAndAHoldCanWaitForItsEnd) {
    OutputQueue queue(30);
    // 6 + 6 + 7 = 19 bytes that must go in together or not at all.
    const std::vector<Bytes> step = {Bytes(6, 1), Bytes(6, 2), Bytes(7, 3)};
    EXPECT_TRUE(queue.push(FrameKind::Flight, Bytes(20, 0)));
    EXPECT_FALSE(queue.pushGroup(FrameKind::Debug, step)); // 19 more would pass 30: none of it
    EXPECT_EQ(queue.size(), 20u);
    EXPECT_EQ(queue.bytesToGroupEnd(), 0u); // nothing on the line yet
    queue.written(5);
    // A frame pushed alone is a group of its own: 20 - 5 = 15 bytes to its end.
    EXPECT_EQ(queue.bytesToGroupEnd(), 15u); // a frame is half out
    queue.written(15);
    ASSERT_TRUE(queue.pushGroup(FrameKind::Debug, step));
    EXPECT_EQ(queue.bytesToGroupEnd(), 0u);
    // The first frame of the step ends here, but its group does not: 6 + 7 = 13 bytes are left. A
    // hold that looked at frames alone would stop in the middle of the step.
    queue.written(6);
    EXPECT_EQ(queue.sent(FrameKind::Debug), 1);
    EXPECT_EQ(queue.bytesToGroupEnd(), 13u); // the step's other two frames
    queue.written(13);
    EXPECT_EQ(queue.sent(FrameKind::Debug), 3);
    EXPECT_EQ(queue.bytesToGroupEnd(), 0u);
}

TEST(LinePacer, AllowsTheLineRateWithASmallBurst) {
    const auto t0 = LinePacer::Clock::now();
    LinePacer pacer(500000, t0);
    EXPECT_EQ(pacer.allowance(t0), 0);
    // 10 ms of line time is 500 bytes, but only a 5 ms burst (250) is kept.
    EXPECT_EQ(pacer.allowance(t0 + std::chrono::milliseconds(10)), 250);
    pacer.spend(250);
    // At 10 bits to a byte, 500000 baud is 50 bytes a millisecond. The burst was spent at 10 ms,
    // so 2 ms later 100 bytes are allowed; the line time lost above the burst does not come back.
    EXPECT_EQ(pacer.allowance(t0 + std::chrono::milliseconds(12)), 100);

    // A baud of 0 turns pacing off, so there is plenty of room even at the start time.
    LinePacer unpaced(0, t0);
    EXPECT_FALSE(unpaced.paced());
    EXPECT_GT(unpaced.allowance(t0), 1'000'000);
}

// The frames, decoded by the program's own receive pipeline.
class ModelThroughPipeline : public ::testing::Test {
protected:
    ModelThroughPipeline() { testing::receiveDemoFrame(state, switches); }

    void feed(const Bytes& bytes) { pipeline.processBatch(bytes.data(), bytes.size(), switches); }

    // Keeps the calls in their order and drops x, so a test can look at the last call or at a
    // sample by its position.
    struct Recorder final : RxSink {
        void addSample(int series, double, double y) override { samples.emplace_back(series, y); }
        void setDebugLed(int index, bool on) override { leds.emplace_back(index, on); }
        void setDebugNumber(int index, int value) override { numbers.emplace_back(index, value); }
        std::vector<std::pair<int, double>> samples;
        std::vector<std::pair<int, bool>> leds;
        std::vector<std::pair<int, int>> numbers;
    };

    LinkState state;
    Recorder sink;
    RxSwitches switches;
    // Holds on to state and sink, so it has to be declared after them: members are built in the
    // order of declaration.
    ReceivePipeline pipeline{state, sink};
    FlightModel model{7};
};

TEST_F(ModelThroughPipeline, FlightFramesCarrySmoothAttitudeAndVoltage) {
    for (const double t : {0.0, 1.25, 2.5, 30.0}) {
        const Bytes frame = model.flightFrame(t);
        ASSERT_EQ(frame.size(), 32u);
        // Cleared before each frame; otherwise the flag set by the previous one would hide a frame
        // that was rejected.
        state.telemetry.updated = false;
        feed(frame);
        EXPECT_TRUE(state.telemetry.updated) << t; // the sum was right
        EXPECT_LE(std::abs(state.telemetry.roll), 30.0f);
        EXPECT_LE(std::abs(state.telemetry.pitch), 20.0f);
        EXPECT_LE(std::abs(state.telemetry.yaw), 180.0f);
        EXPECT_GE(state.telemetry.voltage, 11.39f);
        EXPECT_LE(state.telemetry.voltage, 12.61f);
        // The part of gravity along the tilted z axis, 4096 when level: a roll of 30 degrees with
        // no pitch gives 4096 * 0.866, about 3547.
        EXPECT_NEAR(state.telemetry.acc_z,
                    4096 * std::cos(state.telemetry.roll * 3.14159 / 180) *
                        std::cos(state.telemetry.pitch * 3.14159 / 180),
                    60);
    }
    // Two frames 10 ms apart differ by little: the attitude moves smoothly.
    feed(model.flightFrame(5.0));
    // Copied, since the next frame overwrites the telemetry.
    const float roll = state.telemetry.roll;
    feed(model.flightFrame(5.01));
    EXPECT_NEAR(state.telemetry.roll, roll, 0.5f);
}

TEST_F(ModelThroughPipeline, RcDebugAndCustomFramesDecode) {
    feed(model.rcFrame(0));
    EXPECT_EQ(state.telemetry.rc_throt, 1500);
    EXPECT_EQ(state.telemetry.rc_aux1, 1000);
    EXPECT_EQ(state.telemetry.rc_aux2, 1500);
    // rfind from position 0 matches only at the very start of the text, where the trace of this
    // test's first frame has to be.
    EXPECT_EQ(state.pending.rx2_text.rfind("88AE12 ", 0), 0u);

    // Steps 0 to 6 are one more than there are LEDs, so the last step lights LED 1 again and puts
    // out LED 6.
    for (int step = 0; step < 7; ++step) {
        for (const Bytes& f : FlightModel::debugStep(step))
            feed(f);
    }
    // The lit LED walks 1, 2, … 6 and round to 1; the previous one goes off.
    EXPECT_EQ(sink.leds.back(), (std::pair<int, bool>{1, true}));
    EXPECT_EQ(sink.leds[sink.leds.size() - 2], (std::pair<int, bool>{6, false}));
    EXPECT_EQ(sink.numbers.back(), (std::pair<int, int>{1, 6})); // output 1 shows step 6

    // Emptied so that the positions below count from the first custom frame.
    sink.samples.clear();
    const Bytes custom = FlightModel::customFrame(1.5, 0);
    ASSERT_EQ(custom.size(), static_cast<std::size_t>(kDemoDataLen + 4));
    EXPECT_EQ(custom[1], kDemoFun);
    feed(custom);
    feed(FlightModel::customFrame(1.51, 1));
    // Five channels for each of two frames: 0 to 4 belong to the first, 5 to 9 to the second, so
    // the counter, third in a frame, is at 2 and 7.
    ASSERT_EQ(sink.samples.size(), 10u);
    EXPECT_EQ(sink.samples[0].first, 1);
    // At 1.5 s the half-hertz sine is at three quarters of its period, so about -1000 is expected.
    EXPECT_NEAR(sink.samples[0].second, 1000 * std::sin(2 * 3.14159265 * 0.5 * 1.5), 1.0);
    EXPECT_NEAR(sink.samples[1].second, 500, 1.0); // the triangle, rising from -1000 at 0 s
    EXPECT_EQ(sink.samples[2].second, 0);          // the first frame's count
    EXPECT_EQ(sink.samples[7].second, 1);          // the second frame's
    EXPECT_NEAR(sink.samples[3].second, 3.3 * std::sin(2 * 3.14159265 * 0.2 * 1.5), 1e-5);
    // The time the frame was made at, in milliseconds: 1.5 s.
    EXPECT_EQ(sink.samples[4].second, 1500);
}

TEST_F(ModelThroughPipeline, NoiseNeverStartsAFrameAndBadSumsAreRejected) {
    for (int i = 0; i < 200; ++i) {
        const Bytes noise = model.noiseBytes();
        ASSERT_FALSE(noise.empty());
        for (const std::uint8_t b : noise)
            ASSERT_NE(b, kFrameHead);
        feed(noise);
        feed(model.badSumFrame());
    }
    EXPECT_EQ(state.telemetry.rc_throt, 0); // no bad RC frame got through
    // A good frame straight after 200 rounds of noise and bad sums: a decoder still holding
    // leftovers of them would miss it.
    feed(model.rcFrame(0));
    EXPECT_EQ(state.telemetry.rc_throt, 1500); // and the stream is in step again
}

TEST(SimStats, OneLineWithEveryCount) {
    OutputQueue out(1000);
    (void)out.push(FrameKind::Custom, Bytes(18, 0));
    out.written(18);
    // The braces set every count to zero; the kinds not set below have to appear in the line as 0.
    KindCounts skipped{};
    skipped[kindIndex(FrameKind::Flight)] = 4;
    skipped[kindIndex(FrameKind::Noise)] = 7;
    ControlDecoder in;
    // The whole line is compared, so key names, their order and the three decimals of the time are
    // all fixed here.
    EXPECT_EQ(statsJson({1.5, true, 2, out, skipped}, in),
              "{\"elapsed_s\":1.500,\"held\":true,\"holds\":2,\"sent\":{\"flight\":0,\"rc\":0,"
              "\"debug\":0,\"custom\":1,\"bad_sum\":0,\"noise_bytes\":0},\"skipped\":{"
              "\"flight\":4,\"rc\":0,\"debug\":0,\"custom\":0,\"bad_sum\":0,\"noise_bytes\":7},"
              "\"bytes_sent\":18,\"received\":{\"bytes\":0,\"control\":0,\"other_frames\":0,"
              "\"bad_sums\":0,\"other_bytes\":0},\"last_channels\":null}");
    // Until a control frame has come in, last_channels is null; from then on it is an object with
    // one named value per channel.
    const Bytes frame = controlFrame(1500);
    in.feed(frame.data(), frame.size());
    EXPECT_NE(statsJson({0, false, 0, out, skipped}, in)
                  .find("\"last_channels\":{\"throt\":1500,\"yaw\":1501,"),
              std::string::npos);
}

TEST(SimOptions, ParsesEveryOptionAndRejectsMistakes) {
    // Options with a value and bare switches are mixed, so a parser that took a value for --stats
    // would swallow --duration. --flight-hz is left out on purpose: the 100 checked below is the
    // default.
    std::vector<std::string> args = {"torvex-sim", "--link",  "tty",         "--baud",
                                     "0",          "--rc-hz", "0",           "--noise",
                                     "2.5",        "--seed",  "9",           "--stats",
                                     "--duration", "3",       "--send-late", "--start-held"};
    // The pointers lead into the strings of args, which must stay unchanged while argv is in use.
    // No null pointer ends the list, so only the count tells its length.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::string error;
    const auto options = parseOptions(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->linkPath, "tty");
    EXPECT_EQ(options->baud, 0);
    EXPECT_EQ(options->rcHz, 0);
    EXPECT_EQ(options->flightHz, 100);
    EXPECT_DOUBLE_EQ(options->noiseRate, 2.5);
    EXPECT_EQ(options->seed, 9u);
    EXPECT_TRUE(options->stats);
    EXPECT_DOUBLE_EQ(options->durationS, 3);
    EXPECT_TRUE(options->sendLate);
    EXPECT_TRUE(options->startHeld);

    // In turn: a value that is no number, a negative one, an unknown option, a missing value, and
    // two outputs chosen at once.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"s", "--baud", "fast"},
                                                {"s", "--baud", "-1"},
                                                {"s", "--what"},
                                                {"s", "--link"},
                                                {"s", "--link", "a", "--device", "b"}}) {
        // The listed strings are const, but argv needs writable characters, hence the copy.
        std::vector<std::string> copy = bad;
        std::vector<char*> v;
        for (std::string& a : copy)
            v.push_back(a.data());
        // Without this, the message left by the previous case would satisfy the check for a
        // reason.
        error.clear();
        EXPECT_FALSE(parseOptions(static_cast<int>(v.size()), v.data(), error));
        EXPECT_FALSE(error.empty()) << bad[1];
    }
}

} // namespace
} // namespace torvex::sim
