// The replay tool run as users run it: a raw dump or a recorded capture file
// in, one JSON object out, and CSV rows when asked.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "capture/capture_writer.h"
#include "link/frames.h"

namespace torvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// status stays -1 when the process popen started did not exit normally, so it cannot pass for one
// of the tool's own exit codes.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives each test a scratch folder: capture() writes an input there, run() starts the tool through
// the shell and collects what it answers, and TearDown removes the folder with all it holds.
class ReplayTool : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Tests of one process follow
    // each other and can reuse the name, as TearDown has removed the folder by then.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("torvex_replay_" + std::to_string(::getpid()));

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A second call with the same name replaces the first file, so a test that needs two inputs at
    // once must name them apart.
    std::string capture(const Bytes& bytes, const std::string& name = "capture.bin") {
        const auto path = dir / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path can reach the tool.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // The shell gets args unquoted, which lets a test pass a redirection such as "- < file"; paths
    // in it must hold no spaces or shell characters. Standard error goes through a file, so it
    // stays apart from the report.
    RunResult run(const std::string& args) {
        const std::string errPath = (dir / "stderr.txt").string();
        const std::string command = std::string(TORVEX_REPLAY) + " " + args + " 2>" + errPath;
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buf[4096];
        std::size_t n;
        // Read to the end before pclose, which would otherwise close the pipe under a tool still
        // writing and cut the report.
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            result.out.append(buf, n);
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not the exit code; WEXITSTATUS is meaningful only once
        // WIFEXITED holds.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errPath);
        // With NUL as the delimiter getline takes in the newlines too, which the checks for a
        // one-line message rely on.
        std::getline(err, result.err, '\0');
        return result;
    }
};

// A braced part such as {0} is one zero byte, not an empty part.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The input is a well-formed frame with one byte behind it: 0x88 + 0xAD + 0x02 + 0x01 + 0x01 =
// 0x139, and the low byte 0x39 is its sum. All seven bytes fit into one tick of the default batch
// size.
TEST_F(ReplayTool, DefaultsEchoNothingAndOnlyCount) {
    const auto path = capture({0x88, 0xAD, 0x02, 0x01, 0x01, 0x39, 0x00});
    const RunResult r = run(path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"rx1\":\"\""), std::string::npos);
    EXPECT_NE(r.out.find("\"debug_led\":[false,false"), std::string::npos);
    EXPECT_NE(r.out.find("\"counters\":{\"rx\":7,\"tx\":0,\"re\":0,\"temp\":7}"),
              std::string::npos);
}

// Three bytes a tick make each 8-byte frame span several ticks. Frame settings count from 0 at
// function 0xA1, so frame.2 is 0xA3, and item type 4 reads four bytes as a big-endian float:
// 3DCCCCCD is 0.1 in single precision.
TEST_F(ReplayTool, DecodesCustomFramesIntoSamplesAndTexts) {
    Bytes data = {0x3D, 0xCC, 0xCC, 0xCD};
    const Bytes custom = buildFrame(0xA3, data);
    const auto path = capture(concat({{0x42}, custom, custom, {0, 0, 0, 0, 0}}));
    const RunResult r =
        run("--batch 3 --set swc_rx2=1 --set swc_rxshow=1 --set swc_waveshow=1 "
            "--set swc_datashow=1 --set frame.2.enabled=1 --set frame.2.item.0=4 "
            "--set channel.4.frame=2 --set channel.4.scale=2 --set datashow_channel=4 " +
            path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"rx2\":\"42-*-88A304 3DCCCCCD "), std::string::npos) << r.out;
    // This text has the value as received; the channel's scale of 2 shows only in the samples,
    // where 0.1 becomes 0.2.
    EXPECT_NE(r.out.find("\"datashow\":\"0.100000001490116\\r\\n0.100000001490116\\r\\n\""),
              std::string::npos)
        << r.out;
    // A sample is channel, x, value. Channels are set from 0 but reported from 1, so channel.4
    // appears as 5; the two frames take x 0 and 1.
    EXPECT_NE(r.out.find("\"samples\":[[5,0,0.20000000298023224],[5,1,0.20000000298023224]]"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"next_x\":2,\"fill\":4}"), std::string::npos) << r.out;
}

