// The replay tool run as users run it: a capture file in, one JSON object out.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "link/frames.h"

namespace torvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class ReplayTool : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("torvex_replay_" + std::to_string(::getpid()));

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string capture(const Bytes& bytes, const std::string& name = "capture.bin") {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    RunResult run(const std::string& args) {
        const std::string errPath = (dir / "stderr.txt").string();
        const std::string command = std::string(TORVEX_REPLAY) + " " + args + " 2>" + errPath;
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            result.out.append(buf, n);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errPath);
        std::getline(err, result.err, '\0');
        return result;
    }
};

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(ReplayTool, DefaultsEchoNothingAndOnlyCount) {
    const auto path = capture({0x88, 0xAD, 0x02, 0x01, 0x01, 0x39, 0x00});
    const RunResult r = run(path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"rx1\":\"\""), std::string::npos);
    EXPECT_NE(r.out.find("\"debug_led\":[false,false"), std::string::npos);
    EXPECT_NE(r.out.find("\"counters\":{\"rx\":7,\"tx\":0,\"re\":0,\"temp\":7}"),
              std::string::npos);
}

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
    EXPECT_NE(r.out.find("\"datashow\":\"0.100000001490116\\r\\n0.100000001490116\\r\\n\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"samples\":[[5,0,0.20000000298023224],[5,1,0.20000000298023224]]"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"next_x\":2,\"fill\":4}"), std::string::npos) << r.out;
}

TEST_F(ReplayTool, ReadsStandardInputAndShowsCharactersFromTheCodePage) {
    const auto path = capture({'O', 'K', 0xB4, 0xAE, '\r', '\n'});
    const RunResult r = run("--batch 3 --set swc_rxtx1=1 --set rdb_commrx1chr=1 - < " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"rx1\":\"OK串\\r\\n\""), std::string::npos) << r.out;
}

TEST_F(ReplayTool, BadInputFailsWithStatusTwoAndNothingOnStandardOutput) {
    const auto path = capture({1, 2, 3});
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
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

} // namespace
} // namespace torvex
