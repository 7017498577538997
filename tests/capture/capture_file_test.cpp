// The capture file read back as written, however it was cut off, and told
// apart from files that are not captures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

#include "capture/capture_reader.h"
#include "capture/capture_writer.h"
#include "tests/support/file_size_limit.h"

namespace torvex {
namespace {

struct Written {
    Direction direction;
    std::uint64_t timeUs;
    std::vector<std::uint8_t> bytes;
};

class CaptureFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("torvex_capture_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::vector<Written> sampleRecords() {
        std::vector<std::uint8_t> everyByte(256);
        std::iota(everyByte.begin(), everyByte.end(), 0);
        return {{Direction::Received, 0, {0x88, 0xAF, 0x1C}},
                {Direction::Sent, 40'000, {0x88, 0xA1}},
                {Direction::Received, 40'000, everyByte},
                {Direction::Received, 5'000'000'000ULL, {0x00}}};
    }

    std::filesystem::path write(const std::vector<Written>& records,
                                const std::string& settings = "/dev/ttyUSB0:500000:None:8:1") {
        const auto path = folder / "a.tvcap";
        std::string error;
        auto writer = CaptureWriter::create(path, {1'765'000'000'000'000ULL, settings}, error);
        EXPECT_TRUE(writer) << error;
        for (const Written& r : records)
            writer->append(r.direction, r.timeUs, r.bytes);
        EXPECT_TRUE(writer->close());
        return path;
    }

    static std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void expectRecords(const CaptureFile& file, const std::vector<Written>& expected) {
        ASSERT_EQ(file.records.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const CaptureRecord& r = file.records[i];
            EXPECT_EQ(r.direction, expected[i].direction) << i;
            EXPECT_EQ(r.timeUs, expected[i].timeUs) << i;
            const auto bytes = file.recordBytes(r);
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected[i].bytes)
                << i;
        }
    }
};

TEST_F(CaptureFileTest, ReadsBackTheHeaderAndEveryRecordInOrder) {
    const auto records = sampleRecords();
    const auto path = write(records, "/dev/ttyUSB0:500000:None:8:1 端口");
    const CaptureFile file = readCaptureFile(path);
    EXPECT_EQ(file.status, CaptureStatus::Complete);
    EXPECT_EQ(file.header.startUnixUs, 1'765'000'000'000'000ULL);
    EXPECT_EQ(file.header.settingsText, "/dev/ttyUSB0:500000:None:8:1 端口");
    expectRecords(file, records);
    EXPECT_EQ(file.durationUs(), 5'000'000'000ULL);
    EXPECT_EQ(std::filesystem::file_size(path), file.bytes.size());
}

TEST_F(CaptureFileTest, AnEmptyWriteLeavesNoRecordAndTheSizeCountsWhatIsPending) {
    std::string error;
    auto writer = CaptureWriter::create(folder / "b.tvcap", {0, "x"}, error);
    ASSERT_TRUE(writer);
    const std::uint64_t headerSize = writer->size();
    EXPECT_EQ(headerSize, kCaptureHeaderFixedSize + 1);
    writer->append(Direction::Received, 1, {});
    EXPECT_EQ(writer->size(), headerSize);
    const std::uint8_t byte = 7;
    writer->append(Direction::Sent, 2, {&byte, 1});
    EXPECT_EQ(writer->size(), headerSize + kCaptureRecordHeadSize + 1);
    ASSERT_TRUE(writer->close());
    const CaptureFile file = readCaptureFile(folder / "b.tvcap");
    EXPECT_EQ(file.status, CaptureStatus::Complete);
    EXPECT_EQ(file.records.size(), 1u);
}

// Power lost or the disk full at any byte: every record before the cut opens.
TEST_F(CaptureFileTest, AFileCutAtAnyByteOpensUpToItsLastWholeRecord) {
    const auto records = sampleRecords();
    const std::vector<std::uint8_t> whole = fileBytes(write(records));
    const std::size_t headerSize = whole.size() - [&] {
        std::size_t n = 0;
        for (const Written& r : records)
            n += kCaptureRecordHeadSize + r.bytes.size();
        return n;
    }();
    std::vector<std::size_t> recordEnds;
    std::size_t at = headerSize;
    for (const Written& r : records)
        recordEnds.push_back(at += kCaptureRecordHeadSize + r.bytes.size());

    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const CaptureFile file =
            parseCapture({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
        if (cut == 0) {
            EXPECT_EQ(file.status, CaptureStatus::Foreign);
            continue;
        }
        if (cut < headerSize) {
            EXPECT_EQ(file.status, CaptureStatus::Damaged) << cut;
            EXPECT_FALSE(file.usable());
            continue;
        }
        const auto wholeRecords = static_cast<std::size_t>(
            std::upper_bound(recordEnds.begin(), recordEnds.end(), cut) - recordEnds.begin());
        const bool onABoundary =
            cut == headerSize || (wholeRecords > 0 && recordEnds[wholeRecords - 1] == cut);
        EXPECT_EQ(file.status, onABoundary ? CaptureStatus::Complete : CaptureStatus::Cut) << cut;
        EXPECT_TRUE(file.usable());
        expectRecords(
            file, {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(wholeRecords)});
    }
}

TEST_F(CaptureFileTest, ZerosWhereACrashCutTheLastWriteCountAsTheCut) {
    const auto records = sampleRecords();
    std::vector<std::uint8_t> bytes = fileBytes(write(records));
    bytes.resize(bytes.size() + 4096, 0);
    const CaptureFile file = parseCapture(bytes);
    EXPECT_EQ(file.status, CaptureStatus::Cut);
    expectRecords(file, records);
}

TEST_F(CaptureFileTest, ForeignDamagedAndNewerFilesAreToldApart) {
    const std::vector<std::uint8_t> whole = fileBytes(write(sampleRecords()));
    const std::size_t firstRecord = kCaptureHeaderFixedSize + 28;
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        auto bytes = whole;
        bytes[at] = value;
        return bytes;
    };
    const auto secondRecord = firstRecord + kCaptureRecordHeadSize + 3;
    const std::string text = "88 AF 1C\r\n";
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        CaptureStatus status;
    } cases[] = {
        {"raw frames", {0x88, 0xAF, 0x1C, 0x00, 0x01}, CaptureStatus::Foreign},
        {"a text file", {text.begin(), text.end()}, CaptureStatus::Foreign},
        {"magic of another format", changed(1, 'X'), CaptureStatus::Foreign},
        {"a later version", changed(8, 2), CaptureStatus::NewVersion},
        {"settings text longer than the file", changed(11, 0xFF), CaptureStatus::Damaged},
        {"no such direction", changed(secondRecord + 8, 9), CaptureStatus::Damaged},
        // 40 000 µs with a high byte set: later than the record after it
        {"time running backwards", changed(secondRecord + 3, 0x10), CaptureStatus::Damaged},
        {"a record of no bytes", changed(secondRecord + 9, 0), CaptureStatus::Damaged},
    };
    for (const auto& c : cases) {
        const CaptureFile file = parseCapture(c.bytes);
        EXPECT_EQ(file.status, c.status) << c.what;
        if (!file.usable()) {
            EXPECT_TRUE(file.records.empty()) << c.what;
        }
    }
}

TEST_F(CaptureFileTest, AMissingFileIsUnreadableAndAFolderCannotBeCreatedAsOne) {
    const CaptureFile file = readCaptureFile(folder / "missing.tvcap");
    EXPECT_EQ(file.status, CaptureStatus::Unreadable);
    EXPECT_FALSE(file.systemError.empty());
    std::string error;
    EXPECT_FALSE(CaptureWriter::create(folder, {}, error));
    EXPECT_FALSE(error.empty());
}

// A full disk, as the file-size limit makes one: the failing flush says so,
// appends after it are dropped, and the file opens up to its last whole record.
TEST_F(CaptureFileTest, AWriteFailureStopsTheWriterAndLeavesAReadableFile) {
    testing::FileSizeLimit fullDisk(10'000);
    ASSERT_TRUE(fullDisk.applied());

    const auto path = folder / "full.tvcap";
    std::string error;
    auto writer = CaptureWriter::create(path, {0, "pty"}, error);
    ASSERT_TRUE(writer) << error;
    const std::vector<std::uint8_t> batch(700, 0x88);
    int flushed = 0;
    for (int tick = 0; tick < 40 && !writer->failed(); ++tick) {
        writer->append(Direction::Received, static_cast<std::uint64_t>(tick) * 40'000, batch);
        if (writer->flush())
            ++flushed;
    }
    fullDisk.lift();

    EXPECT_TRUE(writer->failed());
    EXPECT_FALSE(writer->errorText().empty());
    EXPECT_FALSE(writer->flush());
    writer->append(Direction::Received, 10'000'000, batch);
    EXPECT_FALSE(writer->close());
    EXPECT_EQ(std::filesystem::file_size(path), 10'000u);

    const CaptureFile file = readCaptureFile(path);
    EXPECT_EQ(file.status, CaptureStatus::Cut);
    EXPECT_GE(static_cast<int>(file.records.size()), flushed);
    for (const CaptureRecord& r : file.records)
        EXPECT_EQ(r.length, batch.size());
}

} // namespace
} // namespace torvex