// A float channel that carries infinities: the CSV keeps their sign as the window's CSV writes it.
TEST_F(ReplayTool, InfinitiesKeepTheirSignInTheCsv) {
    // 0x7F800000 and 0xFF800000 are the single-precision infinities; they differ only in the sign
    // bit.
    const Bytes plus = {0x7F, 0x80, 0x00, 0x00};
    const Bytes minus = {0xFF, 0x80, 0x00, 0x00};
    const auto path =
        capture(concat({buildFrame(0xA3, plus), buildFrame(0xA3, minus), {0, 0, 0, 0, 0}}));
    const auto csv = dir / "inf.csv";
    const RunResult r = run("--set swc_rx2=1 --set swc_waveshow=1 --set frame.2.enabled=1 "
                            "--set frame.2.item.0=4 "
                            "--set channel.4.frame=2 --csv " +
                            csv.string() + " " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(csv);
    std::string text;
    std::getline(in, text, '\0');
    EXPECT_NE(text.find(",wave,5,0,INF\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",wave,5,1,-INF\n"), std::string::npos) << text;
}

// The report's long parts go through temporary files: a recording of many
// megabytes with every output on takes a few megabytes of memory, not a
// multiple of the file.
TEST_F(ReplayTool, ALargeRecordingTakesAFewMegabytesWhateverItsSize) {
    // A frame is 24 bytes: head, function, length, 20 data bytes and the sum. 1000 of them written
    // 700 times give 16.8 MB and 700,000 frames, the figure next_x must reach.
    std::vector<std::uint8_t> frames;
    for (int k = 0; k < 1000; ++k) {
        const Bytes data(20, static_cast<std::uint8_t>(k));
        const Bytes frame = buildFrame(0xA3, data);
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    const auto path = dir / "large.bin";
    {
        std::ofstream out(path, std::ios::binary);
        for (int copy = 0; copy < 700; ++copy) // 16 MB
            out.write(reinterpret_cast<const char*>(frames.data()),
                      static_cast<std::streamsize>(frames.size()));
    }
    // exec turns the shell into the tool, so the process that wait4 reports on is the tool itself.
    std::string command = std::string("exec ") + TORVEX_REPLAY +
                          " --set swc_rxtx1=1 --set swc_rx2=1 --set swc_rxshow=1"
                          " --set swc_waveshow=1 --set frame.2.enabled=1 --set channel.0.frame=2";
    for (int item = 0; item < 10; ++item)
        command += " --set frame.2.item." + std::to_string(item) + "=1";
    const auto out = dir / "large.json";
    command += " --csv " + (dir / "large.csv").string() + " " + path.string() + " >" + out.string();
    // run() would not do here: it holds the whole report in memory, and pclose gives no resource
    // usage, while wait4 gives it for exactly this child.
    const pid_t child = ::fork();
    // execl returns only on failure. _exit then ends the child at once, so it neither goes on as a
    // second test run nor flushes buffers copied from the parent.
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's shadow and quarantine are most of such a build's memory.
    (void)usage;
#else
    EXPECT_LT(usage.ru_maxrss, 48 * 1024) << "peak resident memory in kB";
#endif
    // Everything is in the report, to the last frame.
    std::ifstream in(out, std::ios::binary);
    std::string tail(4096, '\0');
    // Reading just the last 4096 bytes is enough: the last sample, at x 699,999 as x starts at 0,
    // and next_x are both expected there.
    in.seekg(-4096, std::ios::end);
    in.read(tail.data(), 4096);
    EXPECT_NE(tail.find("\"next_x\":700000,"), std::string::npos);
    EXPECT_NE(tail.find("[1,699999,"), std::string::npos) << tail.substr(0, 200);
}

// A path of "-" means standard input, which the shell connects to the file. The batch size of 3
// cuts the two-byte character B4 AE between two ticks, and it must still come out as one.
TEST_F(ReplayTool, ReadsStandardInputAndShowsCharactersFromTheCodePage) {
    const auto path = capture({'O', 'K', 0xB4, 0xAE, '\r', '\n'});
    const RunResult r = run("--batch 3 --set swc_rxtx1=1 --set rdb_commrx1chr=1 - < " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"rx1\":\"OK串\\r\\n\""), std::string::npos) << r.out;
}

TEST_F(ReplayTool, BadInputFailsWithStatusTwoAndNothingOnStandardOutput) {
    const auto path = capture({1, 2, 3});
    // Apart from the first two cases, the capture named is readable, so the refusal has to come
    // from the option. Several values lie just outside their range: a switch takes 0 or 1, and
    // channels run from 0 to 19.
    const std::string cases[] = {
        "",
        (dir / "missing.bin").string(),
        "--set swc_nothing=1 " + path,
        "--set swc_rx2=2 " + path,
        "--set frame.10.enabled=1 " + path,
        "--set frame.0.item.0=5 " + path,
        "--set channel.0.scale=0 " + path,
        "--set datashow_channel=20 " + path,
        "--batch 0 " + path,
        "--bogus " + path,
    };
    for (const std::string& args : cases) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_FALSE(r.err.empty()) << args;
        // The first newline must be the last character. For an empty text both sides would be npos
        // and agree, so the check for emptiness above is needed as well.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// A good flight frame, then a flight frame of LEN 0 with a right sum and text
// behind it: the short frame is noise, the values stay the good frame's.
TEST_F(ReplayTool, FixedFrameShorterThanItsLayoutIsNoiseAndALongerOneDecodes) {
    Bytes good(kFlightDataLen, 0);
    good[18] = 0xFF, good[19] = 0x38; // roll -2.00
    good[24] = 0x04, good[25] = 0xB0; // 12.00 V
    // Longer than the 28 data bytes of a flight frame: a decoder that applied the layout to the
    // empty frame would find text where roll and voltage belong, and the good values would change.
    const std::string text = "roll=258.88 pitch=252.09 yaw=2979.7 ok!";
    ASSERT_EQ(text.size(), 39u);
    const Bytes shortFrame = {0x88, 0xAF, 0x00, 0x37};
    const auto path = capture(
        concat({buildFrame(kFunFlight, good), shortFrame, Bytes(text.begin(), text.end())}));
    const RunResult r = run("--set swc_rx2=1 " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    // Noise is listed as hex bytes with a mark between them. 72 is the r of "roll", so the text
    // behind the short frame is passed over as noise too, while the good frame before it leaves no
    // trace here.
    EXPECT_NE(r.out.find("\"rx2\":\"88-*-AF-*-00-*-37-*-72-*-"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"roll\":-2,\"pitch\":0,\"yaw\":0,\"voltage\":12,"), std::string::npos)
        << r.out;

    Bytes longer = good;
    longer.push_back(0x55); // a field a newer firmware appends
    const RunResult decoded =
        run("--set swc_rx2=1 " + capture(concat({buildFrame(kFunFlight, longer), {0}}), "l.bin"));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    // No noise at all: the appended byte belongs to the frame, whose length and sum cover it.
    EXPECT_NE(decoded.out.find("\"rx2\":\"\""), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("\"roll\":-2,\"pitch\":0,\"yaw\":0,\"voltage\":12,"),
              std::string::npos)
        << decoded.out;
}

// A recorded link: a custom frame received in two batches with a control
// frame sent between them, then a flight frame.
class ReplayCapture : public ReplayTool {
protected:
    Bytes custom = buildFrame(0xA1, Bytes{0x3F, 0x80, 0x00, 0x00}); // float 1.0
    Bytes flight = [] {
        Bytes data(kFlightDataLen, 0);
        data[18] = 0x01; // roll 2.56 degrees
        data[24] = 0x04; // voltage 10.24 V
        return buildFrame(kFunFlight, data);
    }();

    // Writes a capture file with the tool's own writer; times are in microseconds, so 100'000 is
    // 0.1 s. The port text in the header is 19 characters long, and the tests that damage a file
    // add that 19 to find their byte, so the two must change together.
    std::string record(const std::vector<std::tuple<Direction, std::uint64_t, Bytes>>& records,
                       const std::string& name = "link.tvcap") {
        const auto path = dir / name;
        std::string error;
        auto writer = CaptureWriter::create(path, {0, "/dev/ttyUSB0:500000"}, error);
        EXPECT_TRUE(writer) << error;
        for (const auto& [direction, time, bytes] : records)
            writer->append(direction, time, bytes);
        EXPECT_TRUE(writer->close());
        return path.string();
    }
    // Received bytes come to 5 + 3 + 32 = 40 and sent bytes to 32, the rx and tx the tests expect.
    // The custom frame is complete only with the third record, at 0.25 s.
    std::string sample(const std::string& name = "link.tvcap") {
        return record({{Direction::Received, 100'000, Bytes(custom.begin(), custom.begin() + 5)},
                       {Direction::Sent, 120'000, buildFrame(0xA1, Bytes(28, 0x05))},
                       {Direction::Received, 250'000, Bytes(custom.begin() + 5, custom.end())},
                       {Direction::Received, 1'500'000, flight}},
                      name);
    }
    // No channel is set: channel 0 reads frame 0 by default and is reported as 1. The space at the
    // end lets a path or further options follow directly.
    static constexpr const char* kDecode =
        "--set swc_rx2=1 --set swc_waveshow=1 --set frame.0.enabled=1 --set frame.0.item.0=4 ";
};

// What the capture received decodes as the same bytes in a dump would; its
// writes are listed and counted in TX as the port counted them.
TEST_F(ReplayCapture, DecodesWhatTheCaptureReceivedAsTheSameBytesInADumpWouldBe) {
    const auto recorded = sample();
    const auto dump = capture(concat({custom, flight}));
    const RunResult fromCapture = run(std::string(kDecode) + recorded);
    const RunResult fromDump = run(std::string(kDecode) + dump);
    ASSERT_EQ(fromCapture.status, 0) << fromCapture.err;
    ASSERT_EQ(fromDump.status, 0) << fromDump.err;
    // The dump's report serves as the expected one. Only the list of writes and the TX count are
    // replaced, so a difference anywhere else in the two reports fails the test.
    std::string expected = fromDump.out;
    // The sent frame in hex: 0x1C is its length of 28, and 0x88 + 0xA1 + 0x1C + 28 * 5 = 0x1D1
    // gives the sum D1.
    std::string writes = "[[0.12,\"88 A1 1C";
    for (int i = 0; i < 28; ++i)
        writes += " 05";
    writes += " D1\"]]";
    // Replaces the first match only. A missing text is reported as a failure here, rather than
    // showing up later as a puzzling mismatch of whole reports.
    const auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    expected = replace(expected, "\"writes\":[]", "\"writes\":" + writes);
    expected = replace(expected, "\"tx\":0,", "\"tx\":32,");
    EXPECT_EQ(fromCapture.out, expected);
    EXPECT_NE(fromCapture.out.find("\"samples\":[[1,0,1]]"), std::string::npos) << fromCapture.out;
    EXPECT_NE(fromCapture.out.find("\"rx\":40,"), std::string::npos) << fromCapture.out;
}

TEST_F(ReplayCapture, RecordedBatchesAreTheTicks) {
    const auto path = sample();
    // The last tick's size is the last received batch, not the default 2000 bytes.
    const RunResult r = run(std::string(kDecode) + "--batch recorded " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"counters\":{\"rx\":40,\"tx\":32,\"re\":0,\"temp\":32}"),
              std::string::npos)
        << r.out;
    const RunResult two = run(std::string(kDecode) + "--batch 2 " + path);
    EXPECT_NE(two.out.find("\"temp\":2}"), std::string::npos) << two.out;
}

TEST_F(ReplayCapture, WritesSamplesAndChangedTelemetryAsCsvWithTheCaptureTimes) {
    const auto csv = dir / "flight.csv";
    const RunResult r =
        run(std::string(kDecode) + "--batch recorded --csv " + csv.string() + " " + sample());
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(csv);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "time_s,kind,name,x,value");
    // The first tick completes nothing; its telemetry row set is the baseline.
    EXPECT_EQ(lines[1], "0.100000,telemetry,acc_x,,0");
    // Matches whole rows wherever they stand, so the order of the rows is not checked.
    const auto has = [&](const std::string& row) {
        return std::find(lines.begin(), lines.end(), row) != lines.end();
    };
    // A sample carries the time of the tick that completed its frame: the first five bytes came at
    // 0.1 s, the last three at 0.25 s.
    EXPECT_TRUE(has("0.250000,wave,1,0,1"));
    EXPECT_TRUE(has("0.120000,write,,,88 A1 1C" + [] {
        std::string fives;
        for (int i = 0; i < 28; ++i)
            fives += " 05";
        return fives;
    }() + " D1"));
    EXPECT_TRUE(has("1.500000,telemetry,roll,,2.56"));
    EXPECT_TRUE(has("1.500000,telemetry,voltage,,10.24"));
    EXPECT_FALSE(has("1.500000,telemetry,acc_x,,0")) << "unchanged values are not repeated";
}

// One byte off the end spoils only the flight record, which is then left out whole: rx is 5 + 3 =
// 8. A cut at the end is a notice with status 0, unlike damage inside a file.
TEST_F(ReplayCapture, ACutCaptureReplaysItsWholeRecordsAndSaysWhereItWasCut) {
    const auto path = sample();
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
    const RunResult r = run(std::string(kDecode) + path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ends inside a record"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"rx\":8,"), std::string::npos) << r.out;
}

TEST_F(ReplayCapture, DamagedCapturesAndMisusedOptionsFailWithStatusTwo) {
    const auto damaged = sample("damaged.tvcap");
    {
        // Opening for both reading and writing keeps the contents; an output stream alone would
        // empty the file. The block closes it before the tool reads it.
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(kCaptureHeaderFixedSize + 19 + 8); // the first record's direction
        f.put(7);
    }
    // With its very first record unreadable, the damaged file leaves nothing to report, hence
    // status 2. The others ask for recorded batches of a raw dump, misspell "recorded", and name a
    // CSV in a folder that does not exist.
    const std::string cases[] = {
        damaged,
        "--batch recorded " + capture({1, 2, 3}),
        "--batch records " + sample(),
        "--csv " + (dir / "no" / "such" / "folder.csv").string() + " " + sample(),
    };
    for (const std::string& args : cases) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

// Damage inside: the report covers what came before it, the notice says
// where and how much, and the status (3) says the report is partial.
TEST_F(ReplayCapture, ACaptureDamagedInsideReplaysUpToTheDamageAndSaysSo) {
    const auto path = sample("flipped.tvcap");
    // Where the third record starts: behind the header with its 19-character port text and the
    // first two records, each a head plus its 5 or 32 bytes.
    const std::size_t third =
        kCaptureHeaderFixedSize + 19 + (kCaptureRecordHeadSize + 5) + (kCaptureRecordHeadSize + 32);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // In a record's head the direction is at offset 8 and the length starts at 9, so this
        // changes the length's third byte and the record no longer says 3 bytes.
        f.seekp(static_cast<std::streamoff>(third + 9 + 2)); // a length bit of the third record
        f.put(0x20);
    }
    const RunResult r = run(std::string(kDecode) + path);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("damaged from byte " + std::to_string(third)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("0.1 s (2 records)"), std::string::npos) << r.err;
    // Only the first two records count, 5 bytes received and 32 sent; the intact flight record
    // behind the damage is not picked up again.
    EXPECT_NE(r.out.find("\"counters\":{\"rx\":5,\"tx\":32,"), std::string::npos) << r.out;
}

// Files that cannot be read, or hold nothing: one line with the reason, status 2.
TEST_F(ReplayTool, AFolderAFailingFileAndAnEmptyFileAreRefusedWithTheReason) {
    // A folder with a capture's file ending, so the name alone does not give it away.
    std::filesystem::create_directories(dir / "x.tvcap");
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {(dir / "x.tvcap").string(), "Is a directory"},
        // The tool's own memory at address 0: a read that fails as a failing stick's does.
        {"/proc/self/mem", "Input/output error"},
        {capture({}, "empty.bin"), "empty"},
        {"- < " + capture({}, "empty.bin"), "empty"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.path);
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.out, "") << c.path;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

} // namespace
} // namespace torvex

namespace torvex {
namespace {

// Printed lines with a binary frame between them: the same stream the
// pipeline's own tests read, decoded the same way however it is cut. It
// starts with a line end, as the reader passes over what comes before the first.
Bytes printedStream() {
    const std::string text1 = "\r\nroll,pitch\r\n1.5,-2\r\n";
    // Line ends and a digit inside the frame's data: a reader that looked for lines before frames
    // would cut the frame and take the 1 for a value.
    const Bytes data = {0x0A, 0x0D, 0x0A, 0x31};
    const Bytes custom = buildFrame(0xA1, data);
    // One case per line: a named value, a two-byte name with a hex number ended by a lone carriage
    // return, a field that is no number, a line to be skipped, and a plain value.
    const std::string text2 = "yaw=3\n\xB8\xA9:0x10\r4,x,6\n\x01\x02\n7\n";
    Bytes out(text1.begin(), text1.end());
    out.insert(out.end(), custom.begin(), custom.end());
    out.insert(out.end(), text2.begin(), text2.end());
    return out;
}

// Plain values fill channels from 1 on, and a new name takes the next free channel, so yaw is 3.
// Each line with values takes one x: the name line and the skipped line take none, which puts the
// final 7 at x 4. The field x becomes NAN but keeps its place.
constexpr const char* kPrintedSamples =
    "\"samples\":[[1,0,1.5],[2,0,-2],[3,1,3],[4,2,16],[1,3,4],[2,3,\"NAN\"],[3,3,6],[1,4,7]]";
// All 20 channels are listed, unnamed ones as empty texts. The six lines are the name line and the
// five with values; the control characters make the one skipped.
constexpr const char* kPrintedNames =
    "\"names\":[\"roll\",\"pitch\",\"yaw\",\"俯\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
    "\"\",\"\",\"\",\"\",\"\",\"\"],\"text_lines\":{\"lines\":6,\"skipped\":1,\"frames\":1}";

TEST_F(ReplayTool, DecodesTextLinesAsThePipelineDoesInAnyBatchSize) {
    const auto path = capture(printedStream());
    // One byte a tick cuts the stream at every possible place, including between CR and LF, inside
    // the two-byte name and inside the frame.
    for (const char* batch : {"2000", "1", "5"}) {
        const RunResult r =
            run(std::string("--batch ") + batch + " --set text_lines=1 --set swc_waveshow=1 " + path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(kPrintedSamples), std::string::npos) << batch << ": " << r.out;
        EXPECT_NE(r.out.find(kPrintedNames), std::string::npos) << batch << ": " << r.out;
    }
    // Without the mode the report is the one it always was: no lines, no names.
    const RunResult off = run("--set swc_waveshow=1 " + path);
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_NE(off.out.find("\"samples\":[]"), std::string::npos) << off.out;
    EXPECT_EQ(off.out.find("\"names\""), std::string::npos) << off.out;
}

TEST_F(ReplayTool, TakesTheModeAndNamesFromTheSettingsFileAndWritesNamesIntoTheCsv) {
    const auto settings = dir / "SETSAVE.INI";
    // Both switches come from this file, as the run below passes no --set. The comma in the
    // channel name is there to force quoting in the CSV.
    std::ofstream(settings) << "[功能设置]\r\n波形显示=1\r\n[Torvex]\r\nTextLines=1\r\n"
                               "ChannelName2=gyro, x\r\n";
    // Starts with a line end, since whatever comes before the first one is passed over.
    const std::string lines = "\n5,6\n+cmd:7\n";
    const auto path = capture(Bytes(lines.begin(), lines.end()));
    const auto csv = dir / "lines.csv";
    const RunResult r =
        run("--batch 5 --settings " + settings.string() + " --csv " + csv.string() + " " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(csv);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);)
        rows.push_back(row);
    const auto has = [&](const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    // A raw dump has no times, so the first column is empty; channel 1 has no name and goes by its
    // number.
    EXPECT_TRUE(has(",wave,1,0,5"));
    EXPECT_TRUE(has(",wave,\"gyro, x\",0,6"));
    // A name from the link that a spreadsheet would take for a formula is kept as text.
    EXPECT_TRUE(has(",wave,'+cmd,1,7")) << r.out;
}

} // namespace
} // namespace torvex
